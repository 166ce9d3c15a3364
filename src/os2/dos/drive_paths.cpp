/*
 * Translates between OS/2 names and host paths through one process-wide table of 26 drives, each
 * with a host directory as its root and its own current directory. Functions that use the table do
 * so under its lock, after LoadLocked has filled it from the options, the media map and the host's
 * working directory. A name is cut into components, "." and ".." are applied to that list, and the
 * list is joined again as a UTF-8 host path and a CP850 OS/2 name. The lock is not recursive, so
 * the internal helpers that receive the state expect the caller to hold it.
 */
#include "os2/dos/drive_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "os2/dos/dos_seams.h"
#include "os2/internal/code_pages.h"
#include "os2/internal/layer_options.h"
#include "os2/media/media_seams.h"

namespace os2::dos {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Built by appending: GCC 12 warns falsely about "literal" + string.
std::string Concat(std::string_view first, std::string_view second) {
  std::string text;
  text.reserve(first.size() + second.size());
  text.append(first);
  text.append(second);
  return text;
}

std::vector<std::string> SplitComponents(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  // Empty parts are dropped, so leading, doubled and trailing separators vanish: "/a//b/" gives
  // {"a", "b"}. Whether the name was absolute is lost here and must be tested on the text itself.
  for (char c : text) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Applies "." and ".." to a list of components; ".." never climbs above the root.
void Append(std::vector<std::string>& components, const std::vector<std::string>& parts) {
  // Works on the text alone and asks the host nothing, so ".." after a symbolic link removes the
  // link's name. {"a", "b"} with {"..", "x"} becomes {"a", "x"}.
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(part);
  }
}

std::string Join(const std::vector<std::string>& parts, char separator, std::size_t from = 0) {
  std::string text;
  for (std::size_t index = from; index < parts.size(); ++index) {
    if (index > from) text += separator;
    text += parts[index];
  }
  return text;
}

std::string HostWorkingDirectory() {
  std::vector<char> buffer(PATH_MAX + 1);
  // A working directory that cannot be read, for example because it was deleted, counts as the
  // host root.
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  return buffer.data();
}

struct DriveState {
  bool mapped = false;
  // A drive of the media map without a medium (`drive A=` with no path): it
  // is there, and every file call on it answers "not ready".
  bool withoutMedium = false;
  // Empty when the drive stands for the host root, as C: does by default.
  std::vector<std::string> root;     // host components (UTF-8) of the drive's directory
  std::vector<std::string> current;  // current directory below the root (CP850)
};

// currentDrive becomes 0 when no drive can be chosen; DriveOf refuses that value, so relative
// names then fail with ERROR_INVALID_DRIVE.
struct PathState {
  std::mutex lock;
  bool loaded = false;
  std::array<DriveState, 26> drives;
  char currentDrive = 'C';
};

PathState& State() {
  static PathState state;
  return state;
}

// Accepts upper case letters only, so callers convert first. The pointer leads into the table and
// is good only while the lock is held.
DriveState* DriveOf(PathState& state, char drive) {
  if (drive < 'A' || drive > 'Z') return nullptr;
  DriveState& entry = state.drives[drive - 'A'];
  return entry.mapped ? &entry : nullptr;
}

// Whether the drive's files can be reached: its host directory is there.
bool DriveReady(const DriveState& drive);

// The root is already UTF-8 and goes in unchanged, while the components below it are converted
// from CP850. With root {"home", "u"} and component "a" the path is "/home/u/a"; with neither it
// is "/".
std::string HostPathOf(const DriveState& drive, const std::vector<std::string>& components) {
  std::string path;
  for (const std::string& part : drive.root) {
    path += '/';
    path += part;
  }
  for (const std::string& part : components) {
    path += '/';
    path += os2::text::Cp850ToUtf8(part);
  }
  return path.empty() ? "/" : path;
}

// The drive whose root is the longest leading part of the host components.
char DriveHolding(PathState& state, const std::vector<std::string>& host) {
  char best = 0;
  std::size_t bestLength = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const DriveState& drive = state.drives[letter - 'A'];
    if (!drive.mapped || drive.withoutMedium || drive.root.size() > host.size()) continue;
    bool prefix = std::equal(drive.root.begin(), drive.root.end(), host.begin());
    // The test for best == 0 lets an empty root win at all, since its length 0 is not greater than
    // the initial 0. With C: at "/" and D: at "/home/u", the path "/home/u/a" belongs to D:. Of
    // two drives with the same root the earlier letter wins.
    if (prefix && (best == 0 || drive.root.size() > bestLength)) {
      best = letter;
      bestLength = drive.root.size();
    }
  }
  return best;
}

std::vector<std::string> Cp850Components(const std::vector<std::string>& host, std::size_t from) {
  std::vector<std::string> parts;
  for (std::size_t index = from; index < host.size(); ++index)
    parts.push_back(os2::text::Utf8ToCp850(host[index]));
  return parts;
}

// Needs state.lock held and does nothing once the table is loaded. Order matters: the default C:
// comes first so that options can replace it, drives without a medium fill only letters still
// free, and the current drive is picked from the finished table.
void LoadLocked(PathState& state) {
  if (state.loaded) return;
  state.loaded = true;
  state.drives = {};
  std::string working = HostWorkingDirectory();
  state.drives['C' - 'A'].mapped = true;  // C: is the host root
  for (const auto& [letter, directory] : os2::config::CurrentOptions().pathDrives) {
    char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (drive < 'A' || drive > 'Z') continue;
    DriveState& entry = state.drives[drive - 'A'];
    // An empty directory takes the letter out of the table, even the default C:.
    if (directory.empty()) {
      entry = {};
      continue;
    }
    std::vector<std::string> root;
    // A relative directory starts from the working directory: "../x" seen from "/home/u" gives the
    // root {"home", "x"}.
    if (directory[0] != '/') Append(root, SplitComponents(working));
    Append(root, SplitComponents(directory));
    entry.mapped = true;
    entry.root = root;
  }
  // A drive without a medium is listed unless a host directory stands for it.
  const std::array<bool, 26> withoutMedium = media::DrivesWithoutMedium();
  for (int index = 0; index < 26; ++index) {
    DriveState& entry = state.drives[index];
    if (!withoutMedium[index] || entry.mapped) continue;
    entry.mapped = true;
    entry.withoutMedium = true;
  }
  std::vector<std::string> host;
  Append(host, SplitComponents(working));
  char holder = DriveHolding(state, host);
  // Start where the process was started: with D: at "/home/u" and the working directory
  // "/home/u/a", the current drive is D: and its current directory is "a".
  if (holder != 0) {
    state.currentDrive = holder;
    state.drives[holder - 'A'].current =
        Cp850Components(host, state.drives[holder - 'A'].root.size());
    return;
  }
  // No drive contains the working directory. Take the first drive from C: to Z: that has a host
  // directory, then A: or B: even without a medium.
  state.currentDrive = 0;
  for (char letter = 'C'; letter <= 'Z' && state.currentDrive == 0; ++letter)
    if (state.drives[letter - 'A'].mapped && !state.drives[letter - 'A'].withoutMedium) state.currentDrive = letter;
  for (char letter = 'A'; letter < 'C' && state.currentDrive == 0; ++letter)
    if (state.drives[letter - 'A'].mapped) state.currentDrive = letter;
}

bool DriveReady(const DriveState& drive) {
  if (drive.withoutMedium) return false;
  // The host is asked at each call, so a root directory that disappears later makes its drive not
  // ready without a reload.
  struct stat status {};
  std::string root = HostPathOf(drive, {});
  return stat(root.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

APIRET CheckCharacters(const std::string& text) {
  for (std::size_t index = 0; index < text.size(); ++index) {
    unsigned char c = static_cast<unsigned char>(text[index]);
    if (c < 0x20 || c == '<' || c == '>' || c == '|' || c == '"') return ERROR_INVALID_NAME;
    // A colon may stand only at index 1, behind a drive letter.
    if (c == ':' && index != 1) return ERROR_INVALID_NAME;
  }
  return NO_ERROR;
}

APIRET CheckLengths(const std::vector<std::string>& parts) {
  for (const std::string& part : parts)
    if (part.size() >= CCHMAXPATHCOMP) return ERROR_FILENAME_EXCED_RANGE;
  return NO_ERROR;
}

std::string FullNameLocked(PathState& state, const std::vector<std::string>& host) {
  char holder = DriveHolding(state, host);
  // Without a drive the name keeps slashes and its UTF-8 bytes; only the part below a drive's root
  // is converted to CP850.
  if (holder == 0) return Concat("/", Join(host, '/'));
  std::string name{holder, ':', '\\'};
  return Concat(name, Join(Cp850Components(host, state.drives[holder - 'A'].root.size()), '\\'));
}

}  // namespace

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

APIRET ResolveName(const char* name, ResolvedName& resolved) {
  if (name == nullptr || name[0] == '\0') return ERROR_FILE_NOT_FOUND;
  std::string text(name);
  if (APIRET rc = CheckCharacters(text)) return rc;
  PathState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  LoadLocked(state);
  resolved = {};
  // Only a leading slash marks a host path. A leading backslash means the root of the current
  // drive and is handled further down.
  if (text[0] == '/') {
    std::vector<std::string> host;
    Append(host, SplitComponents(text));
    if (APIRET rc = CheckLengths(host)) return rc;
    resolved.hostPath = Concat("/", Join(host, '/'));
    resolved.fullName = FullNameLocked(state, host);
    // Stays 0 when no drive holds the path, and components then stays empty. Empty components
    // therefore mean a drive's root only if drive is not 0.
    resolved.drive = DriveHolding(state, host);
    if (resolved.drive != 0)
      resolved.components = Cp850Components(host, state.drives[resolved.drive - 'A'].root.size());
    return NO_ERROR;
  }
  char letter = state.currentDrive;
  std::string rest = text;
  if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    rest = text.substr(2);
  }
  DriveState* drive = DriveOf(state, letter);
  if (drive == nullptr) return ERROR_INVALID_DRIVE;
  if (!DriveReady(*drive)) return ERROR_NOT_READY;
  std::vector<std::string> components;
  // Without a separator after the drive letter the name is relative to that drive's own current
  // directory. If that is "a\b" on D:, "D:..\x" becomes "D:\a\x", and "D:" alone names "D:\a\b".
  if (rest.empty() || !IsSeparator(rest[0])) components = drive->current;
  Append(components, SplitComponents(rest));
  if (APIRET rc = CheckLengths(components)) return rc;
  resolved.drive = letter;
  resolved.hostPath = HostPathOf(*drive, components);
  resolved.fullName = Concat(std::string{letter, ':', '\\'}, Join(components, '\\'));
  resolved.components = std::move(components);
  return NO_ERROR;
}

std::string FullNameOfHostPath(const std::string& hostPath) {
  PathState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  LoadLocked(state);
  std::vector<std::string> host;
  Append(host, SplitComponents(hostPath));
  return FullNameLocked(state, host);
}

ULONG LogicalDriveMap() {
  PathState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  LoadLocked(state);
  ULONG map = 0;
  // Drives without a medium count too. C: and D: alone give binary 1100, that is 12.
  for (int index = 0; index < 26; ++index)
    if (state.drives[index].mapped) map |= 1u << index;
  return map;
}

char CurrentDrive() {
  PathState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  LoadLocked(state);
  return state.currentDrive;
}

APIRET SelectDrive(char drive) {
  PathState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  LoadLocked(state);
  // The drive only has to be in the table; one that is not ready can still be selected.
  if (DriveOf(state, drive) == nullptr) return ERROR_INVALID_DRIVE;
  state.currentDrive = drive;
  return NO_ERROR;
}

APIRET CurrentDirectoryOf(char drive, std::string& directory) {
  PathState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  LoadLocked(state);
  DriveState* entry = DriveOf(state, drive);
  if (entry == nullptr) return ERROR_INVALID_DRIVE;
  if (!DriveReady(*entry)) return ERROR_NOT_READY;
  directory = Join(entry->current, '\\');
  return NO_ERROR;
}

// ResolveName takes and releases the lock itself, so the lock may be taken here only after it has
// returned. The drive is then looked up again, because the table can have been reloaded in
// between.
APIRET ChangeDirectory(const char* name) {
  ResolvedName resolved;
  if (APIRET rc = ResolveName(name, resolved)) return rc;
  if (HasWildcards(resolved.fullName)) return ERROR_PATH_NOT_FOUND;
  struct stat status {};
  if (stat(resolved.hostPath.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    return ERROR_PATH_NOT_FOUND;
  // Current directories are kept per drive, so a directory below no drive has no place to be
  // stored.
  if (resolved.drive == 0) return ERROR_PATH_NOT_FOUND;
  PathState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  DriveState* entry = DriveOf(state, resolved.drive);
  if (entry == nullptr) return ERROR_INVALID_DRIVE;
  entry->current = resolved.components;
  return NO_ERROR;
}

std::string Os2NameOfHostPath(const std::string& hostPath) { return FullNameOfHostPath(hostPath); }

bool HostPathOfOs2Name(const std::string& os2Name, std::string& hostPath) {
  ResolvedName resolved;
  if (ResolveName(os2Name.c_str(), resolved) != NO_ERROR) return false;
  hostPath = resolved.hostPath;
  return true;
}

void ResetDrivePaths() {
  PathState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // Clearing the flag and loading under one lock keeps other threads from seeing a half-built
  // table. All current directories set by ChangeDirectory are lost.
  state.loaded = false;
  LoadLocked(state);
}

}  // namespace os2::dos
