/*
 * Turns one document at a time into one raw CUPS job. Starting a document connects and creates the
 * job at the printer, writing only collects bytes in memory, and ending sends them all in one
 * request. A non-zero jobId_ marks an open document, and the connection and destination
 * information live as long as it does. Nothing here locks the job, so callers on several threads
 * must hold its mutex, as the device escapes do.
 */
#include "os2/gpi/print_job.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "os2/internal/activity.h"

namespace os2::gpi {
namespace {

constexpr int kConnectMilliseconds = 30000;
constexpr double kRequestSeconds = 30.0;
// 268435456 bytes; a job of exactly this size is still accepted.
constexpr std::size_t kLargestJob = 256u * 1024u * 1024u;
// A printer that is still printing another job refuses a new one for a while
// (an IPP printer reached directly has no queue); the job waits for it, as a
// spooler would, but not for ever.
constexpr auto kLongestBusyWait = std::chrono::seconds(120);
constexpr auto kBusyRetryPause = std::chrono::milliseconds(250);

// Successful statuses lie below the redirection range, so a job accepted with substituted
// attributes counts as success too.
bool Succeeded(ipp_status_t status) { return status < IPP_STATUS_REDIRECTION_OTHER_SITE; }

// Every job of the process, for the script's waits.
std::atomic<unsigned long> startedJobs{0};
std::atomic<unsigned long> endedJobs{0};

}  // namespace

PrintJob::PrintJob(PrintDestination destination) : destination_(std::move(destination)) {}

PrintJob::~PrintJob() {
  // The cancel request needs the connection, so it comes before Disconnect.
  if (jobId_ != 0) {
    CancelJob();
  }
  Disconnect();
  NoteEnded();
}

PrintJobCounts CountPrintJobs() {
  return PrintJobCounts{startedJobs.load(), endedJobs.load()};
}

// underWay_ lets a started job be counted as ended once, however many paths lead here; otherwise
// endedJobs could pass startedJobs.
void PrintJob::NoteEnded() {
  if (underWay_) endedJobs.fetch_add(1);
  underWay_ = false;
}

LONG PrintJob::StartDocument(const std::string& title) {
  if (jobId_ != 0 || destination_.destination == nullptr) {
    return DEV_ERROR;
  }
  // Counted before connecting, so that a job still waiting for its printer already shows as under
  // way. A failed start is counted as ended at once.
  if (!underWay_) startedJobs.fetch_add(1);
  underWay_ = true;
  const LONG result = CreateJob(title);
  if (result != DEV_OK) NoteEnded();
  return result;
}

LONG PrintJob::CreateJob(const std::string& title) {
  if (destination_.direct) {
    char resource[1024];
    connection_ = cupsConnectDest(destination_.destination.get(), CUPS_DEST_FLAGS_DEVICE, kConnectMilliseconds,
                                  nullptr, resource, sizeof resource, nullptr, nullptr);
  } else {
    // A queue of the scheduler is reached where the scheduler is (CUPS_SERVER,
    // client.conf, possibly a local socket only), not at the host its URI names.
    int cancel = 0;
    connection_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                               kConnectMilliseconds, &cancel);
  }
  if (connection_ == nullptr) {
    return DEV_ERROR;
  }
  httpSetTimeout(connection_, kRequestSeconds, nullptr, nullptr);
  information_ = cupsCopyDestInfo(connection_, destination_.destination.get());
  if (information_ == nullptr) {
    Disconnect();
    return DEV_ERROR;
  }
  int jobId = 0;
  ipp_status_t status = IPP_STATUS_ERROR_BUSY;
  const auto giveUp = std::chrono::steady_clock::now() + kLongestBusyWait;
  while (true) {
    jobId = 0;
    status = cupsCreateDestJob(connection_, destination_.destination.get(), information_, &jobId,
                               title.c_str(), 0, nullptr);
    // The deadline is tested after the attempt, so there is at least one. Any status other than
    // busy ends the loop, success and failure alike.
    if (status != IPP_STATUS_ERROR_BUSY || std::chrono::steady_clock::now() >= giveUp) {
      break;
    }
    std::this_thread::sleep_for(kBusyRetryPause);
  }
  if (!Succeeded(status) || jobId == 0) {
    Disconnect();
    return DEV_ERROR;
  }
  jobId_ = jobId;
  title_ = title;
  data_.clear();
  failed_ = false;
  return DEV_OK;
}

LONG PrintJob::WriteRaw(const BYTE* data, std::size_t length) {
  if (jobId_ == 0) {
    return DEV_ERROR;
  }
  // A refused block would leave a gap in the data, so failed_ stays set until the next job is
  // created, and ending this document cancels it instead of sending it.
  if (data_.size() + length > kLargestJob) {
    failed_ = true;
    return DEV_ERROR;
  }
  data_.append(reinterpret_cast<const char*>(data), length);
  return DEV_OK;
}

LONG PrintJob::EndDocument(LONG* jobNumber) {
  if (jobId_ == 0) {
    return DEV_ERROR;
  }
  const LONG result = SendDocument(jobNumber);
  NoteEnded();
  return result;
}

LONG PrintJob::SendDocument(LONG* jobNumber) {
  if (failed_) {
    CancelJob();
    Disconnect();
    return DEV_ERROR;
  }
  cups_dest_t* destination = destination_.destination.get();
  bool sent = cupsStartDestDocument(connection_, destination, information_, jobId_, title_.c_str(),
                                    CUPS_FORMAT_RAW, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
  // An empty document skips the write but is still started and finished.
  if (sent && !data_.empty()) {
    sent = cupsWriteRequestData(connection_, data_.data(), data_.size()) == HTTP_STATUS_CONTINUE;
  }
  // The document request is finished either way, so that the connection can
  // still cancel the job.
  const ipp_status_t status = cupsFinishDestDocument(connection_, destination, information_);
  if (!sent || !Succeeded(status)) {
    CancelJob();
    Disconnect();
    return DEV_ERROR;
  }
  if (jobNumber != nullptr) {
    *jobNumber = jobId_;
  }
  // Cleared only after the number is copied out. With jobId_ at 0 the destructor does not cancel
  // the job just sent, and a new document can start.
  jobId_ = 0;
  data_.clear();
  Disconnect();
  return DEV_OK;
}

LONG PrintJob::AbortDocument() {
  if (jobId_ == 0) {
    return DEV_ERROR;
  }
  CancelJob();
  Disconnect();
  NoteEnded();
  return DEV_OK;
}

// Forgets the job even if the cancel request fails, as its status is not looked at. The connection
// stays open; callers disconnect afterwards.
void PrintJob::CancelJob() {
  if (connection_ != nullptr && jobId_ != 0) {
    cupsCancelDestJob(connection_, destination_.destination.get(), jobId_);
  }
  jobId_ = 0;
  data_.clear();
}

void PrintJob::Disconnect() {
  if (information_ != nullptr) {
    cupsFreeDestInfo(information_);
    information_ = nullptr;
  }
  if (connection_ != nullptr) {
    httpClose(connection_);
    connection_ = nullptr;
  }
}

}  // namespace os2::gpi
