// File-system queries on drive letters: DosQueryFSInfo (allocation, label),
// DosQueryFSAttach (attach type and driver name), and the 16-bit DosQFSInfo.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "os2.h"
#include "os2/media/file_system_probe.h"
#include "os2/media/media_map.h"

namespace os2::media {

namespace {

// The drive of a letter that has one, with its medium: 15 for a letter
// without a drive, 21 for a drive without a medium.
APIRET FindVolume(char letter, std::shared_ptr<const MediaMap>& map, const DriveEntry*& drive) {
  // The drive entry belongs to this map, so the caller has to hold the shared pointer for as long
  // as it uses the entry; another thread may install a new map meanwhile.
  map = CurrentMediaMap();
  drive = map->Drive(letter);
  if (drive == nullptr) return ERROR_INVALID_DRIVE;
  if (!drive->medium) return ERROR_NOT_READY;
  return NO_ERROR;
}

// Converts the sector range of the drive to bytes. The span holds a bare pointer to the medium and
// does not keep it alive; the caller's map does.
VolumeSpan SpanOf(const DriveEntry& drive) {
  return VolumeSpan{drive.medium.get(), drive.firstSector * kSectorBytes, drive.sectors * kSectorBytes};
}

// Serves both the 32-bit and the 16-bit call. The level, the drive number and the pointer are
// checked before the medium is touched, while the buffer size is checked after the probe; an
// unreadable volume is therefore reported ahead of a buffer that is too small.
APIRET QueryFileSystemInfo(ULONG disknum, ULONG level, PVOID buffer, ULONG size) {
  if (level != FSIL_ALLOC && level != FSIL_VOLSER) return ERROR_INVALID_LEVEL;
  // Drive 0 stands for the current drive and is replaced by its number, 1 for A: and so on.
  if (disknum == 0) {
    ULONG current = 0;
    ULONG logical = 0;
    if (APIRET result = DosQueryCurrentDisk(&current, &logical); result != NO_ERROR) return result;
    disknum = current;
  }
  if (disknum < 1 || disknum > 26) return ERROR_INVALID_DRIVE;
  if (buffer == nullptr) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<const MediaMap> map;
  const DriveEntry* drive = nullptr;
  if (APIRET result = FindVolume(static_cast<char>('A' + disknum - 1), map, drive); result != NO_ERROR) {
    return result;
  }
  const VolumeSpan span = SpanOf(*drive);
  VolumeProbe probe;
  if (APIRET result = ProbeVolume(span, probe); result != NO_ERROR) return result;

  if (level == FSIL_ALLOC) {
    if (size < FSALLOCATE_FILLED_SIZE) return ERROR_BUFFER_OVERFLOW;
    Allocation allocation;
    if (APIRET result = ReadAllocation(span, probe, allocation); result != NO_ERROR) return result;
    FSALLOCATE record{};
    record.idFileSystem = 0;
    record.cSectorUnit = allocation.sectorsPerUnit;
    record.cUnit = allocation.units;
    record.cUnitAvail = allocation.freeUnits;
    // The cast loses nothing, because the sector sizes ReadAllocation reports do not exceed 4096.
    record.cbSector = static_cast<USHORT>(allocation.bytesPerSector);
    // Copies no more than the filled part of the record, which is also all that the size check
    // above asks the caller to provide.
    std::memcpy(buffer, &record, FSALLOCATE_FILLED_SIZE);
    return NO_ERROR;
  }
  if (size < sizeof(FSINFO)) return ERROR_BUFFER_OVERFLOW;
  std::optional<VolumeLabel> label = ReadVolumeLabel(span, probe);
  if (!label) return ERROR_NO_VOLUME_LABEL;
  FSINFO info{};
  // The label holds date and time as packed 16-bit FAT values, and the structure's fields have the
  // same bit layout, so the bytes are copied unchanged. Labels that do not come from a directory
  // entry have zeros here.
  std::memcpy(&info.fdateCreation, &label->date, sizeof label->date);
  std::memcpy(&info.ftimeCreation, &label->time, sizeof label->time);
  std::size_t length = std::min<std::size_t>(label->text.size(), 11);
  info.vol.cch = static_cast<BYTE>(length);
  std::memcpy(info.vol.szVolLabel, label->text.data(), length);
  // Built in a local record first, so the caller's buffer stays untouched when there is no label.
  std::memcpy(buffer, &info, sizeof info);
  return NO_ERROR;
}

// "C:" (or "c:", "C:\"): the letter; 0 for anything else.
char DriveLetterOf(PCSZ name) {
  // The tests run from left to right and stop at the first mismatch, so a short string is not read
  // past its terminator. The cast is needed because isalpha is undefined for negative values.
  if (name == nullptr || !std::isalpha(static_cast<unsigned char>(name[0])) || name[1] != ':') return 0;
  // A single slash of either kind may follow the colon, but nothing after it: "C:\" is accepted
  // and "C:\X" is not.
  if (name[2] != '\0' && !((name[2] == '\\' || name[2] == '/') && name[3] == '\0')) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
}

// The drive comes from the name or from the ordinal, depending on the level, and the other
// argument is ignored. The pointers are checked after the drive has been identified but before the
// media map is consulted.
APIRET QueryAttach(PCSZ deviceName, ULONG ordinal, ULONG level, PFSQBUFFER2 answer, PULONG answerLength) {
  char letter = 0;
  if (level == FSAIL_QUERYNAME) {
    letter = DriveLetterOf(deviceName);
    if (letter == 0) return ERROR_INVALID_DRIVE;
  } else if (level == FSAIL_DRVNUMBER) {
    if (ordinal < 1 || ordinal > 26) return ERROR_INVALID_DRIVE;
    letter = static_cast<char>('A' + ordinal - 1);
  } else {
    return ERROR_INVALID_LEVEL;
  }
  if (answer == nullptr || answerLength == nullptr) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<const MediaMap> map;
  const DriveEntry* drive = nullptr;
  if (APIRET result = FindVolume(letter, map, drive); result != NO_ERROR) return result;
  VolumeProbe probe;
  if (APIRET result = ProbeVolume(SpanOf(*drive), probe); result != NO_ERROR) return result;

  const std::string name = std::string(1, letter) + ":";
  const std::string driver = FileSystemDriverName(probe.kind);
  // Four 16-bit fields, then both strings with their terminators. For "C:" and "FAT32" that is 8 +
  // 2 + 1 + 5 + 1 = 17 bytes.
  const ULONG needed = static_cast<ULONG>(8 + name.size() + 1 + driver.size() + 1);
  if (*answerLength < needed) return ERROR_BUFFER_OVERFLOW;
  auto* bytes = reinterpret_cast<unsigned char*>(answer);
  // The lengths leave out the terminating NULs, although the NULs are stored; the last field is
  // the length of the attach data, of which there is none.
  const USHORT counts[4] = {FSAT_LOCALDRV, static_cast<USHORT>(name.size()), static_cast<USHORT>(driver.size()), 0};
  std::memcpy(bytes, counts, sizeof counts);
  std::memcpy(bytes + 8, name.c_str(), name.size() + 1);
  std::memcpy(bytes + 8 + name.size() + 1, driver.c_str(), driver.size() + 1);
  *answerLength = needed;
  return NO_ERROR;
}

}  // namespace

}  // namespace os2::media

APIRET APIENTRY DosQueryFSInfo(ULONG disknum, ULONG infolevel, PVOID pBuf, ULONG cbBuf) {
  return os2::media::QueryFileSystemInfo(disknum, infolevel, pBuf, cbBuf);
}

// The 16-bit arguments widen without loss, so drive 0 and the levels mean the same as in the
// 32-bit call.
APIRET16 APIENTRY16 DosQFSInfo(USHORT usDriveNumber, USHORT usFSInfoLevel, PBYTE pbInfo, USHORT cbInfo) {
  return static_cast<APIRET16>(os2::media::QueryFileSystemInfo(usDriveNumber, usFSInfoLevel, pbInfo, cbInfo));
}

APIRET APIENTRY DosQueryFSAttach(PCSZ pszDeviceName, ULONG ulOrdinal, ULONG ulFSAInfoLevel, PFSQBUFFER2 pfsqb,
                                 PULONG pcbBuffLength) {
  return os2::media::QueryAttach(pszDeviceName, ulOrdinal, ulFSAInfoLevel, pfsqb, pcbBuffLength);
}
