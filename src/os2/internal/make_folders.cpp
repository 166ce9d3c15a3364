/*
 * Makes missing folders from the top down: MakeFolders calls itself for the parent until it meets
 * one that exists.
 */
#include "os2/internal/make_folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace os2 {

bool MakeFolders(const std::string& folder) {
  if (folder.empty() || folder == "/" || folder == ".") return true;
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
  // EEXIST also covers "a/b/", where the recursion has just made "a/b".
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace os2
