// What OS/2 reports about a host file: attributes, sizes and FAT-style
// time stamps (FILESTATUS3, FILEFINDBUF3).
#pragma once

#include <ctime>
#include <string>

#include "os2.h"

namespace os2::dos {

struct HostStatus {
  bool directory = false;
  ULONG attributes = FILE_NORMAL;
  ULONG size = 0;       // bytes, 0xFFFFFFFF for anything larger
  ULONG allocated = 0;  // bytes the host allocates for it, likewise limited
  std::time_t created = 0;
  std::time_t accessed = 0;
  std::time_t written = 0;
};

// Attributes: FILE_DIRECTORY for directories; FILE_READONLY when the owner may
// not write; FILE_HIDDEN for names starting with a dot. On a mounted FAT file
// system the attribute byte stored in the directory entry is used instead.
// Errors are OS/2 codes (2 or 3 for a missing name).
APIRET QueryHostStatus(const std::string& hostPath, HostStatus& status);
APIRET QueryHostStatusOfDescriptor(int fd, const std::string& hostPath, HostStatus& status);

// Whether the descriptor's file lies on a mounted FAT file system (whose
// directory entries hold the OS/2 attribute byte).
bool OnFatFileSystem(int fd);

// A host time as a FAT date and time in local time, limited to 1980-2107.
void ToFatDateTime(std::time_t time, FDATE& date, FTIME& clock);

void FillFileStatus3(const HostStatus& status, FILESTATUS3& out);

// The dates, times, sizes and attributes of a FILESTATUS3 into another record
// with the same fields (FILEFINDBUF3, FILEFINDBUF4, the 1.x FILESTATUS).
template <class Record>
void CopyStatusFields(const FILESTATUS3& from, Record& to) {
  to.fdateCreation = from.fdateCreation;
  to.ftimeCreation = from.ftimeCreation;
  to.fdateLastAccess = from.fdateLastAccess;
  to.ftimeLastAccess = from.ftimeLastAccess;
  to.fdateLastWrite = from.fdateLastWrite;
  to.ftimeLastWrite = from.ftimeLastWrite;
  to.cbFile = from.cbFile;
  to.cbFileAlloc = from.cbFileAlloc;
  to.attrFile = static_cast<decltype(to.attrFile)>(from.attrFile);
}

// The information levels of DosQueryPathInfo and DosQueryFileInfo:
// FIL_STANDARD (FILESTATUS3) and FIL_QUERYEASIZE (FILESTATUS4, with an empty
// list of extended attributes). ERROR_INVALID_LEVEL for another level,
// ERROR_BUFFER_OVERFLOW when the buffer cannot hold the record.
APIRET CheckFileStatusBuffer(ULONG level, PVOID buffer, ULONG bufferSize);
// Stores the record of a level that CheckFileStatusBuffer accepted.
void StoreFileStatus(const HostStatus& status, ULONG level, PVOID buffer);

}  // namespace os2::dos
