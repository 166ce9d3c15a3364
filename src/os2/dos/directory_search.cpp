/*
 * Lists the entries of one directory whose names fit a pattern and whose attributes fit the
 * caller's mask. ListMatches splits the search name, resolves the directory part to a host path
 * and collects candidate names, which then pass through MatchesPattern, a status query and
 * AttributesQualify. Names are compared and returned in code page 850 and converted to UTF-8 for
 * the host.
 */
#include "os2/dos/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "os2/dos/drive_paths.h"
#include "os2/internal/code_pages.h"

namespace os2::dos {

namespace {

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// nameHasDot: a "." in the pattern may stand for the end of a name only when
// the name has no extension at all ("*." must not find "a.b").
bool Match(const char* pattern, const char* name, bool nameHasDot) {
  for (;;) {
    switch (*pattern) {
      case '\0':
        return *name == '\0';
      case '*':
        // Tries each remaining tail of the name, the empty one included: "*c" on "abc" tests
        // "abc", "bc" and then "c".
        for (const char* rest = name;; ++rest) {
          if (Match(pattern + 1, rest, nameHasDot)) return true;
          if (*rest == '\0') return false;
        }
      case '?':
        if (*name == '\0') {
          ++pattern;
          continue;
        }
        if (*name == '.' && Match(pattern + 1, name, nameHasDot)) return true;
        ++pattern;
        ++name;
        continue;
      case '.':
        if (*name == '\0') {
          if (nameHasDot) return false;
          ++pattern;
          continue;
        }
        if (*name != '.') return false;
        ++pattern;
        ++name;
        continue;
      default:
        if (*name == '\0' || !SameLetter(*pattern, *name)) return false;
        ++pattern;
        ++name;
        continue;
    }
  }
}


// Only these attributes can keep an entry out when not asked for; read-only and archived entries
// pass.
constexpr ULONG kChoosable = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;
constexpr ULONG kAllAttributes = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY | FILE_ARCHIVED;

}  // namespace

bool MatchesPattern(const std::string& pattern, const std::string& name) {
  return Match(pattern.c_str(), name.c_str(), name.find('.') != std::string::npos);
}

bool AttributesQualify(ULONG entryAttributes, ULONG flAttribute) {
  // The high byte names required attributes, the low byte permitted ones. 0x1000 requires
  // FILE_DIRECTORY (0x10) and, through the next line, also permits it, so only directories remain.
  ULONG mustHave = (flAttribute >> 8) & kAllAttributes;
  ULONG mayHave = (flAttribute | mustHave) & kChoosable;
  if ((entryAttributes & kChoosable & ~mayHave) != 0) return false;
  return (entryAttributes & mustHave) == mustHave;
}

APIRET ListMatches(const char* searchName, ULONG flAttribute, std::string& directoryFullName,
                   std::vector<FoundEntry>& entries) {
  entries.clear();
  if (searchName == nullptr || searchName[0] == '\0') return ERROR_FILE_NOT_FOUND;
  std::string text(searchName);
  std::string::size_type split = text.find_last_of("\\/");
  // "C:*.txt" has no separator, so it is split after the colon.
  if (split == std::string::npos && text.size() >= 2 && text[1] == ':') split = 1;
  std::string directoryPart = split == std::string::npos ? "" : text.substr(0, split + 1);
  std::string pattern = split == std::string::npos ? text : text.substr(split + 1);
  if (pattern.empty()) return ERROR_PATH_NOT_FOUND;
  if (pattern.size() >= CCHMAXPATHCOMP) return ERROR_FILENAME_EXCED_RANGE;
  if (pattern.find(':') != std::string::npos) return ERROR_INVALID_NAME;

  ResolvedName directory;
  std::string directoryName = directoryPart.empty() ? "." : directoryPart;
  // "C:" becomes "C:.", the current directory of that drive.
  if (directoryPart.size() == 2 && directoryPart[1] == ':') directoryName += ".";
  if (APIRET rc = ResolveName(directoryName.c_str(), directory)) return rc;
  if (HasWildcards(directory.fullName)) return ERROR_PATH_NOT_FOUND;
  struct stat status {};
  if (stat(directory.hostPath.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    return ERROR_PATH_NOT_FOUND;
  directoryFullName = directory.fullName;
  // The host root becomes empty so that joining gives "/name" and not "//name".
  std::string hostDirectory = directory.hostPath == "/" ? "" : directory.hostPath;
  bool isRoot = (directory.drive != 0 && directory.components.empty()) || hostDirectory.empty();

  std::vector<std::string> candidates;
  if (!HasWildcards(pattern)) {
    // A plain name needs no listing. If it does not exist, the result is NO_ERROR with no entries.
    candidates.push_back(pattern);
  } else {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.hostPath.c_str()), closedir);
    if (!listing) return ERROR_PATH_NOT_FOUND;
    if (!isRoot) {
      candidates.push_back(".");
      candidates.push_back("..");
    }
    while (struct dirent* entry = readdir(listing.get())) {
      std::string hostName = entry->d_name;
      if (hostName == "." || hostName == "..") continue;
      std::string name = os2::text::Utf8ToCp850(hostName);
      // A name that does not survive the round trip could not be turned back into its host name,
      // so it is left out.
      if (os2::text::Cp850ToUtf8(name) != hostName || name.size() >= CCHMAXPATHCOMP) continue;
      candidates.push_back(name);
    }
    // Keeps "." and ".." in front and sorts the rest by byte value, since readdir promises no
    // order.
    std::sort(candidates.begin() + (isRoot ? 0 : 2), candidates.end());
  }
  for (const std::string& name : candidates) {
    if (HasWildcards(pattern) && !MatchesPattern(pattern, name)) continue;
    FoundEntry found;
    found.name = name;
    // An entry whose status cannot be read, perhaps deleted since the listing, is skipped without
    // failing the search.
    if (QueryHostStatus(hostDirectory + "/" + os2::text::Cp850ToUtf8(name), found.status) != NO_ERROR)
      continue;
    if (!AttributesQualify(found.status.attributes, flAttribute)) continue;
    entries.push_back(std::move(found));
  }
  return NO_ERROR;
}

}  // namespace os2::dos
