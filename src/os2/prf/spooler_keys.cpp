/*
 * Answers queries about the two spooler applications from CUPS at the time of each call, keeping
 * no copy between calls. A key arrives as CP850 and is turned into UTF-8 for the CUPS lookup; the
 * names, URIs and models that come back pass through FieldText, which returns them to CP850 and
 * strips what would break a definition. SpoolerValue builds on LookUpDestination and adds the
 * terminating NUL last, while SpoolerKeys and SpoolerApplications return plain names without one.
 */
#include "os2/prf/spooler_keys.h"

#include <cups/cups.h>

#include "os2/gpi/print_destination.h"
#include "os2/internal/code_pages.h"

namespace os2::prf {
namespace {

// A field of a definition may not contain the separator, nor control characters.
std::string FieldText(const std::string& utf8) {
  std::string text;
  for (char c : os2::text::Utf8ToCp850(utf8)) {
    // Such characters are dropped, not replaced: "a;b" becomes "ab". The cast keeps CP850 letters
    // from 0x80 up, which are negative where char is signed and would otherwise count as control
    // characters.
    if (c == ';' || static_cast<unsigned char>(c) < 0x20) continue;
    text += c;
  }
  return text;
}

std::string OptionOf(const cups_dest_t& destination, const char* name) {
  const char* value = cupsGetOption(name, destination.num_options, destination.options);
  return value == nullptr ? std::string() : std::string(value);
}

SpoolerDestination DestinationRecord(const cups_dest_t& destination) {
  return SpoolerDestination{destination.name == nullptr ? std::string() : destination.name,
                            OptionOf(destination, "printer-uri-supported"),
                            OptionOf(destination, "printer-make-and-model")};
}

// name empty: the default destination, found as the queued device context
// finds it, so that the name given here is the printer a job goes to.
std::optional<SpoolerDestination> LookUpDestination(const std::string& name) {
  os2::gpi::DestinationPointer destination =
      name.empty() ? os2::gpi::DefaultPrintDestination()
                   : os2::gpi::DestinationPointer(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr));
  if (destination == nullptr) return std::nullopt;
  SpoolerDestination record = DestinationRecord(*destination);
  // DestinationRecord turns a null name into an empty one, so a destination without a name counts
  // as none at all.
  if (record.name.empty()) return std::nullopt;
  return record;
}

std::string WithNul(std::string text) {
  // The NUL becomes part of the string's size, so "LASER;" gives a value of 7 bytes.
  text += '\0';
  return text;
}

}  // namespace

bool IsSpoolerApplication(std::string_view application) {
  return application == kSpoolerApplication || application == kPrinterApplication;
}

std::string PrinterDefinition(const SpoolerDestination& destination) {
  // The name stands in for a missing model or URI, so no field is left empty because of them: a
  // destination "laser" with neither gives "laser;CUPS.laser;laser;".
  std::string device = destination.makeAndModel.empty() ? destination.name : destination.makeAndModel;
  std::string port = destination.queueUri.empty() ? destination.name : destination.queueUri;
  return FieldText(port) + ";CUPS." + FieldText(device) + ";" + FieldText(destination.name) + ";";
}

std::optional<std::string> SpoolerValue(std::string_view application, std::string_view key) {
  if (application == kSpoolerApplication) {
    if (key != kSpoolerPrinterKey) return std::nullopt;
    std::optional<SpoolerDestination> destination = LookUpDestination({});
    if (!destination) return std::nullopt;
    return WithNul(FieldText(destination->name) + ";");
  }
  if (application == kPrinterApplication) {
    // LookUpDestination takes an empty name as the default destination, so without this test an
    // empty key would be answered with that printer's definition.
    if (key.empty()) return std::nullopt;
    std::optional<SpoolerDestination> destination =
        LookUpDestination(os2::text::Cp850ToUtf8(std::string(key)));
    if (!destination) return std::nullopt;
    return WithNul(PrinterDefinition(*destination));
  }
  return std::nullopt;
}

std::vector<std::string> SpoolerKeys(std::string_view application) {
  std::vector<std::string> keys;
  if (application == kSpoolerApplication) {
    if (LookUpDestination({})) keys.emplace_back(kSpoolerPrinterKey);
  } else if (application == kPrinterApplication) {
    cups_dest_t* destinations = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations);
    for (int i = 0; i < count; ++i) {
      // An instance is a saved set of options for the same queue. It would repeat the queue's
      // name, and SpoolerValue looks destinations up without an instance.
      if (destinations[i].instance == nullptr && destinations[i].name != nullptr) {
        keys.push_back(FieldText(destinations[i].name));
      }
    }
    // This releases the array with its strings; the keys are copies and stay valid.
    cupsFreeDests(count, destinations);
  }
  return keys;
}

std::vector<std::string> SpoolerApplications() {
  if (!LookUpDestination({})) return {};
  return {std::string(kSpoolerApplication), std::string(kPrinterApplication)};
}

}  // namespace os2::prf
