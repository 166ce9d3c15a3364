// Directory searches: OS/2 wildcard patterns and attribute filters over a
// host directory.
#pragma once

#include <string>
#include <vector>

#include "os2/dos/file_status.h"
#include "os2.h"

namespace os2::dos {

// OS/2 wildcard matching, ASCII letters compared without case: "*" matches
// any run of characters, "?" one character (or none at the end of the name
// or before a dot), and a "." in the pattern also matches the end of a name
// without extension, so "*.*" finds every name and "*." those without a dot.
bool MatchesPattern(const std::string& pattern, const std::string& name);

// The attribute rule of DosFindFirst: normal, read-only and archived entries
// always qualify; hidden, system and directory entries only when flAttribute
// names those attributes; MUST_HAVE_* bits must all be present.
bool AttributesQualify(ULONG entryAttributes, ULONG flAttribute);

struct FoundEntry {
  std::string name;  // CP850
  HostStatus status;
};

// Every entry of the search searchName's directory that matches its last component
// and the attribute filter, "." and ".." first (none in a drive's root), the
// others in name order. A last component without wildcards finds that name
// only. ERROR_PATH_NOT_FOUND when the directory does not exist.
APIRET ListMatches(const char* searchName, ULONG flAttribute, std::string& directoryFullName,
                   std::vector<FoundEntry>& entries);

}  // namespace os2::dos
