// The map display in the real main window: the six menus, the hidden buttons
// and the return bar while a map is shown, the saved button states given back
// on leaving, and a text area too small for a single map cell.
#include <gtest/gtest.h>

#include "fat/volume_map.h"
#include "shell/main_window.h"
#include "core/navigation_buttons.h"
#include "shell_window/main_window_harness.h"

namespace {

using namespace harness;

constexpr USHORT kSixMenus[] = {IDM_FILE_MENU, IDM_SELECT_MENU, IDM_EDIT_MENU,
                                IDM_ZAP_MENU,  IDM_OPTIONS_MENU, IDM_VIEW_MENU};
// The menu ids count up from drive A, so adding 2 gives drive C (A + 0, B + 1, C + 2).
constexpr USHORT kEditDriveC = IDM_EDIT_VOLUME_A + 2;
constexpr USHORT kMapDriveC = IDM_MAP_DRIVE_A + 2;

// Reads one cell back from the presentation space and returns its first byte, the character; the
// attribute bytes behind it are ignored. The length passed to VioReadCellStr is in bytes, and four
// are enough for a cell with extended attributes.
char CellCharacter(USHORT row, USHORT column) {
  BYTE cell[4] = {};
  USHORT length = sizeof cell;
  VioReadCellStr(reinterpret_cast<PCH>(cell), &length, row, column, editor.presentationSpace);
  return static_cast<char>(cell[0]);
}

class MapDisplay : public MainWindowTest {};

TEST_F(MapDisplay, TheMapHidesTheButtonsDisablesSixMenusAndLeavingGivesThemBack) {
  Start();
  Command(kEditDriveC);
  Command(ID_BUTTON_ROOT);
  const USHORT states = CurrentButtonStates();
  // Zero here would make the later comparisons with the saved and restored states prove nothing,
  // so the test stops.
  ASSERT_NE(states, 0u) << "the root directory enables the entry buttons";
  const ULONG sector = editor.volumeSector;

  Command(kMapDriveC);
  EXPECT_EQ(editor.mode, EditorMode::Map);
  EXPECT_TRUE(editor.mapShown);
  EXPECT_EQ(editor.savedButtonStates, states);
  for (USHORT menu : kSixMenus) EXPECT_TRUE(IsDisabled(menu)) << menu;
  EXPECT_FALSE(IsDisabled(IDM_MAP_MENU));
  EXPECT_FALSE(IsDisabled(IDM_HELP_MENU));
  for (int b = 0; b < kNavigationButtonCount; ++b) EXPECT_FALSE(WinIsWindowVisible(editor.buttons[b])) << b;
  EXPECT_TRUE(WinIsWindowVisible(editor.returnBar));
  EXPECT_TRUE(WinIsWindowEnabled(editor.returnBar));
  EXPECT_NE(CellCharacter(0, 0), ' ') << "the map is drawn";

  Command(ID_RETURN_BAR);
  EXPECT_EQ(editor.mode, EditorMode::Volume);
  EXPECT_FALSE(editor.mapShown);
  EXPECT_EQ(editor.volumeSector, sector);
  EXPECT_EQ(CurrentButtonStates(), states);
  for (USHORT menu : kSixMenus) EXPECT_FALSE(IsDisabled(menu)) << menu;
  for (int b = 0; b < kNavigationButtonCount; ++b) EXPECT_TRUE(WinIsWindowVisible(editor.buttons[b])) << b;
  EXPECT_FALSE(WinIsWindowVisible(editor.returnBar));
  EXPECT_FALSE(WinIsWindowEnabled(editor.returnBar));
}

TEST_F(MapDisplay, AMapChosenWhileAMapIsShownKeepsTheFirstReturn) {
  Start();
  Command(kEditDriveC);
  Command(ID_BUTTON_ROOT);
  const USHORT states = CurrentButtonStates();
  const ULONG sector = editor.volumeSector;
  Command(kMapDriveC);
  // This command arrives with the mode already Map. Storing the return state again would replace
  // Volume and its button states with those of the map, and the return bar would lead back to a
  // map.
  Command(kMapDriveC);
  EXPECT_EQ(editor.mode, EditorMode::Map);
  Command(ID_RETURN_BAR);
  EXPECT_EQ(editor.mode, EditorMode::Volume) << "not the Map mode of the first map";
  EXPECT_EQ(editor.volumeSector, sector);
  EXPECT_EQ(CurrentButtonStates(), states);
}

TEST_F(MapDisplay, ATextAreaWithoutACellDrawsNothingAndSaysWhy) {
  // Zero and a negative count both leave no row for a cell; each gets a freshly started program.
  for (SHORT rows : {SHORT{0}, SHORT{-3}}) {
    Start();
    Command(kEditDriveC);
    // Drops the boxes recorded while the volume was opened, so that a match below can come only
    // from the map command.
    boxes().shown.clear();
    // The field is set directly instead of shrinking the window, because a resize would also leave
    // the map.
    editor.visibleRows = rows;
    Command(kMapDriveC);
    bool told = false;
    for (const ShownBox& box : boxes().shown) told = told || box.upper == "KELVOR map";
    EXPECT_TRUE(told) << rows;
    EXPECT_TRUE(editor.mapShown) << "the map display stays until it is left";
    for (USHORT r = 0; r < 32; ++r) EXPECT_EQ(CellCharacter(r, 0), ' ') << rows << " row " << r;
    EndProgram();
    started_ = false;
  }
}

TEST_F(MapDisplay, ResizingTheWindowLeavesTheMap) {
  Start();
  Command(kEditDriveC);
  const ULONG sector = editor.volumeSector;
  Command(kMapDriveC);
  ASSERT_TRUE(editor.mapShown);
  SWP place = {};
  WinQueryWindowPos(editor.frameWindow, &place);
  // With SWP_SIZE alone the position 0, 0 and the NULLHANDLE sibling are ignored; only the size
  // changes, by 40 each way.
  WinSetWindowPos(editor.frameWindow, NULLHANDLE, 0, 0, place.cx - 40, place.cy - 40, SWP_SIZE);
  Drain();
  EXPECT_FALSE(editor.mapShown);
  EXPECT_EQ(editor.mode, EditorMode::Volume);
  EXPECT_EQ(editor.volumeSector, sector);
}

TEST_F(MapDisplay, TheMapButtonWhileAMapIsShownOnlyBeeps) {
  Start();
  Command(kEditDriveC);
  Command(ID_BUTTON_ROOT);
  Command(kMapDriveC);
  // Taking the beeps empties the record, so the single beep expected below belongs to the map
  // button.
  os2::dos::TakeRecordedBeeps();
  boxes().shown.clear();
  Command(ID_BUTTON_MAP);
  const auto beeps = os2::dos::TakeRecordedBeeps();
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0].frequency, 300u);
  EXPECT_EQ(boxes().Count(IDD_CLUSTER_LISTING), 0u);
  EXPECT_EQ(editor.mode, EditorMode::Map);
}

}  // namespace
