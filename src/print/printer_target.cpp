#include "print/printer_target.h"

#include <string_view>
#include <utility>

namespace kelvor {
namespace {

constexpr ULONG kPrinterNameRoom = 81;
constexpr ULONG kDefinitionRoom = 256;
constexpr char kSpoolerApplication[] = "PM_SPOOLER";
constexpr char kPrinterKey[] = "PRINTER";
constexpr char kPrinterApplication[] = "PM_SPOOLER_PRINTER";

// The driver under which the system lists its own print queues. Their names
// are the system's, where "." and "," are legal ("H.Q"), and each such
// definition names one queue.
constexpr std::string_view kSystemQueueDriver = "CUPS";

// A field up to its first ".", "," or ";".
std::string NameOf(std::string_view field) { return std::string(field.substr(0, field.find_first_of(".,;"))); }

// A field up to the ";" that ends it.
std::string WholeField(std::string_view field) { return std::string(field.substr(0, field.find(';'))); }

}  // namespace

std::string DefaultPrinterName(const char* answer, ULONG length) {
  // The length counts the NUL, so below 2 there is no text at all.
  if (answer == nullptr || length < 2) return {};
  std::string_view name(answer, length - 1);
  name = name.substr(0, name.find('\0'));
  if (name.empty()) return {};
  // The last character goes whatever it is: "ABC;" with length 5 gives "ABC".
  return std::string(name.substr(0, name.size() - 1));
}

bool ApplyPrinterDefinition(const char* definition, ULONG length, PrinterTarget& target) {
  if (definition == nullptr || length == 0) return false;
  std::string_view text(definition, length);
  text = text.substr(0, text.find('\0'));
  const std::size_t first = text.find(';');
  if (first == std::string_view::npos) return false;
  const std::size_t second = text.find(';', first + 1);
  if (second == std::string_view::npos) return false;
  std::string driver = NameOf(text.substr(first + 1));
  std::string queue =
      driver == kSystemQueueDriver ? WholeField(text.substr(second + 1)) : NameOf(text.substr(second + 1));
  // No queue named: nothing to print to, so the last names found stay.
  if (queue.empty()) return false;
  target.driver = std::move(driver);
  target.queue = std::move(queue);
  return true;
}

void LookUpDefaultPrinter(PrinterTarget& target) {
  char answer[kPrinterNameRoom] = {};
  const ULONG length =
      PrfQueryProfileString(HINI_PROFILE, kSpoolerApplication, kPrinterKey, nullptr, answer, sizeof answer);
  const std::string name = DefaultPrinterName(answer, length);
  if (name.empty()) return;
  char definition[kDefinitionRoom] = {};
  const ULONG found = PrfQueryProfileString(HINI_PROFILE, kPrinterApplication, name.c_str(), nullptr, definition,
                                            sizeof definition);
  if (found != 0) ApplyPrinterDefinition(definition, found, target);
}

}  // namespace kelvor
