// Where a print job goes: the queue and the driver of the device-open data.
// They start as "LPT1Q" and "IBM4201"; the default printer's names, once
// found in the spooler's profile keys, replace them and stay for later prints.
#pragma once

#include <string>

#include "os2.h"

namespace kelvor {

struct PrinterTarget {
  std::string queue = "LPT1Q";
  std::string driver = "IBM4201";
};

// The printer's name from the answer to PM_SPOOLER / PRINTER: `length` is the
// length the lookup returned (with the terminating NUL); the stored name ends
// with ";", which is cut off. Empty when the lookup found nothing.
std::string DefaultPrinterName(const char* answer, ULONG length);

// Applies a printer definition "port;driver.device;queue,queue...;": the
// queue is the third field and the driver the second, each up to its first
// ".", "," or ";". The system's own queues, listed under the driver "CUPS",
// keep their whole name (up to the ";"), which may hold "." or ",". A
// definition of fewer than three fields, or with an empty queue name, changes
// nothing.
// Returns whether the target was changed.
bool ApplyPrinterDefinition(const char* definition, ULONG length, PrinterTarget& target);

// Both lookups through the profile, as the print thread makes them before
// each job; names not found leave the target as it was.
void LookUpDefaultPrinter(PrinterTarget& target);

}  // namespace kelvor
