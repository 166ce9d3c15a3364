// The real kelvor on a copy of the fixture disk with a journal of its own
// (XDG_STATE_HOME in the test's folder): script runs that write sectors,
// `kelvor --journal` and `kelvor --undo`, and what they leave.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "program_support/copied_disk.h"
#include "program_support/script_run.h"

namespace journal_program {

// Disk 0, three sectors on, a digit typed, File > Write back sector, both
// questions answered Yes; then `then`.
inline std::string WriteSector3(const std::string& then = "quit\n") {
  return "wait 100\n"
         "cmd 4225\n"
         "key PageDown\n"
         "key PageDown\n"
         "key PageDown\n"
         "click 1 3\n"
         "type 4A\n"
         "answer 4763 press ~Yes\n"
         "answer 4763 press ~Yes\n"
         "cmd 4409\n" +
         then;
}

// Disk 0, sector 0, a byte typed and written back.
inline std::string WriteSector0() {
  return "wait 100\ncmd 4225\nclick 0 0\ntype 77\nanswer 4763 press ~Yes\nanswer 4763 press ~Yes\ncmd 4409\nquit\n";
}

// The number of the newest record of a --journal listing.
inline std::string NewestRecord(const std::string& listing) {
  std::istringstream lines(listing);
  std::string header, first, number;
  std::getline(lines, header);
  std::getline(lines, first);
  std::istringstream(first) >> number;
  return number;
}

class JournalProgram : public harness::CopiedDiskTest {
 protected:
  using CopiedDiskTest::CopiedDiskTest;

  void SetUp() override {
    CopiedDiskTest::SetUp();
    environment_ = "env XDG_STATE_HOME=" + harness::Quoted(folder_ + "/state") + " ";
  }

  std::string Binary() const { return harness::Quoted(harness::Environment("KELVOR_BINARY_DIR") + "/kelvor"); }
  // kelvor with `arguments`, run in `folder`; its error output in stderr.txt.
  std::string Kelvor(const std::string& arguments, int& status, const std::string& folder = "/") {
    return harness::Capture("cd " + harness::Quoted(folder) + " && " + environment_ + Binary() + " " + arguments +
                                " </dev/null 2>" + harness::Quoted(folder_ + "/stderr.txt"),
                            status);
  }
  // The command line of a script run on disk 0 (named `disk`, the copy
  // unless given) with the `extra` options; its error output in stderr.txt.
  std::string ScriptCommand(const std::string& script, const std::string& extra = "",
                            const std::string& disk = "") const {
    return environment_ + harness::ScriptCommand("kelvor", folder_, script,
                                                 "--disk " + harness::Quoted("0=" + (disk.empty() ? copy_ : disk)) +
                                                     " " + extra);
  }
  // That script run from `folder`.
  std::string Script(const std::string& script, int& status, const std::string& extra = "",
                     const std::string& disk = "", const std::string& folder = "/") {
    return harness::Capture("cd " + harness::Quoted(folder) + " && " + ScriptCommand(script, extra, disk) +
                                " </dev/null",
                            status);
  }
  bool Same(const std::string& a, const std::string& b) {
    int status = 0;
    harness::Capture("cmp -s " + harness::Quoted(a) + " " + harness::Quoted(b), status);
    return status == 0;
  }
  bool SameAsFixture() { return Same(fixture_, copy_); }
  std::string Errors() const { return harness::RunErrors(folder_); }
  std::string Journal() const { return folder_ + "/state/kelvor/journal"; }

  std::string environment_;
};

}  // namespace journal_program
