// DosQuerySysInfo, DosQSysInfo, DosGetVersion and DosError.
//
// The layer presents itself as OS/2 version 20.45 (major 20, minor 45, as the
// last OS/2 releases report), in DosQuerySysInfo and, as 20 * 256 + 45 = 0x142D,
// in DosGetVersion.
#include "os2/dos/system_values.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>

#include "os2/dos/drive_paths.h"
#include "os2/internal/layer_clock.h"

namespace {

constexpr ULONG kVersionMajor = 20;
constexpr ULONG kVersionMinor = 45;
// Shared by DosQuerySysInfo and DosQSysInfo, so both report the same limit.
constexpr ULONG kMaxPathLength = CCHMAXPATH;

// Atomic because any thread may call DosError while another reads the setting.
std::atomic<ULONG> errorPopUps{FERR_ENABLEHARDERR | FERR_ENABLEEXCEPTION};

// Caps a value at the largest ULONG instead of letting the cast drop its high bits.
ULONG Limited(unsigned long long value) {
  return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<ULONG>(value);
}

// Gives the value for one index. A failed sysinfo() call and an index without a case both yield 0,
// so the caller cannot tell them from a real 0.
ULONG SystemValue(ULONG index) {
  struct sysinfo memory {};
  // Only the memory indexes need the system call; the range test relies on their constants being
  // consecutive.
  if (index >= QSV_TOTPHYSMEM && index <= QSV_MAXSHMEM && sysinfo(&memory) != 0) return 0;
  // sysinfo counts in units of mem_unit bytes. The product is formed in 64 bits before capping:
  // 2097152 units of 4096 bytes are 8 GiB, reported as 4294967295.
  auto bytes = [&](unsigned long units) {
    return Limited(static_cast<unsigned long long>(units) * memory.mem_unit);
  };
  switch (index) {
    case QSV_MAX_PATH_LENGTH: return kMaxPathLength;
    case QSV_MAX_TEXT_SESSIONS: return 16;
    case QSV_MAX_PM_SESSIONS: return 16;
    case QSV_MAX_VDM_SESSIONS: return 0;
    case QSV_BOOT_DRIVE: return 3;  // C:
    case QSV_DYN_PRI_VARIATION: return 1;
    case QSV_MAX_WAIT: return 3;
    case QSV_MIN_SLICE: return 32;
    case QSV_MAX_SLICE: return 248;
    case QSV_PAGE_SIZE: return static_cast<ULONG>(sysconf(_SC_PAGESIZE));
    case QSV_VERSION_MAJOR: return kVersionMajor;
    case QSV_VERSION_MINOR: return kVersionMinor;
    case QSV_VERSION_REVISION: return 0;
    // The cast keeps the low 32 bits, so the count starts again from 0 after about 49.7 days.
    case QSV_MS_COUNT: return static_cast<ULONG>(os2::clock::MillisecondsCount());
    case QSV_TIME_LOW: return static_cast<ULONG>(static_cast<unsigned long long>(std::time(nullptr)));
    // The upper half of the seconds since 1970, 0 as long as they fit in 32 bits.
    case QSV_TIME_HIGH: return static_cast<ULONG>(static_cast<unsigned long long>(std::time(nullptr)) >> 32);
    case QSV_TOTPHYSMEM: return bytes(memory.totalram);
    case QSV_TOTRESMEM: return 0;
    case QSV_TOTAVAILMEM:
    case QSV_MAXPRMEM:
    case QSV_MAXSHMEM: return bytes(memory.freeram);
    case QSV_TIMER_INTERVAL: return 310;  // tenths of a millisecond
    case QSV_MAX_COMP_LENGTH: return CCHMAXPATHCOMP - 1;
    case QSV_FOREGROUND_FS_SESSION: return 1;
    case QSV_FOREGROUND_PROCESS: return static_cast<ULONG>(getpid());
    default: return 0;
  }
}

}  // namespace

namespace os2::dos {
ULONG ErrorPopUpSetting() { return errorPopUps.load(); }
}  // namespace os2::dos

APIRET APIENTRY DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf) {
  // Refusing iStart above iLast keeps the unsigned subtraction below from wrapping. Indexes 5 to 7
  // give a count of 3 and need 12 bytes.
  if (iStart < 1 || iStart > iLast || iLast > QSV_MAX) return ERROR_INVALID_PARAMETER;
  ULONG count = iLast - iStart + 1;
  if (pBuf == nullptr || cbBuf < count * sizeof(ULONG)) return ERROR_BUFFER_OVERFLOW;
  for (ULONG index = 0; index < count; ++index) {
    ULONG value = SystemValue(iStart + index);
    // Copied bytewise, as the caller's buffer may have any alignment.
    std::memcpy(static_cast<char*>(pBuf) + index * sizeof(ULONG), &value, sizeof value);
  }
  return NO_ERROR;
}

APIRET16 APIENTRY16 DosQSysInfo(USHORT index, PBYTE pBuf, USHORT cbBuf) {
  if (index != Q_MAX_PATH_LENGTH) return ERROR_INVALID_PARAMETER;
  if (pBuf == nullptr || cbBuf < sizeof(USHORT)) return ERROR_BUFFER_OVERFLOW;
  USHORT value = static_cast<USHORT>(kMaxPathLength);
  std::memcpy(pBuf, &value, sizeof value);
  return NO_ERROR;
}

APIRET16 APIENTRY16 DosGetVersion(PUSHORT pVersion) {
  if (pVersion == nullptr) return ERROR_INVALID_PARAMETER;
  *pVersion = static_cast<USHORT>(kVersionMajor * 256 + kVersionMinor);
  return NO_ERROR;
}

// Linux shows no hard-error or exception pop-ups; the setting is kept so that
// it can be asked for, and errors are always returned as codes.
APIRET APIENTRY DosError(ULONG error) {
  // Checked before storing, so a refused value leaves the earlier setting in place. An accepted
  // one replaces the whole setting: passing 0 clears both bits.
  if ((error & ~static_cast<ULONG>(FERR_ENABLEHARDERR | FERR_DISABLEEXCEPTION)) != 0)
    return ERROR_INVALID_PARAMETER;
  errorPopUps.store(error);
  return NO_ERROR;
}
