// KELVOR16, the 16-bit build from the same sources: its start-up, the RAM
// semaphore that holds the main window while the screen is copied, and a disk
// read, in the process and through its program run with --script.
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "program_support/script_run.h"
#include "print/shell_semaphores.h"
#include "view/status_bar.h"
#include "shell_window/main_window_harness.h"

#ifndef KELVOR16
#error "this area tests the 16-bit build"
#endif

namespace harness {
namespace {

using Kelvor16 = MainWindowTest;

std::vector<unsigned char> FixtureSector(unsigned long sector) {
  return ImageSector(FixturePath("disk.img"), sector);
}

TEST_F(Kelvor16, StartsWithTheSixteenBitVersionQueryAndTheDefaults) {
  Start();
  USHORT version = 0;
  ASSERT_EQ(DosGetVersion(&version), 0u);
  EXPECT_EQ(editor.osVersion, version);
  EXPECT_NE(editor.osVersion, 0u);
  char title[64] = {};
  WinQueryWindowText(editor.frameWindow, sizeof title, title);
  EXPECT_STREQ(title, "KELVOR - File System Editor");
  EXPECT_EQ(editor.mode, EditorMode::Idle);
  EXPECT_EQ(editor.activeBuffer, editor.firstBuffer);
  ASSERT_EQ(startUpBoxes_.size(), 1u) << "the first-start settings notice";
  EXPECT_EQ(startUpBoxes_[0].upper, textTable[88]);
  EXPECT_EQ(Record("OPTIONS"), "00 00 00 00 00 01 04 6D 00 00 00 00 00 00");
}

TEST_F(Kelvor16, ACommandWaitsAtTheRamSemaphoreUntilTheScreenIsCopied) {
  Start();
  std::atomic<bool> released{false};
  bool releasedWhenShown = false;
  os2::pm::SetDialogHandler([&](HWND dialog, ULONG templateId) {
    releasedWhenShown = released.load();
    OnDialog(dialog, templateId);
  });
  // The print thread's part: it holds the gate while it copies the screen.
  HoldBusyGate();
  std::thread printThread([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    released = true;
    ReleaseBusyGate();
  });
  Command(ID_BUTTON_CTRL_T);  // waits at the gate, then shows notice 3
  printThread.join();
  os2::pm::SetDialogHandler(OnDialog);
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].upper, textTable[6]);
  EXPECT_TRUE(releasedWhenShown) << "the command ran before the gate was released";
  // A released gate lets the next command through at once.
  Command(ID_BUTTON_CTRL_T);
  EXPECT_EQ(boxes().shown.size(), 2u);
}

TEST_F(Kelvor16, EditDiskZeroReadsSectorZero) {
  Start();
  Command(IDM_EDIT_DISK_0);
  EXPECT_EQ(editor.mode, EditorMode::Disk0);
  EXPECT_EQ(editor.blockShown, 1u);
  const std::vector<unsigned char> expected = FixtureSector(0);
  ASSERT_EQ(expected.size(), 512u);
  EXPECT_EQ(std::vector<unsigned char>(editor.activeBuffer->bytes, editor.activeBuffer->bytes + 512), expected);
  EXPECT_STREQ(ComposeStatusLine().text,
               "Sector:0000000000 Disk:0 Sector:01 Head:000 Cylinder:0000 Cursor at 000");
}

TEST_F(Kelvor16, TheProgramReadsADiskSectorThroughItsScript) {
  int exitCode = -1;
  const std::string output = RunProgramScript("kelvor16", folder_,
                                              "cmd 4225\n"
                                              "answer 4727 field 0 0x64 press ~Ok\n"
                                              "cmd 4286\n"
                                              "dump\n"
                                              "quit\n",
                                              "--disk " + Quoted("0=" + FixturePath("disk.img") + ",ro"), exitCode);
  EXPECT_EQ(exitCode, 0);
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "title"), "KELVOR physical disk");
  EXPECT_EQ(Field(block, "status"), "Sector:0000000100 Disk:0 Sector:38 Head:001 Cylinder:0000 Cursor at 000");
  const std::vector<unsigned char> sector = FixtureSector(100);
  for (int r = 0; r < 32; ++r) EXPECT_EQ(Field(block, DumpRowName(r)), ExpectedDumpRow(sector, r)) << r;
}

}  // namespace
}  // namespace harness
