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
  // A parameterised test is named "Name/3": the folder takes "Name-3", so
  // that it is one folder, removed whole at the end.
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : test) {
    if (c == '/') c = '-';
  }
  const std::string folder = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-" +
                             std::to_string(getpid()) + "-" + test;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace harness
