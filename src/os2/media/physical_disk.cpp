// Physical disks: DosPhysicalDisk and the IOCtl handles of category 9.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "os2/internal/open_object.h"
#include "os2/media/media_map.h"
#include "os2/media/track_transfer.h"

namespace os2::media {

namespace {

// The IOCtl handle of one physical disk: geometry, track transfers, lock.
class PhysicalDiskHandle : public OpenObject {
 public:
  // Keeps its own copy of the map's entry, so the handle goes on with the same medium and geometry
  // after the media map is rebuilt.
  explicit PhysicalDiskHandle(const DiskEntry& disk) : disk_(disk) {}

  APIRET DevIOCtl(ULONG category, ULONG function, PVOID parameters, ULONG parametersMax, PULONG parametersLength,
                  PVOID data, ULONG dataMax, PULONG dataLength) override {
    (void)parametersLength;
    if (category != IOCTL_PHYSICALDISK) return ERROR_INVALID_CATEGORY;
    const std::uint64_t diskBytes = disk_.medium->Bytes();
    // A track read uses nothing the lock guards (the disk entry does not
    // change, a medium is read from any thread): it takes no lock, as the
    // surface analysis reads track after track.
    if (function == PDSK_READPHYSTRACK) {
      TrackRegion region{disk_.medium.get(), 0, diskBytes, disk_.geometry, 0, &diskLock_};
      return TransferTrack(region, false, parameters, parametersMax, data, dataMax, dataLength);
    }
    std::lock_guard<std::mutex> guard(lock_);
    switch (function) {
      case PDSK_GETPHYSDEVICEPARAMS: {
        if (data == nullptr || dataMax < sizeof(DEVICEPARAMETERBLOCK)) return ERROR_INVALID_PARAMETER;
        DEVICEPARAMETERBLOCK block{};
        block.cCylinders = static_cast<USHORT>(disk_.geometry.cylinders);
        block.cHeads = static_cast<USHORT>(disk_.geometry.heads);
        block.cSectorsPerTrack = static_cast<USHORT>(disk_.geometry.sectorsPerTrack);
        block.cTotalSectors = static_cast<ULONG>(std::min<std::uint64_t>(disk_.medium->Sectors(), 0xFFFFFFFF));
        std::memcpy(data, &block, sizeof block);
        if (dataLength) *dataLength = sizeof block;
        return NO_ERROR;
      }
      case PDSK_WRITEPHYSTRACK: {
        TrackRegion region{disk_.medium.get(), 0, diskBytes, disk_.geometry, 0, &diskLock_};
        return TransferTrack(region, true, parameters, parametersMax, data, dataMax, dataLength);
      }
      case PDSK_LOCKPHYSDRIVE:
        return diskLock_.Acquire(*disk_.medium);
      case PDSK_UNLOCKPHYSDRIVE:
        return diskLock_.Release();
      default:
        return ERROR_INVALID_FUNCTION;
    }
  }

  APIRET Close() override {
    std::lock_guard<std::mutex> guard(lock_);
    // A lock the program did not give back ends with the handle. The result of Close is that of
    // the flush alone.
    if (diskLock_.Held()) diskLock_.Release();
    return disk_.medium->Flush();
  }

 private:
  std::mutex lock_;
  DiskEntry disk_;
  MediumLock diskLock_;
};

// Copies the bytes because the caller's buffer need not be aligned for a USHORT.
USHORT ReadUshort(const void* bytes) {
  USHORT value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

}  // namespace os2::media

// The handles are 16-bit values in the caller's buffers, as on OS/2.
APIRET APIENTRY DosPhysicalDisk(ULONG function, PVOID pBuf, ULONG cbBuf, PVOID pParams, ULONG cbParams) {
  using namespace os2::media;
  switch (function) {
    case INFO_COUNT_PARTITIONABLE_DISKS: {
      if (pBuf == nullptr || cbBuf < sizeof(USHORT)) return ERROR_INVALID_PARAMETER;
      // The program counts the disks at start-up and when it re-checks the
      // drives: the media are surveyed anew each time.
      RebuildMediaMap();
      USHORT count = static_cast<USHORT>(CurrentMediaMap()->DiskCount());
      std::memcpy(pBuf, &count, sizeof count);
      return NO_ERROR;
    }
    case INFO_GETIOCTLHANDLE: {
      if (pBuf == nullptr || cbBuf < sizeof(USHORT) || pParams == nullptr || cbParams < 2) {
        return ERROR_INVALID_PARAMETER;
      }
      const auto* unit = static_cast<const char*>(pParams);
      // Accepts "1:" to "4:", either as exactly two bytes or followed by a NUL. The third byte is
      // read only when cbParams says it exists. The digit becomes a zero-based index, so "3:" is
      // disks[2].
      if (unit[0] < '1' || unit[0] > '4' || unit[1] != ':' || (cbParams > 2 && unit[2] != '\0')) {
        return ERROR_INVALID_PARAMETER;
      }
      // Holding the map keeps the reference to its entry below valid while another thread may
      // replace the current map.
      std::shared_ptr<const MediaMap> map = CurrentMediaMap();
      const std::optional<DiskEntry>& disk = map->disks[static_cast<std::size_t>(unit[0] - '1')];
      if (!disk) return ERROR_INVALID_PARAMETER;
      HFILE handle = os2::RegisterHandle(std::make_shared<PhysicalDiskHandle>(*disk));
      // The caller receives only 16 bits, and a larger handle would be cut to a different number:
      // 0x10000 would become 0. It is closed again so that it does not stay registered with nobody
      // knowing it.
      if (handle > 0xFFFF) {
        os2::CloseHandle(handle);
        return ERROR_TOO_MANY_OPEN_FILES;
      }
      USHORT shortHandle = static_cast<USHORT>(handle);
      std::memcpy(pBuf, &shortHandle, sizeof shortHandle);
      return NO_ERROR;
    }
    case INFO_FREEIOCTLHANDLE: {
      if (pParams == nullptr || cbParams < sizeof(USHORT)) return ERROR_INVALID_PARAMETER;
      HFILE handle = ReadUshort(pParams);
      std::shared_ptr<os2::OpenObject> object = os2::LookupHandle(handle);
      // Handles of other kinds share the same table, so the type is checked before closing; an
      // ordinary file handle passed here is refused and stays open.
      if (!object || dynamic_cast<PhysicalDiskHandle*>(object.get()) == nullptr) return ERROR_INVALID_HANDLE;
      return os2::CloseHandle(handle);
    }
    default:
      return ERROR_INVALID_FUNCTION;
  }
}
