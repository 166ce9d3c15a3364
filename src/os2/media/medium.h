// An opened medium: an image file or a block device, read and written as
// bytes. Sector k of 512 bytes is bytes [512k, 512k + 512).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/media/geometry.h"
#include "os2/media/media_statement.h"

namespace os2::media {

class MediumLock;

class Medium {
 public:
  // Opens PATH for reading and writing, or for reading only when the options
  // say "ro" or the file is not writable. Answers 2 / 110 with a message;
  // 110 also for a directory.
  static APIRET Open(const std::string& path, const MediaOptions& options,
                     std::shared_ptr<Medium>& medium, std::string& message);
  ~Medium();
  Medium(const Medium&) = delete;
  Medium& operator=(const Medium&) = delete;

  const std::string& Path() const { return path_; }
  // The medium as the user named it ("disk 0=PATH"), for the journal of writes.
  const std::string& Label() const { return label_.empty() ? path_ : label_; }
  void SetLabel(const std::string& label) { label_ = label; }
  std::uint64_t Bytes() const { return bytes_; }
  std::uint64_t Sectors() const { return bytes_ / kSectorBytes; }
  bool ReadOnly() const { return readOnly_; }
  bool IsBlockDevice() const { return blockDevice_; }
  dev_t Device() const { return device_; }
  // The geometry the driver reports for a block device (HDIO_GETGEO).
  std::optional<Geometry> DriverGeometry() const { return driverGeometry_; }

  // Transfers within the medium. 27 when a byte lies beyond the end, 23 for a
  // simulated bad sector or an I/O error; writes: 19 on read-only media, 108
  // when the medium holds a mounted file system anywhere on it (see
  // in_use.h), or is locked by another handle (unless `holder` is that
  // handle's lock); 29 when the journal of writes is on and cannot record
  // the write (the medium is then not written either).
  APIRET Read(std::uint64_t offset, void* buffer, std::size_t length) const;
  // `via` names what the write goes through for the journal ("drive C");
  // by default the medium's label.
  APIRET Write(std::uint64_t offset, const void* buffer, std::size_t length,
               const MediumLock* holder = nullptr, const std::string* via = nullptr);
  // Writes cached data through to the medium; nothing to do when no byte was
  // written since the last flush.
  APIRET Flush();

  // Whether the medium holds a file system in use, anywhere on it.
  bool HoldsFileSystemInUse() const;
  // Whether another handle or process holds the medium's lock.
  bool LockedByOther(const MediumLock* holder) const;

 private:
  friend class MediumLock;
  Medium() = default;
  bool TouchesBadSector(std::uint64_t offset, std::size_t length) const;
  // Records a write about to be made in the journal of writes (when it is on).
  APIRET Journal(std::uint64_t offset, const unsigned char* bytes, std::size_t length,
                 const std::string& label) const;

  std::string path_;
  std::string label_;
  int fd_ = -1;
  std::uint64_t bytes_ = 0;
  bool readOnly_ = false;
  bool blockDevice_ = false;
  dev_t device_ = 0;     // of the block device, or of the file system holding the image
  ino_t inode_ = 0;      // of the image
  std::optional<Geometry> driverGeometry_;
  std::vector<SectorRange> bad_;
  std::atomic<bool> unflushed_{false};
};

// The exclusive lock of a medium (DSK_LOCKDRIVE): one holder among all
// handles of all processes. Released on destruction.
class MediumLock {
 public:
  MediumLock() = default;
  ~MediumLock();
  MediumLock(const MediumLock&) = delete;
  MediumLock& operator=(const MediumLock&) = delete;
  // 108 when another holds it or the medium holds a file system in use.
  APIRET Acquire(const Medium& medium);
  // ERROR_NOT_LOCKED (158) when this lock is not held.
  APIRET Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace os2::media
