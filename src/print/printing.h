// Printing: File > Print Buffer > Print to Printer, and the job the print
// thread makes of it. A job copies the used rows of the presentation space
// while it holds busyGate, then sends the copy to the default printer queue
// as one raw job named "AvioDoc".
#pragma once

#include "os2.h"

namespace kelvor {

// Print to Printer: refused with "Print in Progress - Repeat Request" while
// the item is disabled or a job runs, else queued for the print thread.
void RequestPrint();

// One job: copy the screen image, look up the default printer, spool the
// image. Only the print thread calls it.
void PrintScreenImage(HAB anchorBlock);

}  // namespace kelvor
