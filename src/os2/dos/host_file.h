// An ordinary file opened with DosOpen: a host file descriptor, with the
// access the program asked for (the descriptor may allow more).
#pragma once

#include <atomic>
#include <string>

#include "os2/internal/open_object.h"

namespace os2::dos {

class HostFile : public OpenObject {
 public:
  HostFile(int fd, std::string hostPath, bool mayRead, bool mayWrite);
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
};

// Reads and writes on a host descriptor as DosRead and DosWrite answer them
// (also used for the standard handles 0-2).
APIRET ReadDescriptor(int fd, void* buffer, ULONG length, ULONG* actual);
APIRET WriteDescriptor(int fd, const void* buffer, ULONG length, ULONG* actual);

}  // namespace os2::dos
