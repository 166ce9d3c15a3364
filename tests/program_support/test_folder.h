// A folder of its own for each test: below $TMPDIR (or /tmp), named after
// the test area, the process and the running test, so that tests running in
// parallel never share files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace harness {

// Makes the running test's folder anew, empty, and returns its path.
inline std::string MakeTestFolder(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  const std::string folder = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-" +
                             std::to_string(getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace harness
