// Printing: File > Print Buffer > Print to Printer, and the job the print
// thread makes of it. A job copies the used rows of the presentation space
// while it holds busyGate, then sends the copy to the default printer queue
// as one raw job named "AvioDoc".
#pragma once

#include <string>

#include "os2.h"

namespace kelvor {

// Print to Printer: refused with "Print in Progress - Repeat Request" while
// the item is disabled or a job runs, else queued for the print thread.
void RequestPrint();

enum class PrintOutcome {
  Printed,     // the spooler took the whole job
  Reported,    // no job, and the user was told why
  NotPrinted,  // no job: nothing was printed
};

// One job: copy the screen image, look up the default printer, spool the
// image. Only the print thread calls it.
PrintOutcome PrintScreenImage(HAB anchorBlock);

// The queue the running job asks for (the last one's after it), from any thread.
std::string QueueAskedFor();

// The notices, under the program title, naming the queue: a job that made
// nothing, and a job abandoned at exit.
void ShowNothingPrinted(const std::string& queue);
void ShowPrintAbandoned(const std::string& queue);

}  // namespace kelvor
