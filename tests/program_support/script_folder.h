// A test with a folder of its own, in which the real kelvor runs scripts on
// media the test makes there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace harness {

class ScriptFolderTest : public ::testing::Test {
 protected:
  // `prefix` names the test's folder (see MakeTestFolder).
  explicit ScriptFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override { folder_ = MakeTestFolder(prefix_); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A blank (sparse) disk image of `sectors` sectors in the test's folder.
  std::string BlankImage(unsigned long sectors) {
    const std::string path = folder_ + "/blank.img";
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(sectors) * 512);
    return path;
  }

  // The script's output; the program's exit code goes to exitCode_.
  std::string Run(const std::string& script, const std::string& media) {
    return RunKelvorScript(folder_, script, media, exitCode_);
  }

  std::string folder_;
  int exitCode_ = -1;

 private:
  std::string prefix_;
};

}  // namespace harness
