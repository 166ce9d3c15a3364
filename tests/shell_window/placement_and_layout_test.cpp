// Mouse placement, the client layout and the keys on the client.
#include "main_window_harness.h"
#include "shell/client_layout.h"
#include "shell/mouse_placement.h"
#include "view/sector_editor.h"

namespace harness {
namespace {

// Covers the way from a mouse click to a byte and from a client size to the places of the child
// windows, then the same parts in the running program. The geometry tests open no window:
// CellGeometry puts 8 x 8 cells into the global editor, calls the placement and layout functions
// directly, and puts the old state back. The MainWindowLayout tests start the program, send
// scroll, mouse and key messages, and read back the windows, the view origin and the state.
class CellGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state is one global that other tests share, so the whole of it is kept and put back in
    // TearDown.
    saved_ = editor;
    editor.cellWidth = 8;
    editor.cellHeight = 8;
    editor.defaultCellWidth = 8;
    editor.defaultCellHeight = 8;
    // The index of the last visible row, not a count: 31 stands for 32 rows.
    editor.visibleRows = 31;
  }
  void TearDown() override { editor = saved_; }
  EditorState saved_;
};

// The client pixel at the middle of cell (row, column) with the origin at 0, 0.
POINTL PixelOf(int row, int column) {
  // Window y runs upwards and the status line takes the lowest 8 pixels. Row 3, column 52 gives x
  // = 420 and y = 8 + 256 - 24 - 4 = 236.
  return {column * 8 + 4, 8 + (31 + 1) * 8 - row * 8 - 4};
}

// A clicked cell and where the cursor must land. In the outside cases the expected place is not
// compared, so its zeros mean nothing.
struct ClickCase {
  int row;
  int column;
  // The column after the click was moved to a usable cell; it equals column when the click already
  // hit a digit or a character.
  SHORT placedColumn;
  bool betweenBytes;
  bool markerGap;
  bool pastCharacters;
  // The byte in the sector that the placed cell shows, from 0 to 511.
  ULONG offset;
  bool outside = false;
};

class MousePlacement : public CellGeometry, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MousePlacement, LandsOnADigitOrACharacterCell) {
  const ClickCase& c = GetParam();
  const POINTL at = PixelOf(c.row, c.column);
  const CellPlacement placement = PlaceClick(at.x, at.y, 0, 0);
  EXPECT_EQ(placement.outside, c.outside);
  // An outside click has no place to compare, so the remaining checks are left out.
  if (c.outside) return;
  EXPECT_EQ(placement.row, c.row);
  EXPECT_EQ(placement.column, c.placedColumn);
  EXPECT_EQ(placement.betweenBytes, c.betweenBytes);
  EXPECT_EQ(placement.markerGap, c.markerGap);
  EXPECT_EQ(placement.pastCharacters, c.pastCharacters);
  // The offset is worked out from the placed cell, not from the clicked one. Digits count row x 16
  // + column / 3, characters row x 16 + column - 49: row 4, column 45 is 64 + 15 = 79, and row 3,
  // column 52 is 48 + 3 = 51.
  EXPECT_EQ(CursorOffsetOfCell(placement.row, placement.column), c.offset);
}

// A blank between two bytes moves right to the next byte's high digit, columns 47 and 48 move to
// the first character, and columns 65 to 75 move back to the last. The cases stand on both sides
// of each limit: rows 31 and 32, columns 75 and 76.
INSTANTIATE_TEST_SUITE_P(
    Cells, MousePlacement,
    ::testing::Values(ClickCase{3, 52, 52, false, false, false, 51},   // character column
                      ClickCase{0, 2, 3, true, false, false, 1},       // blank between bytes 0 and 1
                      ClickCase{4, 44, 45, true, false, false, 79},    // blank between bytes 14 and 15
                      ClickCase{2, 0, 0, false, false, false, 32},     // high nibble
                      ClickCase{2, 46, 46, false, false, false, 47},   // low nibble of byte 15
                      ClickCase{5, 47, 49, false, true, false, 80},    // the gap before the characters
                      ClickCase{5, 48, 49, false, true, false, 80},    // the marker column
                      ClickCase{31, 64, 64, false, false, false, 511}, // the last character
                      ClickCase{1, 70, 64, false, false, true, 31},    // beyond the characters
                      ClickCase{1, 75, 64, false, false, true, 31},    // the last cell of the row
                      ClickCase{32, 10, 0, false, false, false, 0, true},   // below the 32 rows
                      ClickCase{40, 10, 0, false, false, false, 0, true},
                      ClickCase{-1, 10, 0, false, false, false, 0, true},   // above row 0
                      ClickCase{3, 76, 0, false, false, false, 0, true},    // right of the 76 columns
                      ClickCase{3, 90, 0, false, false, false, 0, true}));

// Row 0 ends at pixel 8 + 32 x 8 = 264 and the click is at 266. The distance of -2 divided by 8 is
// 0 in C++, not -1.
TEST_F(CellGeometry, AClickJustAboveTheFirstRowIsOutside) {
  // Two pixels above row 0: a division rounding toward zero would make it row 0.
  const CellPlacement placement = PlaceClick(12, 8 + 32 * 8 + 2, 0, 0);
  EXPECT_TRUE(placement.outside);
}

TEST_F(CellGeometry, TheOriginCanCarryAClickPastTheLastRow) {
  // Row 27 of the view with the origin at row 5 is row 32 of the space.
  const POINTL at = PixelOf(27, 10);
  EXPECT_TRUE(PlaceClick(at.x, at.y, 5, 0).outside);
  // With the origin one row higher the same pixel is row 31, the last one, and is accepted.
  EXPECT_FALSE(PlaceClick(at.x, at.y, 4, 0).outside);
}

TEST_F(CellGeometry, OriginMovesTheRowAndColumn) {
  const POINTL at = PixelOf(3, 10);
  const CellPlacement placement = PlaceClick(at.x, at.y, 5, 0);
  // The origin row is added to the row in the view, 3 + 5; the origin column is 0 here, so the
  // column stays 10.
  EXPECT_EQ(placement.row, 8);
  EXPECT_EQ(placement.column, 10);
}

TEST_F(CellGeometry, FullSizeClientShowsEverythingAndScrollsNothing) {
  const ClientLayout layout = ComputeClientLayout(7 * 8 + 70 * 8, 32 * 8 + 8, 0, 0);
  // Visible rows and columns are last indexes: the status line leaves 256 pixels, 32 rows, so 31,
  // and 616 / 8 = 77 columns give 76.
  EXPECT_EQ(layout.visibleRows, 31);
  EXPECT_EQ(layout.visibleColumns, 76);
  EXPECT_EQ(layout.verticalLast, 0);
  EXPECT_EQ(layout.horizontalLast, 0);
  EXPECT_EQ(layout.originRow, 0);
  EXPECT_EQ(layout.status.cx, 616);
  EXPECT_EQ(layout.status.cy, 8);
  EXPECT_EQ(layout.returnBar.cx, 616);
  // The return bar is two cells high, the status line one.
  EXPECT_EQ(layout.returnBar.cy, 16);
}

TEST_F(CellGeometry, SmallerClientScrollsAndKeepsTheOriginInRange) {
  // 20 rows and 40 columns of the dump fit.
  const ClientLayout layout = ComputeClientLayout(7 * 8 + 40 * 8, 20 * 8 + 8, 25, 50);
  EXPECT_EQ(layout.visibleRows, 19);
  EXPECT_EQ(layout.visibleColumns, 46);
  // The last origin is what the full size has more than the view: 31 - 19 = 12 rows and 76 - 46 =
  // 30 columns. The requested origin 25, 50 is beyond both and is pulled back to them.
  EXPECT_EQ(layout.verticalLast, 12);
  EXPECT_EQ(layout.horizontalLast, 30);
  EXPECT_EQ(layout.originRow, 12);
  EXPECT_EQ(layout.originColumn, 30);
}

// The button heights follow from the client height: without the status line it is divided by the
// 11 buttons and rounded down. For 264 that is 256 / 11 = 23, and the top button gets 1.3 x 23 =
// 29.9, cut to 29.
struct ButtonCase {
  LONG clientHeight;
  LONG buttonHeight;
  LONG ctrlTHeight;
};

class ButtonColumn : public CellGeometry, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonColumn, StandsAtTheRightEdgeWithCtrlTTallerOnTop) {
  const ButtonCase& c = GetParam();
  const ClientLayout layout = ComputeClientLayout(616, c.clientHeight, 0, 0);
  // Positions count from the bottom, so button 0 stands directly on the status line and each next
  // one on top of the last.
  for (int position = 0; position < 10; ++position) {
    const WindowBox& box = layout.buttons[position];
    EXPECT_EQ(box.x, 616 - 56);
    EXPECT_EQ(box.cx, 56);
    EXPECT_EQ(box.y, 8 + position * c.buttonHeight);
    EXPECT_EQ(box.cy, c.buttonHeight);
  }
  // The top button starts where the ten equal ones end; its own height does not move them.
  EXPECT_EQ(layout.buttons[10].y, 8 + 10 * c.buttonHeight);
  EXPECT_EQ(layout.buttons[10].cy, c.ctrlTHeight);
}

// 1.3 times as high above 200 pixels, twice as high up to 200.
INSTANTIATE_TEST_SUITE_P(Heights, ButtonColumn,
                         ::testing::Values(ButtonCase{200, 17, 34}, ButtonCase{201, 17, 22},
                                           ButtonCase{264, 23, 29}, ButtonCase{118, 10, 20}));

using MainWindowLayout = MainWindowTest;

TEST_F(MainWindowLayout, AtFullSizeTheScrollBarsHaveNothingToScroll) {
  Start();
  // Messages queued by the start are handled first, so the sizes read below are the settled ones.
  Drain();
  EXPECT_EQ(editor.visibleRows, 31);
  EXPECT_EQ(editor.visibleColumns, 76);
  for (ULONG id : {FID_VERTSCROLL, FID_HORZSCROLL}) {
    const HWND bar = WinWindowFromID(editor.frameWindow, id);
    // The reply packs the first and the last position into its two halves; both 0 means there is
    // nothing to scroll.
    const MRESULT range = WinSendMsg(bar, SBM_QUERYRANGE, MPVOID, MPVOID);
    EXPECT_EQ(SHORT1FROMMR(range), 0) << id;
    EXPECT_EQ(SHORT2FROMMR(range), 0) << id;
  }
}

// Only the line, page and slider-position actions scroll; the thumb being
// dragged and the end of a scroll action leave the view and the thumb alone.
TEST_F(MainWindowLayout, OnlyLinePageAndSliderPositionScroll) {
  Start();
  Drain();
  RECTL frame = {};
  WinQueryWindowRect(editor.frameWindow, &frame);
  // Only the size changes: without SWP_MOVE and SWP_ZORDER the position and the window to stand
  // behind are ignored. Ten rows less give the vertical bar a range.
  WinSetWindowPos(editor.frameWindow, NULLHANDLE, 0, 0, frame.xRight - frame.xLeft,
                  frame.yTop - frame.yBottom - 10 * editor.cellHeight, SWP_SIZE);
  Drain();
  // Below 25 visible rows the last origin is at least 7, so row 3, used below, is within the
  // range.
  ASSERT_LT(editor.visibleRows, 25);
  const HWND bar = WinWindowFromID(editor.frameWindow, FID_VERTSCROLL);
  // Reads the origin from the presentation space, the real place of the view, while thumb asks the
  // scroll bar. The two are checked apart because either could move without the other.
  auto originRow = [] {
    SHORT row = 0;
    SHORT column = 0;
    VioGetOrg(&row, &column, editor.presentationSpace);
    return row;
  };
  auto thumb = [bar] { return SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)); };

  // The user drags the thumb to row 3: tracking and the end of the drag do
  // not move the view, nor the thumb back.
  WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(3), MPVOID);
  // The message carries position 3 as well, so a handler that looked at the position and not at
  // the code would move the view.
  for (USHORT code : {SB_SLIDERTRACK, SB_ENDSCROLL}) {
    WinSendMsg(editor.clientWindow, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(3, code));
    EXPECT_EQ(originRow(), 0) << code;
    EXPECT_EQ(thumb(), 3) << code;
  }
  WinSendMsg(editor.clientWindow, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(3, SB_SLIDERPOSITION));
  EXPECT_EQ(originRow(), 3);
  // A line step counts from the current origin, 3 - 1 = 2; the 0 sent as position plays no part.
  WinSendMsg(editor.clientWindow, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(0, SB_LINEUP));
  EXPECT_EQ(originRow(), 2);
}

TEST_F(MainWindowLayout, ButtonsCarryTheirTextsAndIds) {
  Start();
  const char* texts[] = {"~NxtSec", "~PrvSec", "Nxt~Clu", "PrvC~lu", "N~xt ent", "Pr~v ent",
                         "R~oot",   "~Map",    "~Assist", "~Select", "C~trl-t"};
  for (int position = 0; position < 11; ++position) {
    // The ids of the buttons run on from the first one in the order of their positions, so id and
    // index can be turned into each other.
    const HWND button = WinWindowFromID(editor.clientWindow, ID_BUTTON_NEXT_SECTOR + position);
    ASSERT_EQ(button, editor.buttons[position]);
    char text[32] = {};
    WinQueryWindowText(button, sizeof text, text);
    EXPECT_STREQ(text, texts[position]);
    EXPECT_EQ(WinIsWindowEnabled(button) != 0, position == 10) << "only C~trl-t starts enabled";
  }
  const HWND bar = WinWindowFromID(editor.clientWindow, ID_RETURN_BAR);
  EXPECT_EQ(bar, editor.returnBar);
  // The bar exists from the start but stays hidden and disabled; the Esc tests below show it by
  // hand.
  EXPECT_FALSE(WinIsWindowVisible(bar));
  EXPECT_FALSE(WinIsWindowEnabled(bar));
  EXPECT_EQ(WinWindowFromID(editor.clientWindow, ID_STATUS_WINDOW), editor.statusWindow);
}

TEST_F(MainWindowLayout, ClickWithoutAShownBlockOnlyBeeps) {
  Start();
  // The cell of byte 51. With a block shown the cursor would go there, so the offset 0 at the end
  // proves that the click was dropped.
  const POINTL at = PixelOf(3, 52);
  WinSendMsg(editor.clientWindow, WM_BUTTON1DOWN, MPFROM2SHORT(at.x, at.y), MPVOID);
  const auto beeps = os2::dos::TakeRecordedBeeps();
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0].frequency, 50u);
  EXPECT_EQ(beeps[0].duration, 50u);
  EXPECT_EQ(editor.cursorOffset, 0u);
}

TEST_F(MainWindowLayout, EscOutsideTheMapChangesNothing) {
  Start();
  editor.mode = EditorMode::Disk0;
  // Text put straight into the presentation space. A redraw or clearing of the view would wipe it
  // out, so finding it again shows that Esc drew nothing.
  VioWrtCharStr("kept", 4, 2, 0, editor.presentationSpace);
  WinSendMsg(editor.clientWindow, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 1), MPFROM2SHORT(0, VK_ESC));
  // A repaint that was posted and not done at once has to run before the text is read back.
  Drain();
  EXPECT_EQ(editor.mode, EditorMode::Disk0);
  char text[4] = {};
  USHORT length = sizeof text;
  VioReadCharStr(text, &length, 2, 0, editor.presentationSpace);
  EXPECT_EQ(std::string(text, 4), "kept");
  EXPECT_TRUE(os2::dos::TakeRecordedBeeps().empty());
  EXPECT_TRUE(boxes().shown.empty());
  EXPECT_STREQ(editor.programTitle, "KELVOR - File System Editor");
}

TEST_F(MainWindowLayout, EscOnTheMapReturnsToTheViewItCameFrom) {
  Start();
  // The map of drive C, entered from a volume view of C with two buttons on.
  editor.mapShown = 1;
  editor.mode = EditorMode::Map;
  editor.driveSpec[0] = 'C';
  // The same letter as in driveSpec: the map still shows the drive it was entered from, so the old
  // view can be restored.
  editor.mapReturnDrive = 'C';
  editor.mapReturnMode = EditorMode::Volume;
  editor.savedSector = 1234;
  // One bit for each button, bit 0 for position 0: 0x0003 turns on the first two and leaves the
  // third off.
  editor.savedButtonStates = 0x0003;
  // Shown and enabled as on the map, so that the checks below see Esc undo both.
  WinShowWindow(editor.returnBar, TRUE);
  WinEnableWindow(editor.returnBar, TRUE);
  WinSendMsg(editor.clientWindow, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 1), MPFROM2SHORT(0, VK_ESC));
  EXPECT_EQ(editor.mapShown, 0);
  EXPECT_EQ(editor.mode, EditorMode::Volume);
  // The sector kept on entering the map becomes the current one of the volume view again.
  EXPECT_EQ(editor.volumeSector, 1234u);
  EXPECT_FALSE(WinIsWindowVisible(editor.returnBar));
  EXPECT_FALSE(WinIsWindowEnabled(editor.returnBar));
  EXPECT_TRUE(WinIsWindowEnabled(editor.buttons[0]));
  EXPECT_TRUE(WinIsWindowEnabled(editor.buttons[1]));
  EXPECT_FALSE(WinIsWindowEnabled(editor.buttons[2]));
  char title[32] = {};
  WinQueryWindowText(editor.frameWindow, sizeof title, title);
  EXPECT_STREQ(title, "KELVOR");
}

TEST_F(MainWindowLayout, EscOnTheMapOfAnotherDriveReturnsToIdle) {
  Start();
  editor.mapShown = 1;
  editor.mode = EditorMode::Map;
  // Another drive than the one the map was entered from, so the saved sector and mode no longer
  // fit.
  editor.driveSpec[0] = 'D';
  editor.mapReturnDrive = 'C';
  editor.mapReturnMode = EditorMode::Volume;
  // All ten navigation buttons are marked as on. Restoring them by mistake would enable every one
  // the last loop looks at.
  editor.savedButtonStates = 0x03FF;
  WinSendMsg(editor.clientWindow, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 1), MPFROM2SHORT(0, VK_ESC));
  EXPECT_EQ(editor.mode, EditorMode::Idle);
  EXPECT_EQ(editor.savedButtonStates, 0);
  // Ctrl-T at position 10 is left out, since it is enabled from the start.
  for (int position = 0; position < 10; ++position) EXPECT_FALSE(WinIsWindowEnabled(editor.buttons[position]));
}

}  // namespace
}  // namespace harness
