// The print thread: started with the main window and stopped before it goes.
#pragma once

namespace kelvor {

// Starts the print thread. Until printing is built there is none, and the
// print queue stays empty.
void StartPrintThread();

// Asks the print thread to end (user message 0x1002) and waits until it says
// it has (printThreadDone). Without a print queue nothing is waited for.
void StopPrintThread();

}  // namespace kelvor
