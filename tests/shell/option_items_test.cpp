/*
 * Changes menu items by their ids with SetChecked and EnableItem and reads them back with
 * IsChecked and IsDisabled. The fixture resets the editor before each test, and a test that
 * changes an item puts it back at its end.
 */
#include <gtest/gtest.h>

#include "program_support/program_harness.h"
#include "core/option_items.h"

namespace {

using namespace harness;

class OptionItems : public ::testing::Test {
 protected:
  void SetUp() override { ResetEditor(); }
};

TEST_F(OptionItems, CheckMarksAreFoundInNestedSubmenus) {
  EXPECT_TRUE(IsChecked(IDM_SECTOR_SIZE_512));
  EXPECT_FALSE(IsChecked(IDM_SECTOR_SIZE_128));
  EXPECT_TRUE(IsChecked(IDM_FULL_SECTOR));
  SetChecked(IDM_SECTOR_SIZE_128, true);
  SetChecked(IDM_SECTOR_SIZE_512, false);
  EXPECT_TRUE(IsChecked(IDM_SECTOR_SIZE_128));
  EXPECT_FALSE(IsChecked(IDM_SECTOR_SIZE_512));
  SetChecked(IDM_SECTOR_SIZE_512, true);
  SetChecked(IDM_SECTOR_SIZE_128, false);
  EXPECT_TRUE(IsChecked(IDM_SECTOR_SIZE_512));
}

TEST_F(OptionItems, EnablingItemsAndSubmenus) {
  struct Case {
    USHORT id;
    bool initiallyDisabled;
  };
  const Case cases[] = {
      {IDM_PRINT_BUFFER_MENU, true}, {IDM_PRINT_TO_FILE, false}, {IDM_EDIT_DISK_0 + 3, false},
      {IDM_MAP_MENU, false},         {IDM_CLUSTER, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDisabled(c.id), c.initiallyDisabled) << c.id;
    EnableItem(c.id, false);
    EXPECT_TRUE(IsDisabled(c.id)) << c.id;
    EnableItem(c.id, true);
    EXPECT_FALSE(IsDisabled(c.id)) << c.id;
    // EnableItem and IsDisabled have opposite senses, hence the negation: an item disabled at the
    // start gets false here.
    EnableItem(c.id, !c.initiallyDisabled);
  }
  // The check mark and the enabled state are separate attributes.
  EnableItem(IDM_SECTOR_SIZE_512, false);
  EXPECT_TRUE(IsChecked(IDM_SECTOR_SIZE_512));
  EnableItem(IDM_SECTOR_SIZE_512, true);
}

TEST_F(OptionItems, ReadingAnOptionClearsAPendingWindowError) {
  EXPECT_FALSE(WinSetWindowText(static_cast<HWND>(0x7FFFFF01), "no such window"));
  IsChecked(IDM_FULL_SECTOR);
  // WinGetLastError clears the error it returns. Calling it before IsChecked as well would remove
  // the error left by the failed call, and this check would prove nothing.
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(ProgramWindow::hab)), 0);
}

}  // namespace
