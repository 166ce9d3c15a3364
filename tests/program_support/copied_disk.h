// A test with a folder of its own holding a copy of the fixture disk, for the
// program to write on; the fixture stays as it was, to compare against.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace harness {

class CopiedDiskTest : public ::testing::Test {
 protected:
  // `prefix` names the test's folder (see MakeTestFolder).
  explicit CopiedDiskTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override { CopyDisk(); }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // Makes the folder anew, with a fresh copy of the fixture disk in it.
  void CopyDisk() {
    folder_ = MakeTestFolder(prefix_);
    fixture_ = Environment("KELVOR_FIXTURES") + "/disk.img";
    copy_ = folder_ + "/disk.img";
    int status = 0;
    Capture("cp --sparse=always " + Quoted(fixture_) + " " + Quoted(copy_), status);
    ASSERT_EQ(status, 0) << "cannot copy " << fixture_;
  }

  std::string folder_;
  std::string fixture_;
  std::string copy_;

 private:
  std::string prefix_;
};

}  // namespace harness
