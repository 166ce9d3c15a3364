// File > Print Buffer > Print to Printer in the real program (--script), on
// the local test printer behind a private CUPS scheduler.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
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
  const std::string output = Run("cmd 4225\ncmd 4198\nwait 300\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  ASSERT_TRUE(printer_->WaitForJobs(1, 30000));
  const auto files = printer_->SpoolFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(files[0].find("aviodoc"), std::string::npos) << files[0];
  const std::string image = SectorZeroImage();
  EXPECT_EQ(image.size(), 32u * 78u);
  EXPECT_EQ(TestPrinter::Contents(files[0]), image);
  EXPECT_EQ(Field(DumpBlock(output, 0), "boxes").find(kRepeatNotice), std::string::npos);
}

TEST_F(PrintToPrinter, ASecondRequestWhileTheJobRunsGetsTheNoticeAndNoJob) {
  // The scheduler is stopped, so the first job stays in the spooler call
  // until it goes on, seconds later.
  printer_->PauseScheduler();
  std::thread resume([&] {
    std::this_thread::sleep_for(std::chrono::seconds(4));
    printer_->ResumeScheduler();
  });
  const std::string output = Run("cmd 4225\ncmd 4198\nwait 200\ncmd 4198\nwait 100\ndump\nwait 8000\ndump\nquit\n");
  resume.join();
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> during = DumpBlock(output, 0);
  const std::string boxes = Field(during, "boxes");
  EXPECT_NE(boxes.find(kRepeatNotice), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("KELVOR"), std::string::npos) << boxes;
  EXPECT_NE(Field(during, "status").find("Printing-On"), std::string::npos) << Field(during, "status");
  const std::vector<std::string> after = DumpBlock(output, 1);
  EXPECT_EQ(Field(after, "status"), "Sector:0000000000 Disk:0 Sector:01 Head:000 Cylinder:0000 Cursor at 000");
  EXPECT_EQ(Field(after, "boxes"), "");

  ASSERT_TRUE(printer_->WaitForJobs(1, 30000));
  // A second job would follow within moments; none does.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const auto files = printer_->SpoolFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(TestPrinter::Contents(files[0]), SectorZeroImage());
}

TEST_F(PrintToPrinter, AfterTheFirstJobAnotherPrintsAgain) {
  Run("cmd 4225\ncmd 4198\nwait 1500\ncmd 4198\nwait 300\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  ASSERT_TRUE(printer_->WaitForJobs(2, 30000));
  const auto files = printer_->SpoolFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(TestPrinter::Contents(files[0]), SectorZeroImage());
  EXPECT_EQ(TestPrinter::Contents(files[1]), SectorZeroImage());
}

TEST_F(PrintToPrinter, NothingShownNothingPrinted) {
  // Before a sector is shown, Print Buffer is disabled: the request gets the notice.
  const std::string output = Run("cmd 4198\ndump\nwait 500\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  EXPECT_NE(Field(DumpBlock(output, 0), "boxes").find(kRepeatNotice), std::string::npos);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_TRUE(printer_->SpoolFiles().empty());
}

}  // namespace

namespace {

using namespace harness;

TEST_F(PrintToPrinter, QuitDuringAJobEndsAfterTheJob) {
  // The print thread ends only after its job, which repaints the status bar on
  // the way: the shutdown serves that while it waits, and the job is printed.
  printer_->PauseScheduler();
  std::thread resume([&] {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    printer_->ResumeScheduler();
  });
  Run("cmd 4225\ncmd 4198\nwait 200\nquit\n");
  resume.join();
  EXPECT_EQ(exitCode_, 0);
  ASSERT_TRUE(printer_->WaitForJobs(1, 30000));
  const auto files = printer_->SpoolFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(TestPrinter::Contents(files[0]), SectorZeroImage());
}

}  // namespace
