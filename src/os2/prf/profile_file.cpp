#include "os2/prf/profile_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <cstdlib>
#include <mutex>

#include "os2/internal/descriptor_io.h"
#include "os2/internal/file_descriptor.h"
#include "os2/internal/layer_options.h"
#include "os2/internal/make_folders.h"

namespace os2::prf {
namespace {

std::atomic<WriteFault> writeFault{WriteFault::None};
std::mutex changeMutex;  // one change at a time within the process

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  passwd entry{};
  passwd* result = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr) {
    return result->pw_dir;
  }
  return "/";
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A profile reached through a symbolic link is replaced where the link points.
std::string ResolvedTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  }
  return path;
}

// The text of the profile from the descriptor's position on; a read error
// ends it where it happened.
std::string TextOf(int fd) {
  std::string text;
  ReadAll(fd, text);
  return text;
}

// Opens the profile and takes its exclusive lock. A writer that got the lock on
// a file that has meanwhile been replaced tries again on the new one.
bool LockProfile(const std::string& target, FileDescriptor& locked) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    locked.Reset(open(target.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600));
    if (locked.get() < 0) return false;
    int status;
    do {
      status = flock(locked.get(), LOCK_EX);
    } while (status != 0 && errno == EINTR);
    if (status != 0) return false;
    struct stat held {}, current {};
    if (fstat(locked.get(), &held) == 0 && stat(target.c_str(), &current) == 0 &&
        held.st_dev == current.st_dev && held.st_ino == current.st_ino) {
      return true;
    }
  }
  return false;
}

// Temporaries left by a writer that died; none can be in use while we hold the lock.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return;
  while (dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
      unlinkat(dirfd(directory), name.c_str(), 0);
    }
  }
  closedir(directory);
}

bool ReplaceFile(const std::string& target, const std::string& text, mode_t mode) {
  const std::string folder = FolderOf(target);
  std::string temporary = folder + "/" + BaseNameOf(target) + ".tmp.XXXXXX";
  FileDescriptor out(mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) return false;
  bool written = fchmod(out.get(), mode) == 0 && WriteAll(out.get(), text.data(), text.size()) && fsync(out.get()) == 0;
  out.Reset();
  WriteFault fault = writeFault.load();
  if (written && fault == WriteFault::StopBeforeRename) return false;  // the temporary stays
  bool renamed = written && fault != WriteFault::RenameFails &&
                 rename(temporary.c_str(), target.c_str()) == 0;
  if (!renamed) {
    unlink(temporary.c_str());
    return false;
  }
  FileDescriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) fsync(directory.get());
  return true;
}

}  // namespace

std::string ProfilePath() {
  const std::string& chosen = os2::config::CurrentOptions().profilePath;
  if (!chosen.empty()) return chosen;
  std::string configHome;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    configHome = xdg;
  } else {
    configHome = HomeDirectory() + "/.config";
  }
  return configHome + "/kelvor/os2.ini";
}

namespace {

// The last profile read, parsed once: a query of an unchanged file (same
// inode, size, modification and change times) is answered without parsing
// it again. Any write, here or by another process, changes the change time
// or (by the rename) the inode.
struct ParsedProfile {
  std::mutex lock;
  bool valid = false;
  std::string path;
  struct stat identity {};
  ProfileDocument document;
};

ParsedProfile& LastParsed() {
  static ParsedProfile parsed;
  return parsed;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

ProfileDocument ReadProfile(const std::string& path) {
  FileDescriptor in(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));  // a named pipe never waits
  if (in.get() < 0) return {};
  struct stat info {};
  if (fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  ParsedProfile& parsed = LastParsed();
  std::lock_guard<std::mutex> guard(parsed.lock);
  if (parsed.valid && parsed.path == path && SameFile(parsed.identity, info)) return parsed.document;
  ProfileDocument document = ProfileDocument::Parse(TextOf(in.get()));
  struct stat after {};
  // A file that changed while it was read is not kept, nor one changed in the
  // last seconds: a second change within the file system's timestamp
  // granularity could leave size and times as they are.
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  parsed.valid = fstat(in.get(), &after) == 0 && SameFile(info, after) && after.st_ctim.tv_sec + 2 < now.tv_sec;
  parsed.path = path;
  parsed.identity = info;
  if (parsed.valid) parsed.document = document;
  return document;
}

bool ChangeProfile(const std::string& path, const std::function<bool(ProfileDocument&)>& change) {
  std::lock_guard<std::mutex> guard(changeMutex);
  MakeFolders(FolderOf(path));
  const std::string target = ResolvedTarget(path);
  FileDescriptor locked;
  if (!LockProfile(target, locked)) return false;
  struct stat info {};
  if (fstat(locked.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  RemoveStaleTemporaries(FolderOf(target), BaseNameOf(target) + ".tmp.");

  ProfileDocument document = ProfileDocument::Parse(TextOf(locked.get()));
  if (!change(document)) return false;
  return ReplaceFile(target, document.Format(), info.st_mode & 07777);
}

void SetWriteFaultForTesting(WriteFault fault) { writeFault.store(fault); }

}  // namespace os2::prf
