// The spooler's keys of the system profile, answered from CUPS and never stored.
//
//   PM_SPOOLER / PRINTER         the default destination's name followed by ";"
//   PM_SPOOLER_PRINTER / NAME    "port;driver.device;queue;" for destination NAME:
//                                the port is the queue's URI, the driver "CUPS"
//                                with the printer's make and model as the device,
//                                and the queue field is the destination's name
//
// The default destination is CUPS's own, found as a queued device context
// finds it (os2::gpi::DefaultPrintDestination): LPDEST or PRINTER, then the
// lpoptions files, then the server's default. Without a destination the keys
// do not exist. The
// values are strings with their terminating NUL, as PM stores them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os2::prf {

inline constexpr std::string_view kSpoolerApplication = "PM_SPOOLER";
inline constexpr std::string_view kSpoolerPrinterKey = "PRINTER";
inline constexpr std::string_view kPrinterApplication = "PM_SPOOLER_PRINTER";

bool IsSpoolerApplication(std::string_view application);

// The value of a spooler key, or nothing when it does not exist.
std::optional<std::string> SpoolerValue(std::string_view application, std::string_view key);
// The keys of a spooler application (the printers' names for PM_SPOOLER_PRINTER).
std::vector<std::string> SpoolerKeys(std::string_view application);
// The spooler applications that have keys now.
std::vector<std::string> SpoolerApplications();

// What a printer definition is made of (exposed for the tests).
struct SpoolerDestination {
  std::string name;
  std::string queueUri;
  std::string makeAndModel;
};
std::string PrinterDefinition(const SpoolerDestination& destination);

}  // namespace os2::prf
