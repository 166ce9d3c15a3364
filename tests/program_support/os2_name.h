// The name the program's OS/2 calls and dialogs take for a host path: the
// host's root is drive C:, and "\" separates the folders.
#pragma once

#include <string>

namespace harness {

inline std::string Os2Name(const std::string& hostPath) {
  std::string name = "C:" + hostPath;
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

}  // namespace harness
