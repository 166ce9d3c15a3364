/*
 * Finds or builds the demonstration media and returns the statements that map them.
 * DemoMediaStatements looks for the completion mark in the cache directory; without it, it runs
 * the recipe found by FindMediaRecipe as a child process and waits for it. Later calls find the
 * mark and start nothing.
 */
#include "os2/media/demo_media.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace os2::media {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompletionMark = "media.layout";  // the recipe writes it last

// A relative or missing HOME is passed over for the password database, and /tmp is the last
// resort.
std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/tmp";
}

bool IsExecutable(const fs::path& path) {
  // Directories can pass the X_OK test too, hence the check for a regular file.
  std::error_code error;
  return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string DemoMediaDirectory() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  fs::path base = cache != nullptr && cache[0] == '/' ? fs::path(cache) : fs::path(HomeDirectory()) / ".cache";
  return (base / "kelvor" / "demo").string();
}

std::string FindMediaRecipe() {
  if (const char* recipe = std::getenv("KELVOR_MEDIA_RECIPE"); recipe != nullptr && recipe[0] != '\0') {
    // A recipe named by the variable is final: if it cannot be run, the installed places are not
    // tried.
    return IsExecutable(recipe) ? recipe : "";
  }
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return "";
  fs::path folder = program.parent_path();
  for (const fs::path& candidate :
       {folder / "kelvor-make-media", folder / ".." / "share" / "kelvor" / "make-media"}) {
    // Folds the "..": /usr/bin/../share/kelvor/make-media becomes /usr/share/kelvor/make-media.
    if (IsExecutable(candidate)) return candidate.lexically_normal().string();
  }
  return "";
}

std::vector<std::string> DemoMediaStatements(std::string& message) {
  fs::path directory = DemoMediaDirectory();
  std::error_code error;
  if (!fs::exists(directory / kCompletionMark, error)) {
    std::string recipe = FindMediaRecipe();
    if (recipe.empty()) {
      message = "the demonstration media cannot be built: the media recipe (kelvor-make-media) is missing";
      return {};
    }
    fs::create_directories(directory, error);
    std::string target = directory.string();
    char* arguments[] = {recipe.data(), target.data(), nullptr};
    pid_t child = 0;
    int status = 0;
    int spawned = posix_spawn(&child, recipe.c_str(), nullptr, nullptr, arguments, environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
      message = "the media recipe " + recipe + " did not start: " + std::strerror(spawned);
      return {};
    }
    // A signal can interrupt the wait; it is repeated so that `status` is filled in before it is
    // tested.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A clean exit is not enough: the mark must exist as well, or the next call would build again.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(directory / kCompletionMark, error)) {
      message = "the media recipe " + recipe + " failed to build the demonstration media in " + target;
      return {};
    }
  }
  return {"disk 0=" + (directory / "disk.img").string(),
          "drive A=" + (directory / "floppy-1440.img").string()};
}

}  // namespace os2::media
