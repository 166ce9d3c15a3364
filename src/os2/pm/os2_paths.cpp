// OS/2 names for the files a file dialog picks: the drive letters of the
// path-drive options (C: is the root unless an option says otherwise).
#include <string>
#include <vector>

#include "os2/internal/layer_options.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Translates file paths between the host's form and drive-letter form, using a table built afresh
// from the options on each call. HostPathToOs2 picks the longest drive directory that contains the
// path, while Os2PathToHost takes the first entry with the right letter. Both rely on upper-case
// letters and on directories without a trailing slash, the root excepted. A path that fits no
// drive comes back unchanged.
std::vector<std::pair<char, std::string>> DriveMap() {
  std::vector<std::pair<char, std::string>> map;
  bool haveC = false;
  for (const auto& [letter, directory] : os2::config::CurrentOptions().pathDrives) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::string dir = directory;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    map.emplace_back(upper, dir);
    if (upper == 'C') haveC = true;
  }
  if (!haveC) map.emplace_back('C', "/");
  return map;
}

}  // namespace

std::string HostPathToOs2(const std::string& host) {
  std::size_t best = 0;
  char bestLetter = 0;
  for (const auto& [letter, dir] : DriveMap()) {
    // The character after the prefix must be a slash, or /data would also claim /database.
    bool under = dir == "/" ? !host.empty() && host[0] == '/'
                            : host.compare(0, dir.size(), dir) == 0 && (host.size() == dir.size() || host[dir.size()] == '/');
    // Counts the slash after the directory: with D: on /data, /data/x/y loses 6 characters and
    // becomes D:\x\y.
    std::size_t length = dir == "/" ? 1 : dir.size() + 1;
    if (under && (bestLetter == 0 || length > best)) {
      best = length;
      bestLetter = letter;
    }
  }
  if (!bestLetter) return host;
  std::string rest = best <= host.size() ? host.substr(best) : std::string();
  for (char& c : rest)
    if (c == '/') c = '\\';
  return std::string(1, bestLetter) + ":\\" + rest;
}

std::string Os2PathToHost(const std::string& os2) {
  if (os2.size() < 2 || os2[1] != ':') return os2;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(os2[0])));
  for (const auto& [drive, dir] : DriveMap()) {
    if (drive != letter) continue;
    std::string rest = os2.substr(2);
    for (char& c : rest)
      if (c == '\\') c = '/';
    while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    return dir == "/" ? "/" + rest : dir + (rest.empty() ? "" : "/" + rest);
  }
  return os2;
}

}  // namespace os2::pm
