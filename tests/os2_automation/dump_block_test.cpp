/*
 * Pins the text that FormatDump makes from a DumpState filled by hand, so no window or program is
 * needed. The block has a fixed order: marker, title, status, mode, cursor, 32 rows of 76 cells,
 * beeps, boxes. One test compares the whole block, and the others look for the parts they are
 * about, such as padding, cutting and code pages.
 */
#include <gtest/gtest.h>

#include <string>

#include "os2/automation/dump_block.h"

namespace {

using os2::automation::DumpState;
using os2::automation::FormatDump;

std::string Blanks(int count) { return std::string(count, ' '); }

TEST(DumpBlock, ExactTextOfTheBlock) {
  DumpState state;
  state.title = "KELVOR - Disk 0";
  state.status = "Cyl 0 Head 0 Sector 1";
  state.mode = 3;
  state.cursorRow = 5;
  state.cursorColumn = 12;
  state.rows.push_back("0000  EB 3C 90" + Blanks(60) + "\x01\xB0");  // 76 cells, two glyphs at the end
  state.rows.push_back("short");                                     // filled with blanks
  state.beeps = {{1000, 100}, {440, 25}};
  state.boxes = {{0, "Title", "Line one\nline \"two\""}, {4763, "Save?", ""}};

  std::string expected = "--- dump\n"
                         "title: KELVOR - Disk 0\n"
                         "status: Cyl 0 Head 0 Sector 1\n"
                         "mode: 3\n"
                         "cursor: 5 12\n"
                         "row 00: 0000  EB 3C 90" + Blanks(60) + "\u263A\u2591\n"
                         "row 01: short" + Blanks(71) + "\n";
  for (int row = 2; row < 32; ++row) {
    expected += "row " + std::string(row < 10 ? "0" : "") + std::to_string(row) + ": " + Blanks(76) + "\n";
  }
  // Box texts have their quotes and line breaks escaped, so a box with several lines stays on one
  // line of the dump.
  expected += "beeps: 1000/100 440/25\n"
              "boxes: 0 \"Title\" \"Line one\\nline \\\"two\\\"\"; 4763 \"Save?\" \"\";\n";
  EXPECT_EQ(FormatDump(state), expected);
}

TEST(DumpBlock, EmptyStateStillHasEveryLine) {
  std::string text = FormatDump(DumpState{});
  EXPECT_EQ(text.substr(0, 49), "--- dump\ntitle: \nstatus: \nmode: 0\ncursor: 0 0\nrow");
  EXPECT_NE(text.find("row 31: " + Blanks(76) + "\nbeeps:\nboxes:\n"), std::string::npos);
  // The marker, four heading lines, 32 rows and two lists make 39 lines, even for an empty state.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 4 + 32 + 2);
}

TEST(DumpBlock, CellsShowCp437GlyphsAndTextsCp850) {
  DumpState state;
  std::string cells;
  // Control codes in cells become glyphs, so 0A does not break the row. Padding counts cells and
  // not UTF-8 bytes: nine cells leave 67 blanks.
  for (int byte : {0x00, 0x07, 0x0A, 0x1B, 0x7F, 0x81, 0xC9, 0xDB, 0xFF}) cells += static_cast<char>(byte);
  state.rows.push_back(cells);
  // The literal is split because b and e are hex digits and would be read as part of the escape.
  state.title = "\x81" "ber";  // CP850 u-umlaut
  state.status = "a\\b";      // backslashes stay as they are
  std::string text = FormatDump(state);
  EXPECT_NE(text.find("row 00: \u0020\u2022\u25D9\u2190\u2302\u00FC\u2554\u2588\u00A0" + Blanks(67) + "\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("title: \u00FCber\n"), std::string::npos);
  EXPECT_NE(text.find("status: a\\b\n"), std::string::npos);
}

TEST(DumpBlock, RowsLongerThanTheScreenAreCut) {
  DumpState state;
  state.rows.assign(40, std::string(100, 'x'));
  std::string text = FormatDump(state);
  EXPECT_NE(text.find("row 31: " + std::string(76, 'x') + "\nbeeps:"), std::string::npos);
  EXPECT_EQ(text.find("row 32"), std::string::npos);
}

}  // namespace
