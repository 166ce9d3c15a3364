// Which CUPS destination a queue name means. In order: an IPP URI given as the
// name; a destination the CUPS server knows; a "Dest NAME ..." line of the
// user's (then the system's) lpoptions file that gives the printer's URI with
// printer-uri-supported= or device-uri=, which names a printer reached
// directly (an IPP Everywhere printer, or a test's ippeveprinter). An empty
// name means the default destination.
//
// The default destination is CUPS's own, the one rule of the layer (the
// spooler's profile keys name the same printer): LPDEST or PRINTER, then the
// "Default" line of ~/.cups/lpoptions and of the system's lpoptions, then the
// server's default; it must be a destination the CUPS server knows.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

namespace os2::gpi {

struct DestinationDeleter {
  void operator()(cups_dest_t* destination) const { cupsFreeDests(1, destination); }
};
using DestinationPointer = std::unique_ptr<cups_dest_t, DestinationDeleter>;

struct PrintDestination {
  DestinationPointer destination;
  bool direct = false;  // reached without the CUPS server (CUPS_DEST_FLAGS_DEVICE)
};

// The default destination, or nullptr when there is none.
DestinationPointer DefaultPrintDestination();

// A destination with destination == nullptr when there is no such queue.
PrintDestination FindPrintDestination(const std::string& queue);

}  // namespace os2::gpi
