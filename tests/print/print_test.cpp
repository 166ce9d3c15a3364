// The screen image, the printer target of the spooler's keys, and whole
// jobs of PrintScreenImage on a local test printer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/text_window.h"
#include "print/printer_target.h"
#include "print/printing.h"
#include "print/screen_image.h"
#include "program_support/program_harness.h"
#include "program_support/test_printer.h"
#include "print/shell_semaphores.h"
#include "view/sector_display.h"

namespace {

using namespace kelvor;
using harness::ProgramWindow;

// Checks the way from the screen buffer to a spooled job in growing steps. The first tests give
// the row count, the image copy and the printer definition parser fixed data. ScreenPrint then
// fills the real presentation space, and its Image() builds the expected bytes with the same row
// count and copy. PrintedJob adds a test printer, prints on a separate thread and compares the
// spooled file with those bytes.
TEST(PrintedRows, UsedRowsAtLeastOneAndNeverBeyondTheBuffer) {
  struct Case {
    USHORT used;
    std::size_t bufferLength;
    USHORT columns;
    USHORT rows;
  };
  // A cell takes four bytes, so 32 * 76 * 4 bytes hold 32 rows, while 76 * 4 - 1 = 303 bytes fall
  // one short of a single row.
  const Case cases[] = {
      {0, 32 * 76 * 4, 76, 1},    // a blank screen still prints one row
      {1, 32 * 76 * 4, 76, 1},    //
      {17, 32 * 76 * 4, 76, 17},  //
      {32, 32 * 76 * 4, 76, 32},  // the whole space
      {40, 32 * 76 * 4, 76, 32},  // never more than the buffer holds
      {5, 76 * 4 - 1, 76, 0},     // not even one row held
      {5, 32 * 76 * 4, 0, 0},     // no columns
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintedRows(c.used, c.bufferLength, c.columns), c.rows) << c.used << " " << c.bufferLength;
  }
  // Each row is its columns plus CR and LF: 32 * (76 + 2) = 2496.
  EXPECT_EQ(ScreenImageLength(32, 76), 2496u);
  EXPECT_EQ(ScreenImageLength(1, 76), 78u);
}

TEST(ScreenImage, CharacterBytesOfEachCellAndALineEndPerRow) {
  std::vector<unsigned char> cells;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Only the first byte of a cell is its character; 0x1F, 0x55 and 0xAA must not turn up in
      // the image. The second row is all blanks and must still be copied in full.
      cells.insert(cells.end(), {static_cast<unsigned char>(row == 0 ? 0xB0 + column : ' '), 0x1F, 0x55, 0xAA});
    }
  }
  unsigned char image[2 * 5] = {};
  CopyScreenImage(cells.data(), 2, 3, image);
  const unsigned char expected[] = {0xB0, 0xB1, 0xB2, '\r', '\n', ' ', ' ', ' ', '\r', '\n'};
  EXPECT_EQ(std::memcmp(image, expected, sizeof expected), 0);
}

TEST(PrinterTarget, NameAndDefinitionFromTheSpoolerKeys) {
  // PRINTER1 stored with its trailing ";" and its terminating NUL (length 10).
  EXPECT_EQ(DefaultPrinterName("PRINTER1;", 10), "PRINTER1");
  EXPECT_EQ(DefaultPrinterName("", 0), "");
  EXPECT_EQ(DefaultPrinterName(";", 2), "");
  EXPECT_EQ(DefaultPrinterName(nullptr, 5), "");

  struct Case {
    const char* definition;
    bool changed;
    const char* queue;
    const char* driver;
  };
  const Case cases[] = {
      {"LPT1;IBMNULL.Generic;PRINTER1,Q2;", true, "PRINTER1", "IBMNULL"},
      {"ipp://localhost/printers/kvr;CUPS.Local Raw Printer;kvr;", true, "kvr", "CUPS"},
      // The system's own queues keep their whole names; the others are cut.
      {"ipp://localhost/printers/H.Q;CUPS.Local Raw Printer;H.Q;", true, "H.Q", "CUPS"},
      {"ipp://localhost/printers/a,b.c;CUPS.a,b.c;a,b.c;", true, "a,b.c", "CUPS"},
      {"LPT1;IBM4019;QUEUE.X", true, "QUEUE", "IBM4019"},
      {"LPT1;CUPSX.Model;H.Q", true, "H", "CUPSX"},
      {"x;CUPS.Model;;", false, "LPT1Q", "IBM4201"},
      {"LPT1;IBMNULL.Generic", false, "LPT1Q", "IBM4201"},  // fewer than three fields
      {"LPT1", false, "LPT1Q", "IBM4201"},
      {"LPT1;IBMNULL;", false, "LPT1Q", "IBM4201"},  // no queue named
      {"", false, "LPT1Q", "IBM4201"},
  };
  for (const Case& c : cases) {
    PrinterTarget target;
    EXPECT_EQ(ApplyPrinterDefinition(c.definition, static_cast<ULONG>(std::strlen(c.definition) + 1), target),
              c.changed)
        << c.definition;
    EXPECT_EQ(target.queue, c.queue) << c.definition;
    EXPECT_EQ(target.driver, c.driver) << c.definition;
  }
  // Names once found stay when a later definition is of no use.
  PrinterTarget target;
  const char found[] = "LPT1;IBMNULL.Generic;PRINTER1,Q2;";
  ASSERT_TRUE(ApplyPrinterDefinition(found, sizeof found, target));
  EXPECT_FALSE(ApplyPrinterDefinition("LPT2", 5, target));
  EXPECT_EQ(target.queue, "PRINTER1");
  EXPECT_EQ(target.driver, "IBMNULL");
}

class ScreenPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::ResetEditor();
    CreateShellSemaphores();
  }
  void TearDown() override { CloseShellSemaphores(); }

  // A full-sector dump of a 512-byte sector of every byte value.
  void RenderFullSector() {
    editor.mode = EditorMode::Disk0;
    // 7 is odd, so i * 7 + 3 modulo 256 takes every byte value once in 256 steps, and twice in the
    // sector.
    for (unsigned i = 0; i < 512; ++i) editor.activeBuffer->bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    RenderSector('V');
  }

  std::string Image() {
    const USHORT rows = PrintedRows(CountUsedRows(), editor.screenBufferLength, editor.psColumns);
    // CopyScreenImage writes straight into the string, so it must have its full length beforehand.
    std::string image(ScreenImageLength(rows, editor.psColumns), '\0');
    CopyScreenImage(editor.screenBuffer, rows, editor.psColumns, reinterpret_cast<unsigned char*>(image.data()));
    return image;
  }
};

TEST_F(ScreenPrint, AFullSectorPrintsThirtyTwoLinesOfSeventySixCharacters) {
  RenderFullSector();
  const std::string image = Image();
  ASSERT_EQ(image.size(), 32u * 78u);
  for (USHORT row = 0; row < 32; ++row) {
    const std::string line = image.substr(row * 78u, 78);
    std::string shown = harness::ScreenRow(row);
    // Fatal, because the resize below would cut a longer row and hide the difference.
    ASSERT_LE(shown.size(), 76u);
    EXPECT_EQ(shown.size(), 69u) << "the dump line is 69 characters";
    shown.resize(76, ' ');  // padded with the blanks of the presentation space
    EXPECT_EQ(line.substr(0, 76), shown) << row;
    EXPECT_EQ(line.substr(76), "\r\n") << row;
  }
}

TEST_F(ScreenPrint, OnlyRowsUpToTheLastNonBlankOneArePrinted) {
  // Row 4, column 75, both from zero: the last cell of the fifth row. The four blank rows above it
  // are printed too, which makes five lines.
  VioWrtCharStr("x", 1, 4, 75, ProgramWindow::space);
  const std::string image = Image();
  ASSERT_EQ(image.size(), 5u * 78u);
  EXPECT_EQ(image.substr(4 * 78, 78), std::string(75, ' ') + "x\r\n");
}

// The job, as the print thread makes it: on a fresh thread, because libcups
// keeps the server and HOME per thread.
void PrintOnFreshThread() {
  std::thread([] { PrintScreenImage(ProgramWindow::hab); }).join();
}

class PrintedJob : public ScreenPrint {
 protected:
  void SetUp() override {
    // The base goes first, so the editor and semaphores are ready before the printer. A skip
    // leaves only this function and the test body out; TearDown still runs.
    ScreenPrint::SetUp();
    printer_ = std::make_unique<harness::TestPrinter>();
    if (printer_->missingProgram()) GTEST_SKIP() << printer_->problem() << "; scripts/setup installs it";
    ASSERT_TRUE(printer_->problem().empty()) << printer_->problem();
  }
  void TearDown() override {
    printer_.reset();
    ScreenPrint::TearDown();
  }
  std::unique_ptr<harness::TestPrinter> printer_;
};

TEST_F(PrintedJob, TheSpooledFileHoldsExactlyTheScreenImage) {
  RenderFullSector();
  // Taken before printing, so it shows the screen as the job finds it.
  const std::string image = Image();
  PrintOnFreshThread();
  ASSERT_TRUE(printer_->WaitForJobs(1, 30000));
  const auto files = printer_->SpoolFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(files[0].find("aviodoc"), std::string::npos) << files[0];
  EXPECT_EQ(harness::TestPrinter::Contents(files[0]), image);
  // The fixed size matters because Image() shares its code with the test's subject: two equally
  // short images would otherwise pass.
  EXPECT_EQ(image.size(), 2496u);
}

TEST_F(PrintedJob, ABlankScreenPrintsOneRowOfBlanks) {
  PrintOnFreshThread();
  ASSERT_TRUE(printer_->WaitForJobs(1, 30000));
  const auto files = printer_->SpoolFiles();
  ASSERT_EQ(files.size(), 1u);
  // The expected line is spelled out here, not taken from Image(), so it checks the one-row
  // minimum for a blank screen on its own.
  EXPECT_EQ(harness::TestPrinter::Contents(files[0]), std::string(76, ' ') + "\r\n");
}

}  // namespace
