// The "Set Colors" dialog: in this process against the editor's state and
// screen, and through --script runs of the real program for what a user sees
// across a restart.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "os2/internal/layer_options.h"
#include "program_support/program_harness.h"
#include "program_support/script_run.h"
#include "program_support/test_folder.h"
#include "view/display_options.h"

namespace {

using namespace harness;

// Each test queues its dialog answers with dialogs().Expect first and then calls ChooseColours,
// which runs the answer while the dialog is open. The fixture resets both the editor and the
// dialog's own memory, because a click can outlive the dialog it was made in.
class SetColors : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEditor();
    kelvor::ForgetColourDialog();
    folder_ = MakeTestFolder("kelvor-colours");
    // The profile goes into this test's own folder, so a colour saved by one test can't become the
    // starting colour of the next.
    os2::config::CurrentOptions().profilePath = folder_ + "/os2.ini";
    // Some characters and attributes on the screen, to see what changes.
    for (unsigned at = 0; at + 3 < editor.screenBufferLength; at += 4) {
      // A cell takes four bytes, with the character at offset 0 and the colour at offset 1; the
      // other two are left alone. The bound at + 3 admits whole cells only. Letters repeat every
      // 26 cells, so cell 27 holds 'B'.
      editor.screenBuffer[at] = static_cast<unsigned char>('A' + (at / 4) % 26);
      // Cells 0, 3, 6 and so on get 0x70 and the rest 0x1F, so a recolouring that touched only
      // cells in the current colour would be noticed.
      editor.screenBuffer[at + 1] = (at / 4) % 3 == 0 ? 0x70 : 0x1F;  // a few highlighted cells
    }
  }
  void TearDown() override {
    // The path is cleared before the folder goes, so the options don't keep pointing at a deleted
    // place.
    os2::config::CurrentOptions().profilePath.clear();
    std::filesystem::remove_all(folder_);
  }
  static void Click(HWND dialog, USHORT id) { WinSendDlgItemMsg(dialog, id, BM_CLICK, MPFROMSHORT(TRUE), MPVOID); }
  static bool Checked(HWND dialog, USHORT id) {
    return LONGFROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
  }
  // Every cell's colour byte is the attribute; the characters stayed.
  void ExpectEveryCell(unsigned char attribute) {
    // ASSERT leaves only this helper, at the first wrong cell; the calling test carries on after
    // it.
    for (unsigned at = 0; at + 3 < editor.screenBufferLength; at += 4) {
      ASSERT_EQ(editor.screenBuffer[at + 1], attribute) << "cell " << at / 4;
      ASSERT_EQ(editor.screenBuffer[at], static_cast<unsigned char>('A' + (at / 4) % 26)) << "cell " << at / 4;
    }
  }
  std::string folder_;
};

TEST_F(SetColors, AFreshStartIsWhiteOnBlueAndRedOnBlackColoursEveryCell) {
  EXPECT_EQ(editor.textAttribute, 0x1F);
  bool whiteOnBlue = false;
  dialogs().Expect(IDD_SET_COLORS, [&](HWND dialog) {
    // Read before the clicks below, which change the checked buttons.
    whiteOnBlue = Checked(dialog, ID_FOREGROUND_WHITE) && Checked(dialog, ID_BACKGROUND_BLUE);
    Click(dialog, ID_FOREGROUND_RED);
    Click(dialog, ID_BACKGROUND_BLACK);
    PressButton(dialog, ID_COLOR_OK);
  });
  kelvor::ChooseColours();
  EXPECT_TRUE(whiteOnBlue);
  // The background is the high four bits and the foreground the low four: black 0 and red 4 give
  // 0x04, as blue 1 and white F gave 0x1F.
  EXPECT_EQ(editor.textAttribute, 0x04);
  EXPECT_EQ(editor.foregroundIndex, kelvor::Red);
  EXPECT_EQ(editor.backgroundIndex, kelvor::Black);
  ExpectEveryCell(0x04);
}

// The foreground starts as white, so clicking a white background alone makes the two equal. The
// question comes after OK, and its answer decides whether 0xFF is taken.
TEST_F(SetColors, EqualColoursAreAskedAbout) {
  struct Case {
    const char* name;
    bool yes;
    unsigned char attribute;
  } cases[] = {{"No leaves the colours", false, 0x1F}, {"Yes takes them", true, 0xFF}};
  for (const Case& c : cases) {
    // SetUp ran once for both cases, so the second needs its own reset to start from white on blue
    // again. The letters aren't filled in again, but only the first case compares the screen.
    ResetEditor();
    kelvor::ForgetColourDialog();
    dialogs().Expect(IDD_SET_COLORS, [](HWND dialog) {
      Click(dialog, ID_BACKGROUND_WHITE);
      PressButton(dialog, ID_COLOR_OK);
    });
    dialogs().Expect(IDD_QUESTION_BOX, [&](HWND box) { PressButton(box, c.yes ? ID_BOX_YES : ID_BOX_NO); });
    std::vector<unsigned char> before(editor.screenBuffer, editor.screenBuffer + editor.screenBufferLength);
    kelvor::ChooseColours();
    // The whole list is compared, so a missing box, an extra one or another order fails. It has to
    // start empty again on each pass.
    EXPECT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_SET_COLORS, IDD_QUESTION_BOX})) << c.name;
    EXPECT_EQ(editor.textAttribute, c.attribute) << c.name;
    if (!c.yes) {
      EXPECT_EQ(std::vector<unsigned char>(editor.screenBuffer, editor.screenBuffer + editor.screenBufferLength),
                before)
          << c.name;
    }
  }
}

// The colour index and the attribute part ways here: a click moves the index at once, while the
// attribute and the screen wait for OK.
TEST_F(SetColors, CancelKeepsTheColoursButTheNextOpeningShowsTheClick) {
  dialogs().Expect(IDD_SET_COLORS, [](HWND dialog) {
    Click(dialog, ID_FOREGROUND_GREEN);
    PressButton(dialog, ID_COLOR_CANCEL);
  });
  std::vector<unsigned char> before(editor.screenBuffer, editor.screenBuffer + editor.screenBufferLength);
  kelvor::ChooseColours();
  EXPECT_EQ(editor.textAttribute, 0x1F);
  EXPECT_EQ(std::vector<unsigned char>(editor.screenBuffer, editor.screenBuffer + editor.screenBufferLength), before);
  EXPECT_EQ(editor.foregroundIndex, kelvor::Green);  // the index follows the click at once
  // Both start as the opposite of what is expected, so the checks fail if the dialog never opens.
  bool green = false, white = true;
  dialogs().Expect(IDD_SET_COLORS, [&](HWND dialog) {
    green = Checked(dialog, ID_FOREGROUND_GREEN);
    white = Checked(dialog, ID_FOREGROUND_WHITE);
    PressEscape(dialog);
  });
  kelvor::ChooseColours();
  EXPECT_TRUE(green);
  EXPECT_FALSE(white);
  EXPECT_EQ(editor.textAttribute, 0x1F);
}

TEST(SetColorsScript, AColourChangeIsKeptInTheProfileAcrossARestart) {
  const std::string folder = MakeTestFolder("kelvor-colour-restart");
  int exitCode = -1;
  // A disk to open, so that no start-up notice says there is nothing to open.
  const std::string disk = "--disk " + Quoted("0=" + Environment("KELVOR_FIXTURES") + "/disk.img,ro");
  // The answer is given before cmd 4199 because it has to be waiting when that command opens the
  // dialog. Both runs use the same folder, which is how the second finds the first one's profile.
  RunKelvorScript(folder, "wait 50\nanswer 4297 check 4308 check 4312 press OK\ncmd 4199\nquit\n", disk, exitCode);
  EXPECT_EQ(exitCode, 0);
  const std::string again =
      RunKelvorScript(folder, "wait 50\nanswer \"Set Colors\" show press Cancel\ncmd 4199\nquit\n", disk, exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(again.find("4308 radio \"Red\" checked\n"), std::string::npos) << again;
  EXPECT_NE(again.find("4312 radio \"Green\" checked\n"), std::string::npos) << again;
  // The line break right after the label matters: a checked button has " checked" there, so this
  // matches only an unchecked one.
  EXPECT_NE(again.find("4304 radio \"White\"\n"), std::string::npos) << again;
  EXPECT_NE(again.find("4311 radio \"Blue\"\n"), std::string::npos) << again;
  EXPECT_EQ(again.find("unanswered 0"), std::string::npos) << again;  // no first-start notice: the profile was kept
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

using namespace harness;

class AvailableFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEditor();
    kelvor::ForgetFontDialog();
    folder_ = MakeTestFolder("kelvor-fonts");
    os2::config::CurrentOptions().profilePath = folder_ + "/os2.ini";
  }
  void TearDown() override {
    os2::config::CurrentOptions().profilePath.clear();
    std::filesystem::remove_all(folder_);
  }
  static SHORT Selected(HWND dialog) {
    // The list box returns the zero-based index of the selected line, or LIT_NONE (-1) when there
    // is none.
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, ID_FONT_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
  }
  static std::vector<std::string> Lines(HWND dialog) {
    std::vector<std::string> lines;
    const LONG count = LONGFROMMR(WinSendDlgItemMsg(dialog, ID_FONT_LIST, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG index = 0; index < count; ++index) {
      // The size passed below counts the terminating zero, so up to 63 characters of a line fit.
      char text[64] = {};
      WinSendDlgItemMsg(dialog, ID_FONT_LIST, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
      lines.emplace_back(text);
    }
    return lines;
  }
  std::string folder_;
};

TEST_F(AvailableFonts, TheListHoldsTheVioCellSizesAndAChoiceSetsTheCellSize) {
  std::vector<std::string> lines;
  // -2 is neither an index nor LIT_NONE, so an answer that never ran can't pass for a list without
  // a selection.
  SHORT firstSelection = -2;
  dialogs().Expect(IDD_AVAILABLE_FONTS, [&](HWND dialog) {
    lines = Lines(dialog);
    firstSelection = Selected(dialog);
    // Index 4 is the fifth line, 10 X 18, which is where the cell size checked below comes from.
    WinSendDlgItemMsg(dialog, ID_FONT_LIST, LM_SELECTITEM, MPFROMSHORT(4), MPFROMSHORT(TRUE));
    PressButton(dialog, ID_FONT_SELECT);
  });
  kelvor::ChooseFont();
  // The layer offers the cell sizes of its PC bitmap faces.
  ASSERT_EQ(lines.size(), 10u);
  // The count above is an ASSERT because front() and lines[4] must not be reached with a shorter
  // list.
  EXPECT_EQ(lines.front(), "System VIO - 6 X 12");
  EXPECT_EQ(lines[4], "System VIO - 10 X 18");
  EXPECT_EQ(lines.back(), "System VIO - 16 X 32");
  EXPECT_EQ(firstSelection, 1);  // the font in use: 8 x 8 cells
  EXPECT_EQ(editor.fontCellWidth, 10u);
  EXPECT_EQ(editor.fontCellHeight, 18u);

  // The next opening selects that line again; Cancel changes nothing.
  SHORT again = -2;
  dialogs().Expect(IDD_AVAILABLE_FONTS, [&](HWND dialog) {
    again = Selected(dialog);
    // Another line is selected before Cancel, to show that selecting alone doesn't change the cell
    // size.
    WinSendDlgItemMsg(dialog, ID_FONT_LIST, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE));
    PressButton(dialog, ID_FONT_CANCEL);
  });
  kelvor::ChooseFont();
  EXPECT_EQ(again, 4);
  EXPECT_EQ(editor.fontCellWidth, 10u);
  EXPECT_EQ(editor.fontCellHeight, 18u);
}

TEST_F(AvailableFonts, EnterOnALineChoosesIt) {
  dialogs().Expect(IDD_AVAILABLE_FONTS, [&](HWND dialog) {
    WinSendDlgItemMsg(dialog, ID_FONT_LIST, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
    WinSendMsg(dialog, WM_CONTROL, MPFROM2SHORT(ID_FONT_LIST, LN_ENTER),
               MPFROMHWND(WinWindowFromID(dialog, ID_FONT_LIST)));
  });
  kelvor::ChooseFont();
  EXPECT_EQ(editor.fontCellWidth, 8u);
  EXPECT_EQ(editor.fontCellHeight, 14u);
}

TEST(FontLine, BitmapFontsShowTheirCellSizeOutlineFontsTheirFaceOnly) {
  FONTMETRICS font{};
  std::strcpy(font.szFacename, "System VIO");
  font.lAveCharWidth = 7;
  font.lMaxBaselineExt = 15;
  EXPECT_EQ(kelvor::FontLine(font), "System VIO - 7 X 15");
  font.fsDefn = FM_DEFN_OUTLINE;
  EXPECT_EQ(kelvor::FontLine(font), "System VIO");
  std::memset(font.szFacename, 'x', FACESIZE);  // no terminating zero: cut at the field's end
  // The outline flag is still set, so no cell size follows the name.
  EXPECT_EQ(kelvor::FontLine(font), std::string(FACESIZE, 'x'));
}

TEST(AvailableFontsScript, AChosenCellSizeIsSaved) {
  const std::string folder = MakeTestFolder("kelvor-font-saved");
  int exitCode = -1;
  RunKelvorScript(folder, "wait 50\nanswer \"Available Fonts\" select 4 press Select\ncmd 4400\nquit\n", "",
                  exitCode);
  EXPECT_EQ(exitCode, 0);
  std::ifstream in(folder + "/os2.ini");
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration.
  const std::string profile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The numbers are stored as four bytes in hex, lowest first: width 10 is 0A000000 and height 18
  // is 12000000.
  EXPECT_NE(profile.find("FONTX=0A000000"), std::string::npos) << profile;
  EXPECT_NE(profile.find("FONTY=12000000"), std::string::npos) << profile;
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

using namespace harness;

// The simple options of the Options menu, through a script on the fixture disk.
TEST(DisplayOptionsScript, HalfSectorEbcdicAndARefusedSectorSize) {
  const std::string folder = MakeTestFolder("kelvor-options");
  const std::string disk = Environment("KELVOR_FIXTURES") + "/disk.img";
  int exitCode = -1;
  // The five dumps are numbered from 0 in script order. Command 4843 is sent twice to switch
  // EBCDIC on and off again, and 4290 undoes the half sector of 4291 before 4295 is tried.
  const std::string output = RunKelvorScript(folder,
                                             "wait 50\n"
                                             "cmd 4225\nwait 50\ndump\n"
                                             "cmd 4843\ndump\n"
                                             "cmd 4843\ndump\n"
                                             "cmd 4291\ndump\n"
                                             "cmd 4290\n"
                                             "cmd 4295\ndump\n"
                                             "quit\n",
                                             "--disk " + Quoted("0=" + disk + ",ro"), exitCode);
  EXPECT_EQ(exitCode, 0);
  const auto before = DumpBlock(output, 0), ebcdic = DumpBlock(output, 1), back = DumpBlock(output, 2),
             half = DumpBlock(output, 3), refused = DumpBlock(output, 4);
  // EBCDIC twice gives the same dump; once, a different character column.
  for (int row = 0; row < 32; ++row) EXPECT_EQ(Field(back, DumpRowName(row)), Field(before, DumpRowName(row))) << row;
  bool differs = false;
  // One differing row is enough, since a row may look alike in both character sets.
  for (int row = 0; row < 32; ++row) differs |= Field(ebcdic, DumpRowName(row)) != Field(before, DumpRowName(row));
  EXPECT_TRUE(differs);
  // Half sector: 16 rows of the dump, the rest cleared.
  for (int row = 0; row < 16; ++row) EXPECT_NE(Field(half, DumpRowName(row)).find_first_not_of(' '), std::string::npos) << row;
  for (int row = 16; row < 32; ++row) EXPECT_EQ(Field(half, DumpRowName(row)).find_first_not_of(' '), std::string::npos) << row;
  // ~1024: the notice titled with the product word and "Sector size"; the dump stays.
  EXPECT_NE(Field(refused, "boxes").find("4756 \"KELVOR\\nSector size\" \"Not Yet Implemented\";"), std::string::npos)
      << Field(refused, "boxes");
  // Comparing all 32 rows also shows that 4290 brought back rows 16 to 31, which the half sector
  // had cleared.
  for (int row = 0; row < 32; ++row) EXPECT_EQ(Field(refused, DumpRowName(row)), Field(before, DumpRowName(row))) << row;
  std::filesystem::remove_all(folder);
}

}  // namespace
