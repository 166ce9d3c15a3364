// What the layer's threads and print jobs are doing, for the script's waits
// (`wait for idle`, `wait for jobs`, `wait for printing`). Each function is
// implemented by the area named in its namespace; any thread may call them.
#pragma once

#include <thread>
#include <vector>

// ---- dos (threads.cpp) ----
namespace os2::dos {
// The threads of DosCreateThread that have not ended; a thread that has not
// begun to run yet is there with an empty id.
std::vector<std::thread::id> RunningThreads();
}  // namespace os2::dos

// ---- pm (queues.cpp) ----
namespace os2::pm {
// The thread has a message queue, nothing is queued on it, and its message
// loop waits for the next message.
bool WaitsForMessage(std::thread::id thread);
}  // namespace os2::pm

// ---- gpi (print_job.cpp) ----
namespace os2::gpi {
struct PrintJobCounts {
  unsigned long started = 0;  // documents begun (STARTDOC)
  unsigned long ended = 0;    // of those, ended: sent to the spooler, failed or aborted
};
PrintJobCounts CountPrintJobs();
}  // namespace os2::gpi
