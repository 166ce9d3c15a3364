// One raw print job on a CUPS destination, as a queued device context makes
// it: STARTDOC creates the job with its title, RAWDATA collects the bytes,
// ENDDOC sends them as the job's one document (CUPS_FORMAT_RAW) and closes it,
// ABORTDOC cancels it. Nothing reaches the printer before ENDDOC, so an aborted
// job prints nothing; a job whose document fails is cancelled, so the printer
// is not left waiting for it.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <mutex>
#include <string>

#include "os2.h"
#include "os2/gpi/print_destination.h"

namespace os2::gpi {

class PrintJob {
 public:
  explicit PrintJob(PrintDestination destination);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Each answers DEV_OK or DEV_ERROR.
  LONG StartDocument(const std::string& title);
  LONG WriteRaw(const BYTE* data, std::size_t length);
  LONG EndDocument(LONG* jobNumber);
  LONG AbortDocument();

  // Held by the device context's caller for the whole escape.
  std::mutex& Mutex() { return mutex_; }

 private:
  LONG CreateJob(const std::string& title);
  LONG SendDocument(LONG* jobNumber);
  // The document begun by StartDocument has ended (counted once).
  void NoteEnded();
  void CancelJob();
  void Disconnect();

  std::mutex mutex_;
  PrintDestination destination_;
  http_t* connection_ = nullptr;
  cups_dinfo_t* information_ = nullptr;
  int jobId_ = 0;
  std::string title_;
  std::string data_;
  bool failed_ = false;
  bool underWay_ = false;  // a document is begun and not ended yet
};

}  // namespace os2::gpi
