// Current drive and directories, path information and DosSearchPath, in
// their 32-bit and 1.x forms.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "os2/dos/directory_search.h"
#include "os2/dos/drive_paths.h"
#include "os2/dos/file_status.h"

namespace {

// Drive number 0 is the current drive, 1 is A:.
APIRET DriveOfNumber(ULONG number, char& drive) {
  // CurrentDrive gives a letter, or 0 when there is none, which becomes ERROR_INVALID_DRIVE here.
  // For other numbers the letter is counted from A: 3 gives 'A' + 2, which is C, and 26 gives Z.
  if (number == 0) {
    drive = os2::dos::CurrentDrive();
    return drive == 0 ? ERROR_INVALID_DRIVE : NO_ERROR;
  }
  if (number > 26) return ERROR_INVALID_DRIVE;
  drive = static_cast<char>('A' + number - 1);
  return NO_ERROR;
}

// Copies text and its NUL; *size is the buffer's size and, when it is too
// small, becomes the size needed.
template <typename Size>
APIRET CopyOut(const std::string& text, PBYTE buffer, Size* size) {
  std::size_t needed = text.size() + 1;
  // A null buffer counts as too small, so a program can ask for the size first. For "OS2\BIN" (7
  // characters) and a size of 5, nothing is copied and *size becomes 8; on success *size is left
  // alone.
  if (buffer == nullptr || *size < needed) {
    *size = static_cast<Size>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  std::memcpy(buffer, text.c_str(), needed);
  return NO_ERROR;
}

// Takes the size by value, so unlike CopyOut it cannot tell the caller how much room is needed.
APIRET CopyName(const std::string& text, PVOID buffer, ULONG size) {
  if (buffer == nullptr || size < text.size() + 1) return ERROR_BUFFER_OVERFLOW;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return NO_ERROR;
}

APIRET QueryDirectory(ULONG number, std::string& directory) {
  char drive = 0;
  if (APIRET rc = DriveOfNumber(number, drive)) return rc;
  return os2::dos::CurrentDirectoryOf(drive, directory);
}

// The wildcard test comes before the host is asked, because a pattern does not name one file whose
// status could be given.
APIRET StatusOfName(PCSZ name, os2::dos::HostStatus& status) {
  os2::dos::ResolvedName resolved;
  if (APIRET rc = os2::dos::ResolveName(name, resolved)) return rc;
  if (os2::dos::HasWildcards(resolved.fullName)) return ERROR_INVALID_NAME;
  return os2::dos::QueryHostStatus(resolved.hostPath, status);
}

// Unlike StatusOfName, this neither refuses wildcards nor queries the file's status.
APIRET FullName(PCSZ name, std::string& fullName) {
  os2::dos::ResolvedName resolved;
  if (APIRET rc = os2::dos::ResolveName(name, resolved)) return rc;
  fullName = resolved.fullName;
  return NO_ERROR;
}

// The directories DosSearchPath tries: entries separated by ";" (and, in a
// host-style entry starting with "/", also by ":"), empty ones skipped.
std::vector<std::string> SearchDirectories(const std::string& list) {
  std::vector<std::string> directories;
  std::string entry;
  auto finish = [&]() {
    if (entry.empty()) return;
    // Only entries starting with "/" are split at colons, since in "C:\OS2" the colon belongs to
    // the drive. The list "C:\OS2;/usr/bin:/bin" gives C:\OS2, /usr/bin and /bin.
    if (entry[0] == '/' && entry.find(':') != std::string::npos) {
      std::string part;
      // The colon added at the end makes the loop store the last part too.
      for (char c : entry + ":") {
        if (c == ':') {
          if (!part.empty()) directories.push_back(part);
          part.clear();
        } else {
          part += c;
        }
      }
    } else {
      directories.push_back(entry);
    }
    entry.clear();
  };
  for (char c : list) {
    if (c == ';') finish();
    else entry += c;
  }
  // The last entry has no ";" after it, so it is stored here.
  finish();
  return directories;
}

// The fully qualified name of a file (not a directory) the candidate names;
// a last component with wildcards stands for its first match.
bool FindFile(const std::string& candidate, std::string& fullName) {
  std::string directory;
  std::vector<os2::dos::FoundEntry> entries;
  if (os2::dos::ListMatches(candidate.c_str(), FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED,
                            directory, entries) != NO_ERROR ||
      entries.empty())
    return false;
  fullName = directory;
  // A root such as "C:\" already ends in a separator and gets no second one. The first character
  // tells a host-style path, which is joined with "/".
  if (fullName.back() != '\\' && fullName.back() != '/') fullName += fullName[0] == '/' ? '/' : '\\';
  fullName += entries.front().name;
  return true;
}

// "C:X.EXE" and "\X.EXE" count as qualified; "SUB\X.EXE" does not and is still joined to each
// directory searched.
bool IsQualified(const std::string& name) {
  return (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

}  // namespace

APIRET APIENTRY DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical) {
  if (pdisknum == nullptr || plogical == nullptr) return ERROR_INVALID_PARAMETER;
  // Having no current drive is no error here: the number is then 0.
  char drive = os2::dos::CurrentDrive();
  *pdisknum = drive == 0 ? 0 : static_cast<ULONG>(drive - 'A' + 1);
  *plogical = os2::dos::LogicalDriveMap();
  return NO_ERROR;
}

// The 32-bit call needs a ULONG to write to, so the number goes through a local. A null drive map
// pointer is refused by that call, and its code is passed on.
APIRET16 APIENTRY16 DosQCurDisk(PUSHORT pusDriveNumber, PULONG pulLogicalDrives) {
  if (pusDriveNumber == nullptr) return ERROR_INVALID_PARAMETER;
  ULONG number = 0;
  APIRET rc = DosQueryCurrentDisk(&number, pulLogicalDrives);
  if (rc == NO_ERROR) *pusDriveNumber = static_cast<USHORT>(number);
  return static_cast<APIRET16>(rc);
}

APIRET APIENTRY DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf) {
  if (pcbBuf == nullptr) return ERROR_INVALID_PARAMETER;
  std::string directory;
  if (APIRET rc = QueryDirectory(disknum, directory)) return rc;
  return CopyOut(directory, pBuf, pcbBuf);
}

APIRET16 APIENTRY16 DosQCurDir(USHORT usDriveNumber, PBYTE pszPathBuf, PUSHORT pcbPathBuf) {
  if (pcbPathBuf == nullptr) return ERROR_INVALID_PARAMETER;
  std::string directory;
  if (APIRET rc = QueryDirectory(usDriveNumber, directory)) return static_cast<APIRET16>(rc);
  return static_cast<APIRET16>(CopyOut(directory, pszPathBuf, pcbPathBuf));
}

APIRET APIENTRY DosSetDefaultDisk(ULONG disknum) {
  // Unlike the queries, which take 0 as the current drive, selecting needs a real drive number.
  if (disknum < 1 || disknum > 26) return ERROR_INVALID_DRIVE;
  return os2::dos::SelectDrive(static_cast<char>('A' + disknum - 1));
}

APIRET16 APIENTRY16 DosSelectDisk(USHORT usDriveNumber) {
  return static_cast<APIRET16>(DosSetDefaultDisk(usDriveNumber));
}

APIRET APIENTRY DosSetCurrentDir(PCSZ pszDir) {
  if (pszDir == nullptr) return ERROR_INVALID_PARAMETER;
  return os2::dos::ChangeDirectory(pszDir);
}

APIRET16 APIENTRY16 DosChDir(PCSZ pszDirPath, ULONG) {
  return static_cast<APIRET16>(DosSetCurrentDir(pszDirPath));
}

APIRET APIENTRY DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf,
                                 ULONG cbInfoBuf) {
  if (pszPathName == nullptr) return ERROR_INVALID_PARAMETER;
  if (ulInfoLevel == FIL_QUERYFULLNAME) {
    std::string fullName;
    if (APIRET rc = FullName(pszPathName, fullName)) return rc;
    return CopyName(fullName, pInfoBuf, cbInfoBuf);
  }
  // Level and buffer are checked before the name is resolved, so StoreFileStatus is reached only
  // with a buffer that passed.
  if (APIRET rc = os2::dos::CheckFileStatusBuffer(ulInfoLevel, pInfoBuf, cbInfoBuf)) return rc;
  os2::dos::HostStatus status;
  if (APIRET rc = StatusOfName(pszPathName, status)) return rc;
  os2::dos::StoreFileStatus(status, ulInfoLevel, pInfoBuf);
  return NO_ERROR;
}

APIRET16 APIENTRY16 DosQPathInfo(PCSZ pszPath, USHORT usInfoLevel, PBYTE pInfoBuf,
                                 USHORT cbInfoBuf, ULONG) {
  if (pszPath == nullptr) return ERROR_INVALID_PARAMETER;
  if (usInfoLevel == FIL_QUERYFULLNAME) {
    std::string fullName;
    if (APIRET rc = FullName(pszPath, fullName)) return static_cast<APIRET16>(rc);
    return static_cast<APIRET16>(CopyName(fullName, pInfoBuf, cbInfoBuf));
  }
  if (usInfoLevel != FIL_STANDARD) return ERROR_INVALID_LEVEL;
  if (pInfoBuf == nullptr || cbInfoBuf < sizeof(FILESTATUS)) return ERROR_BUFFER_OVERFLOW;
  os2::dos::HostStatus status;
  if (APIRET rc = StatusOfName(pszPath, status)) return static_cast<APIRET16>(rc);
  // The status is filled in the 32-bit layout and its fields are copied to the older one. The
  // memcpy is there because a byte pointer from the program need not be aligned for FILESTATUS.
  FILESTATUS3 standard {};
  os2::dos::FillFileStatus3(status, standard);
  FILESTATUS old {};
  os2::dos::CopyStatusFields(standard, old);
  std::memcpy(pInfoBuf, &old, sizeof old);
  return NO_ERROR;
}

APIRET APIENTRY DosSearchPath(ULONG flag, PCSZ pszPathOrName, PCSZ pszFilename, PBYTE pBuf,
                              ULONG cbBuf) {
  if (pszPathOrName == nullptr || pszFilename == nullptr || pBuf == nullptr)
    return ERROR_INVALID_PARAMETER;
  if ((flag & ~(SEARCH_CUR_DIRECTORY | SEARCH_ENVIRONMENT | SEARCH_IGNORENETERRS)) != 0)
    return ERROR_INVALID_PARAMETER;
  std::string fileName(pszFilename);
  if (fileName.empty()) return ERROR_FILE_NOT_FOUND;
  std::string list;
  if ((flag & SEARCH_ENVIRONMENT) != 0) {
    // The variable is looked up before the file name is examined, so an unset one gives
    // ERROR_ENVVAR_NOT_FOUND even for a qualified name that needs no list.
    const char* value = std::getenv(pszPathOrName);
    if (value == nullptr) return ERROR_ENVVAR_NOT_FOUND;
    list = value;
  } else {
    list = pszPathOrName;
  }
  std::vector<std::string> candidates;
  if (IsQualified(fileName)) {
    candidates.push_back(fileName);
  } else {
    // The order of the candidates is the order of the search, so the current directory goes ahead
    // of the list.
    if ((flag & SEARCH_CUR_DIRECTORY) != 0) candidates.push_back(fileName);
    for (std::string directory : SearchDirectories(list)) {
      char last = directory.back();
      // Nothing is put after a colon: "C:" plus a separator would mean the root of the drive
      // instead of its current directory.
      if (last != '\\' && last != '/' && last != ':') directory += directory[0] == '/' ? '/' : '\\';
      candidates.push_back(directory + fileName);
    }
  }
  for (const std::string& candidate : candidates) {
    std::string fullName;
    // The first match ends the search. If its name does not fit the buffer, the answer is
    // ERROR_BUFFER_OVERFLOW and later directories are not tried.
    if (FindFile(candidate, fullName)) return CopyName(fullName, pBuf, cbBuf);
  }
  return ERROR_FILE_NOT_FOUND;
}
