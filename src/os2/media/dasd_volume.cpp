// A drive opened for direct access (DosOpen "L:" with OPEN_FLAGS_DASD): the
// whole volume as one file, and the logical-disk IOCtls of category 8.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "os2/media/disk_change.h"
#include "os2/media/media_map.h"
#include "os2/media/media_seams.h"
#include "os2/media/track_transfer.h"
#include "os2/media/volume_parameters.h"

namespace os2::media {

namespace {

constexpr ULONG kAccessMask = 0x0007;  // the access bits of an open mode

// The drive as the journal of writes names it: "drive A=PATH" for a medium
// of its own, "drive C: (disk 0=PATH)" for a partition of a disk.
std::string ViaName(char letter, const DriveEntry& drive) {
  const std::string label = drive.medium ? drive.medium->Label() : std::string();
  if (label.rfind("drive ", 0) == 0) return label;
  return std::string("drive ") + letter + ": (" + label + ")";
}

// One open handle on a volume, with its own position, access rights and drive lock. The public
// methods take `lock_`, and the private helpers count on it being held, so they must not lock it
// again. Positions are counted from the start of the volume, and VolumeStart() is added on the way
// to the medium. The methods use `drive_.medium` without a test; OpenDasdVolume refuses a drive
// that has none.
class DasdVolume : public OpenObject {
 public:
  DasdVolume(char letter, const DriveEntry& drive, bool reads, bool writes)
      : drive_(drive),
        reads_(reads),
        writes_(writes),
        via_(ViaName(letter, drive)) {}

  APIRET Read(void* buffer, ULONG length, ULONG* actual) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (actual) *actual = 0;
    if (!reads_) return ERROR_ACCESS_DENIED;
    // At or past the end of the volume this gives 0, and the read succeeds with *actual 0. The
    // buffer is tested afterwards, so it may be null when nothing is to be moved.
    ULONG count = Fitting(length);
    if (count == 0) return NO_ERROR;
    if (buffer == nullptr) return ERROR_INVALID_PARAMETER;
    APIRET result = drive_.medium->Read(VolumeStart() + position_, buffer, count);
    if (result != NO_ERROR) return result;
    // Reached after a successful transfer only; a failed one leaves the position where it was.
    position_ += count;
    if (actual) *actual = count;
    return NO_ERROR;
  }

  APIRET Write(const void* buffer, ULONG length, ULONG* actual) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (actual) *actual = 0;
    // Tested before the handle's own rights, so a read-only medium reports write protection even
    // on a handle opened for reading.
    if (drive_.medium->ReadOnly()) return ERROR_WRITE_PROTECT;
    if (!writes_) return ERROR_ACCESS_DENIED;
    ULONG count = Fitting(length);
    if (count == 0) return NO_ERROR;
    if (buffer == nullptr) return ERROR_INVALID_PARAMETER;
    APIRET result = drive_.medium->Write(VolumeStart() + position_, buffer, count, &driveLock_, &via_);
    if (result != NO_ERROR) return result;
    NoteMediumWritten(drive_);
    position_ += count;
    if (actual) *actual = count;
    return NO_ERROR;
  }

  APIRET Seek(LONG distance, ULONG method, ULONG* newPosition) override {
    std::lock_guard<std::mutex> guard(lock_);
    std::int64_t base = 0;
    switch (method) {
      case FILE_BEGIN: base = 0; break;
      case FILE_CURRENT: base = static_cast<std::int64_t>(position_); break;
      case FILE_END: base = static_cast<std::int64_t>(VolumeBytes()); break;
      default: return ERROR_INVALID_FUNCTION;
    }
    // Worked out in signed 64 bits so that a target before the start shows as negative. From
    // FILE_END in a volume of 1474560 bytes, -512 leads to 1474048. A target past the end is
    // accepted, and reads and writes there move nothing.
    std::int64_t target = base + distance;
    if (target < 0) return ERROR_NEGATIVE_SEEK;
    position_ = static_cast<std::uint64_t>(target);
    if (newPosition) *newPosition = static_cast<ULONG>(position_);
    return NO_ERROR;
  }

  APIRET DevIOCtl(ULONG category, ULONG function, PVOID parameters, ULONG parametersMax, PULONG parametersLength,
                  PVOID data, ULONG dataMax, PULONG dataLength) override {
    std::lock_guard<std::mutex> guard(lock_);
    (void)parametersLength;
    if (category != IOCTL_DISK) return ERROR_INVALID_CATEGORY;
    switch (function) {
      case DSK_GETDEVICEPARAMS: {
        // Command 0 (the drive's recommended block) and 1 (the medium's) are
        // the same here: a drive holds the medium it was mapped with.
        if (parameters == nullptr || parametersMax < 1) return ERROR_INVALID_PARAMETER;
        if (data == nullptr || dataMax < sizeof(BIOSPARAMETERBLOCK)) return ERROR_INVALID_PARAMETER;
        const VolumeParameters* volume = nullptr;
        if (APIRET result = Parameters(volume); result != NO_ERROR) return result;
        std::memcpy(data, &volume->bpb, sizeof volume->bpb);
        if (dataLength) *dataLength = sizeof volume->bpb;
        return NO_ERROR;
      }
      case DSK_READTRACK:
      case DSK_WRITETRACK: {
        bool write = function == DSK_WRITETRACK;
        if (dataLength) *dataLength = 0;
        if (write && drive_.medium->ReadOnly()) return ERROR_WRITE_PROTECT;
        // A track write needs the right to write, a track read the right to read, as in Write and
        // Read.
        if (write ? !writes_ : !reads_) return ERROR_ACCESS_DENIED;
        const VolumeParameters* volume = nullptr;
        if (APIRET result = Parameters(volume); result != NO_ERROR) return result;
        // Carries the bounds of the volume along with the geometry, and the same lock and journal
        // name that Write passes on.
        TrackRegion region{drive_.medium.get(), VolumeStart(), VolumeBytes(), volume->geometry,
                           volume->originBytes, &driveLock_, &via_};
        ULONG moved = 0;
        const APIRET result = TransferTrack(region, write, parameters, parametersMax, data, dataMax, &moved);
        // Filled in even when the transfer failed, so the caller learns how much was moved before
        // the error. For the same reason a partly done write is still noted below.
        if (dataLength) *dataLength = moved;
        if (write && moved != 0) NoteMediumWritten(drive_);
        return result;
      }
      case DSK_LOCKDRIVE:
        // The lock belongs to this handle and lasts until DSK_UNLOCKDRIVE or Close.
        return driveLock_.Acquire(*drive_.medium);
      case DSK_UNLOCKDRIVE:
        return driveLock_.Release();
      case DSK_REDETERMINEMEDIA:
        // Written sectors go to the medium, and the parameter block is read
        // again at the next request.
        parameters_.reset();
        return drive_.medium->Flush();
      default:
        return ERROR_INVALID_FUNCTION;
    }
  }

  APIRET Close() override {
    std::lock_guard<std::mutex> guard(lock_);
    // Ends a lock the program did not release itself. Its result is dropped; Close reports that of
    // the flush.
    if (driveLock_.Held()) driveLock_.Release();
    return drive_.medium->Flush();
  }

 private:
  std::uint64_t VolumeStart() const { return drive_.firstSector * kSectorBytes; }
  std::uint64_t VolumeBytes() const { return drive_.sectors * kSectorBytes; }

  // The part of a transfer at the current position that lies in the volume.
  ULONG Fitting(ULONG length) const {
    std::uint64_t size = VolumeBytes();
    // Must come before the subtraction, which would wrap for a position past the end. With 1000
    // bytes in the volume and the position at 900, a request for 512 is cut to 100.
    if (position_ >= size) return 0;
    return static_cast<ULONG>(std::min<std::uint64_t>(length, size - position_));
  }

  // Reads the parameters at the first request and keeps them until DSK_REDETERMINEMEDIA drops
  // them. A failed read keeps nothing, so the next request tries again. The pointer handed out
  // leads into `parameters_` and is good only until that reset, hence while `lock_` is held.
  APIRET Parameters(const VolumeParameters*& volume) {
    if (!parameters_) {
      VolumeParameters read;
      if (APIRET result = ReadVolumeParameters(drive_, read); result != NO_ERROR) return result;
      parameters_ = read;
    }
    volume = &*parameters_;
    return NO_ERROR;
  }

  std::mutex lock_;
  // A copy, so the handle stays with the entry it was opened with, whatever map is current later.
  DriveEntry drive_;
  bool reads_;
  bool writes_;
  std::uint64_t position_ = 0;
  MediumLock driveLock_;
  std::optional<VolumeParameters> parameters_;
  std::string via_;  // the drive, for the journal of writes
};

}  // namespace

APIRET OpenDasdVolume(char driveLetter, ULONG openMode, std::shared_ptr<OpenObject>* volume) {
  if (volume == nullptr) return ERROR_INVALID_PARAMETER;
  // Held to the end of the function because `drive` points into the map.
  std::shared_ptr<const MediaMap> map = CurrentMediaMap();
  const DriveEntry* drive = map->Drive(driveLetter);
  if (drive == nullptr) return ERROR_INVALID_DRIVE;
  // Must precede the checks below and the making of the volume, which use the medium.
  if (!drive->medium) return ERROR_NOT_READY;
  if (APIRET changed = CheckMediumChange(*drive); changed != NO_ERROR) return changed;
  ULONG access = openMode & kAccessMask;
  // The mask lets through 0 to 7; the values above read-write name no access.
  if (access > OPEN_ACCESS_READWRITE) return ERROR_INVALID_ACCESS;
  bool writes = access == OPEN_ACCESS_WRITEONLY || access == OPEN_ACCESS_READWRITE;
  if (writes && drive->medium->ReadOnly()) return ERROR_WRITE_PROTECT;
  *volume = std::make_shared<DasdVolume>(static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter))), *drive, access != OPEN_ACCESS_WRITEONLY, writes);
  return NO_ERROR;
}

}  // namespace os2::media
