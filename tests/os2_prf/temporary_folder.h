// A fresh folder under $TMPDIR (or /tmp) that is removed with its contents.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Makes a uniquely named folder when constructed and deletes its whole tree when destroyed, so it
// is not copyable. If mkdtemp fails, path() stays empty, which callers need to check, and the
// destructor then removes nothing.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                          "/kelvor-prf-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
