// An ordinary file opened with DosOpen: a host file descriptor, with the
// access the program asked for (the descriptor may allow more).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "os2/internal/open_object.h"

namespace os2::dos {

class HostFile : public OpenObject {
 public:
  // `ownsContents`: the file was created or replaced by this open, so that
  // no byte it writes overwrites one from before; `replacedRecord` is the
  // journal's record of the old contents of a replaced file (0: none), to be
  // completed when the handle is closed.
  HostFile(int fd, std::string hostPath, bool mayRead, bool mayWrite, bool ownsContents = false,
           std::uint64_t replacedRecord = 0);
  ~HostFile() override;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  APIRET Read(void* buffer, ULONG length, ULONG* actual) override;
  APIRET Write(const void* buffer, ULONG length, ULONG* actual) override;
  APIRET Seek(LONG distance, ULONG method, ULONG* newPosition) override;
  APIRET Close() override;

  int Descriptor() const { return fd_.load(); }
  const std::string& HostPath() const { return hostPath_; }

 private:
  std::atomic<int> fd_;
  std::string hostPath_;
  bool mayRead_;
  bool mayWrite_;
  bool ownsContents_;
  std::uint64_t replacedRecord_;
};

// Records the whole old contents of the file of `fd` before it is replaced;
// `record` receives the record's number (0: none was needed). 29 with the
// reason when the journal cannot record it, and the file is not to be cut.
APIRET JournalReplacement(int fd, const std::string& path, std::uint64_t& record);

// Reads and writes on a host descriptor as DosRead and DosWrite answer them
// (also used for the standard handles 0-2).
APIRET ReadDescriptor(int fd, void* buffer, ULONG length, ULONG* actual);
APIRET WriteDescriptor(int fd, const void* buffer, ULONG length, ULONG* actual);

}  // namespace os2::dos
