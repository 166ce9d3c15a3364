// OS/2 file names on Linux: drive letters stand for host directories
// (C: is "/" unless --path-drive says otherwise), each drive has its own
// current directory, and a name starting with "/" is a host path as given.
// Backslashes and slashes both separate components; case is kept as given.
// OS/2 names are code page 850 bytes; host names are UTF-8.
#pragma once

#include <string>
#include <vector>

#include "os2.h"

namespace os2::dos {

struct ResolvedName {
  char drive = 0;                       // 'A'-'Z'; 0 for a host path below no drive
  std::vector<std::string> components;  // below the drive's root, CP850
  std::string hostPath;                 // absolute, UTF-8
  std::string fullName;                 // fully qualified OS/2 name, CP850
};

// Resolves an OS/2 or host name. Wildcards pass through unchanged. Answers
// ERROR_INVALID_DRIVE for a letter without a directory, ERROR_INVALID_NAME for
// characters OS/2 refuses, ERROR_FILENAME_EXCED_RANGE for a component longer
// than 255 bytes.
APIRET ResolveName(const char* name, ResolvedName& resolved);

// The fully qualified OS/2 name of a host path (the host path itself when no
// drive holds it).
std::string FullNameOfHostPath(const std::string& hostPath);

// Drive letters with a host directory: bit 0 for A:.
ULONG LogicalDriveMap();
char CurrentDrive();
// ERROR_INVALID_DRIVE for a letter without a directory.
APIRET SelectDrive(char drive);
// The current directory of a drive without drive and leading backslash
// ("" at the root). ERROR_INVALID_DRIVE for an unknown letter,
// ERROR_NOT_READY when the drive's host directory is gone.
APIRET CurrentDirectoryOf(char drive, std::string& directory);
// Makes a directory the current one of its drive (the current drive stays).
APIRET ChangeDirectory(const char* name);

// Rereads --path-drive and starts again from the host's working directory
// (the first call happens on its own; tests call it after changing options).
void ResetDrivePaths();

bool HasWildcards(const std::string& text);

}  // namespace os2::dos
