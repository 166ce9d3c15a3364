// File > Print Buffer > Print to Printer in the real program (--script), on
// the local test printer behind a private CUPS scheduler.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"
#include "program_support/test_printer.h"

namespace {

using namespace harness;

constexpr char kRepeatNotice[] = "Print in Progress - Repeat Request";

class PrintToPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    printer_ = std::make_unique<TestPrinter>();
    if (printer_->missingProgram()) GTEST_SKIP() << printer_->problem() << "; scripts/setup installs it";
    ASSERT_TRUE(printer_->problem().empty()) << printer_->problem();
    folder_ = MakeTestFolder("kelvor-print");
    disk_ = Environment("KELVOR_FIXTURES") + "/disk.img";
  }
  void TearDown() override {
    printer_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  std::string Run(const std::string& script) {
    return RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + disk_ + ",ro"), exitCode_);
  }

  // The same, calling seen(output so far) whenever more output has come, while
  // the program runs: the test answers what the script has reached.
  std::string RunWatching(const std::string& script, const std::function<void(const std::string&)>& seen) {
    const std::string command = ScriptCommand("kelvor", folder_, script, "--disk " + Quoted("0=" + disk_ + ",ro"));
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      exitCode_ = -1;
      return "";
    }
    std::string output;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = read(fileno(pipe), chunk, sizeof chunk)) > 0) {
      output.append(chunk, static_cast<std::size_t>(got));
      seen(output);
    }
    const int raw = pclose(pipe);
    exitCode_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000;
    return output;
  }

  // The jobs the scheduler was given, done or not. Once the program has
  // ended, that is every job it printed.
  static int SchedulerJobs() {
    cupsSetServer(nullptr);  // the CUPS_SERVER of this test's scheduler
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
    if (http == nullptr) return -1;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return count;
  }

  // The screen of Edit > Disk > Disk 0 as the printer gets it.
  std::string SectorZeroImage() {
    const std::vector<unsigned char> sector = ImageSector(disk_, 0);
    std::string image;
    for (int row = 0; row < 32; ++row) image += ExpectedDumpRow(sector, row) + "\r\n";
    return image;
  }

  std::unique_ptr<TestPrinter> printer_;
  std::string folder_;
  std::string disk_;
  int exitCode_ = -1;
};

TEST_F(PrintToPrinter, TheJobHoldsTheThirtyTwoRowsOfTheScreen) {
  const std::string output = Run(
      "cmd 4225\ncmd 4198\n"
      "wait for jobs 1 within 60000\n"
      "wait for idle within 30000\n"
      "dump\nquit\n");
  EXPECT_EQ(exitCode_, 0) << RunErrors(folder_);
  ASSERT_TRUE(printer_->WaitForJobs(1, 30000));
  const auto files = printer_->SpoolFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(files[0].find("aviodoc"), std::string::npos) << files[0];
  const std::string image = SectorZeroImage();
  EXPECT_EQ(image.size(), 32u * 78u);
  EXPECT_EQ(TestPrinter::Contents(files[0]), image);
  EXPECT_EQ(Field(DumpBlock(output, 0), "boxes").find(kRepeatNotice), std::string::npos);
  EXPECT_EQ(SchedulerJobs(), 1);
}

TEST_F(PrintToPrinter, ASecondRequestWhileTheJobRunsGetsTheNoticeAndNoJob) {
  // The scheduler is stopped, so the first job stays in the spooler call
  // until the test lets it go on: once the script has dumped the screen
  // with the notice.
  printer_->PauseScheduler();
  bool resumed = false;
  const std::string output = RunWatching(
      "cmd 4225\ncmd 4198\n"
      "wait for status \"*Printing-On*\" within 30000\n"
      "cmd 4198\n"
      "wait for dialog 4756 within 30000\n"
      "dump\n"
      "wait for jobs 1 within 60000\n"
      "wait for idle within 30000\n"
      "dump\nquit\n",
      [&](const std::string& sofar) {
        if (!resumed && sofar.find("\nboxes:") != std::string::npos) {
          printer_->ResumeScheduler();
          resumed = true;
        }
      });
  if (!resumed) printer_->ResumeScheduler();
  EXPECT_EQ(exitCode_, 0) << RunErrors(folder_);
  const std::vector<std::string> during = DumpBlock(output, 0);
  const std::string boxes = Field(during, "boxes");
  EXPECT_NE(boxes.find(kRepeatNotice), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("KELVOR"), std::string::npos) << boxes;
  EXPECT_NE(Field(during, "status").find("Printing-On"), std::string::npos) << Field(during, "status");
  const std::vector<std::string> after = DumpBlock(output, 1);
  EXPECT_EQ(Field(after, "status"), "Sector:0000000000 Disk:0 Sector:01 Head:000 Cylinder:0000 Cursor at 000");
  EXPECT_EQ(Field(after, "boxes"), "");

  // The program has ended: the scheduler holds every job it will get from it.
  EXPECT_EQ(SchedulerJobs(), 1);
  ASSERT_TRUE(printer_->WaitForJobs(1, 30000));
  const auto files = printer_->SpoolFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(TestPrinter::Contents(files[0]), SectorZeroImage());
}

TEST_F(PrintToPrinter, AfterTheFirstJobAnotherPrintsAgain) {
  Run("cmd 4225\ncmd 4198\n"
      "wait for jobs 1 within 60000\n"
      "wait for idle within 30000\n"
      "cmd 4198\n"
      "wait for jobs 2 within 60000\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0) << RunErrors(folder_);
  EXPECT_EQ(SchedulerJobs(), 2);
  ASSERT_TRUE(printer_->WaitForJobs(2, 30000));
  const auto files = printer_->SpoolFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(TestPrinter::Contents(files[0]), SectorZeroImage());
  EXPECT_EQ(TestPrinter::Contents(files[1]), SectorZeroImage());
}

TEST_F(PrintToPrinter, NothingShownNothingPrinted) {
  // Before a sector is shown, Print Buffer is disabled: the request gets the notice.
  const std::string output = Run("cmd 4198\nwait for dialog 4756 within 30000\ndump\nwait for idle within 30000\nquit\n");
  EXPECT_EQ(exitCode_, 0) << RunErrors(folder_);
  EXPECT_NE(Field(DumpBlock(output, 0), "boxes").find(kRepeatNotice), std::string::npos);
  // The program has ended and gave the scheduler no job.
  EXPECT_EQ(SchedulerJobs(), 0);
  EXPECT_TRUE(printer_->SpoolFiles().empty());
}

}  // namespace

namespace {

using namespace harness;

TEST_F(PrintToPrinter, QuitDuringAJobEndsAfterTheJob) {
  // The print thread ends only after its job, which repaints the status bar on
  // the way: the shutdown serves that while it waits, and the job is printed.
  // The scheduler, stopped, lets the job go on once the script is at its quit.
  printer_->PauseScheduler();
  bool resumed = false;
  RunWatching("cmd 4225\ncmd 4198\nwait for status \"*Printing-On*\" within 30000\ndump\nquit\n", [&](const std::string& sofar) {
    if (!resumed && sofar.find("\nboxes:") != std::string::npos) {
      printer_->ResumeScheduler();
      resumed = true;
    }
  });
  if (!resumed) printer_->ResumeScheduler();
  EXPECT_EQ(exitCode_, 0) << RunErrors(folder_);
  EXPECT_EQ(SchedulerJobs(), 1);
  ASSERT_TRUE(printer_->WaitForJobs(1, 30000));
  const auto files = printer_->SpoolFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(TestPrinter::Contents(files[0]), SectorZeroImage());
}

}  // namespace
