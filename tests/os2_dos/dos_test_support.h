// A scratch directory mapped to drive T: for the DOSCALLS tests, made current.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "os2.h"
#include "os2/dos/drive_paths.h"
#include "os2/internal/layer_options.h"

namespace dos_test {

// mkdtemp replaces the six X characters inside base itself, so base holds the real path
// afterwards. The caller has to remove the directory.
inline std::string MakeScratchDirectory() {
  std::string base = std::filesystem::temp_directory_path().string() + "/kelvor-dos-XXXXXX";
  char* made = mkdtemp(base.data());
  EXPECT_NE(made, nullptr);
  return base;
}

inline void WriteHostFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScratchDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeScratchDirectory();
    // The map must be in place before the reset and before the drive is selected. Drives count
    // from A = 1, which makes T number 20.
    os2::config::CurrentOptions().pathDrives = {{'T', root}};
    os2::dos::ResetDrivePaths();
    ASSERT_EQ(DosSetDefaultDisk(20), NO_ERROR);
    ASSERT_EQ(DosSetCurrentDir("T:\\"), NO_ERROR);
  }
  void TearDown() override {
    // A test may have taken permissions away, so the owner gets them back before the removal. The
    // error_code overloads keep a failure here from throwing.
    std::error_code ignored;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root, ignored);
    // Keeps the next test from seeing a drive T: whose directory is gone.
    os2::config::CurrentOptions().pathDrives.clear();
    os2::dos::ResetDrivePaths();
  }
  std::string Host(const std::string& relative) const { return root + "/" + relative; }

  std::string root;
};

}  // namespace dos_test
