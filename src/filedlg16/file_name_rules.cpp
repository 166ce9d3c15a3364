/*
 * Handles paths purely as text, without system calls: it completes a typed name, splits and
 * rejoins paths, filters directory entries and shortens a path for display. The current directory
 * and the text width come in through callbacks, so the rules need no window or drive. Splitting
 * drops the root's backslash and joining restores it, so the two belong together.
 */
#include "filedlg16/file_name_rules.h"

namespace kelvor {

// Allows one colon at most, and only as the second character. With OS2 current on C, "c:new.txt"
// gives "C:\OS2\new.txt" and "c:\new.txt" gives "C:\new.txt". On false, path is left unchanged.
bool ComposeFieldPath(const std::string& field, char currentDrive,
                      const std::function<std::string(char drive)>& currentDirectory, std::string& path) {
  const std::string::size_type colon = field.find(':');
  if (colon != std::string::npos && colon != 1) return false;
  if (colon == 1 && field.find(':', 2) != std::string::npos) return false;
  char drive = currentDrive;
  std::string rest = field;
  if (colon == 1) {
    drive = field[0];
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
    if (drive < 'A' || drive > 'Z') return false;
    rest = field.substr(2);
  }
  path = std::string(1, drive) + ":";
  if (!rest.empty() && rest[0] == '\\') {
    path += rest;
    return true;
  }
  const std::string directory = currentDirectory ? currentDirectory(drive) : std::string();
  path += "\\";
  if (!directory.empty()) path += directory;
  if (!rest.empty()) {
    if (!directory.empty()) path += "\\";
    path += rest;
  }
  return true;
}

// A path ending in a backslash gives an empty name, and one without a backslash gives an empty
// directory.
void SplitDirectoryAndName(const std::string& path, std::string& directory, std::string& name) {
  const std::string::size_type slash = path.rfind('\\');
  if (slash == std::string::npos) {
    directory.clear();
    name = path;
    return;
  }
  directory = path.substr(0, slash);
  name = path.substr(slash + 1);
}

std::string JoinDirectoryAndName(const std::string& directory, const std::string& name) {
  const bool root = (directory.size() == 2 && directory[1] == ':') ||
                    (directory.size() == 3 && directory[1] == ':' && directory[2] == '\\');
  if (root) return directory.substr(0, 2) + "\\" + name;
  if (directory.empty()) return name;
  return directory + "\\" + name;
}

bool ListedAsDirectory(bool openDialog, const std::string& name, unsigned long attributes) {
  constexpr unsigned long kDirectory = 0x10;
  if (name == ".") return false;
  // Open accepts any entry with the directory bit; Save As wants that bit alone, so a hidden
  // directory (0x12) is left out. The ".." entry stays as the way up.
  return openDialog ? (attributes & kDirectory) != 0 : attributes == kDirectory;
}

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::string ShortenDirectoryLine(const std::string& path, long room,
                                 const std::function<long(const std::string& text)>& width) {
  if (width(path) <= room) return path;
  const std::string dots = "...";
  const std::string::size_type slash = path.rfind('\\');
  const std::string tail = slash == std::string::npos ? std::string() : path.substr(slash);
  const std::string front = slash == std::string::npos ? path : path.substr(0, slash);
  // The drive ("C:") always stays in front of the dots.
  const std::size_t driveLength = front.size() >= 2 && front[1] == ':' ? 2 : 0;
  const std::string drive = front.substr(0, driveLength);
  // As much of the front as fits, cut from its end.
  for (std::size_t keep = front.size(); keep + 1 > driveLength; --keep) {
    const std::string line = front.substr(0, keep) + dots + tail;
    if (width(line) <= room) return line;
    if (keep == 0) break;
  }
  // Even the drive, the dots and the last directory are too wide: the last
  // directory loses leading characters until it fits with room for "...W".
  std::string rest = tail;
  while (!rest.empty() && width(drive + rest) + width(dots + "W") > room) rest.erase(0, 1);
  // If even this is too wide, rest has become empty and the drive and dots are returned regardless
  // of the room.
  return drive + dots + rest;
}

}  // namespace kelvor
