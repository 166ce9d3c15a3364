/*
 * Reads the command ids in a window's system menu and checks which of them TrimSystemMenu leaves,
 * first on a plain frame window, then on the error mode dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "messages/error_mode_dialog.h"
#include "program_support/program_harness.h"
#include "core/trim_system_menu.h"

namespace {

using namespace harness;

std::vector<USHORT> SystemMenuItems(HWND window) {
  HWND menu = WinWindowFromID(window, FID_SYSMENU);
  MENUITEM item = {};
  // The system menu control holds a single item, SC_SYSMENU, and the commands are in its submenu,
  // so that handle is fetched first.
  WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&item));
  std::vector<USHORT> ids;
  const SHORT count = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(item.hwndSubMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)));
  for (SHORT position = 0; position < count; ++position) {
    ids.push_back(SHORT1FROMMR(WinSendMsg(item.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), MPVOID)));
  }
  // Sorting makes the result independent of menu positions; the expected lists must therefore be
  // in ascending order of id.
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(TrimSystemMenu, KeepsMoveCloseAndTheWindowListAndRestoreWhenAsked) {
  ResetEditor();
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "", 0, NULLHANDLE, 0, nullptr);
  ASSERT_NE(frame, NULLHANDLE);
  const auto before = SystemMenuItems(frame);
  ASSERT_NE(std::find(before.begin(), before.end(), SC_RESTORE), before.end());
  TrimSystemMenu(frame, true);
  EXPECT_EQ(SystemMenuItems(frame), (std::vector<USHORT>{SC_MOVE, SC_CLOSE, SC_RESTORE, SC_TASKMANAGER}));
  // The menu is already trimmed here, so this call has only SC_RESTORE left to remove.
  TrimSystemMenu(frame, false);
  EXPECT_EQ(SystemMenuItems(frame), (std::vector<USHORT>{SC_MOVE, SC_CLOSE, SC_TASKMANAGER}));
  WinDestroyWindow(frame);
}

TEST(TrimSystemMenu, TheErrorModeDialogTrimsItsOwn) {
  ResetEditor();
  std::vector<USHORT> items;
  // The handler must be in place before ErrorModeDialog opens the dialog. It reads the menu while
  // the window exists, then presses Escape to end the dialog.
  dialogs().Expect(IDD_ERROR_MODE, [&](HWND dialog) {
    items = SystemMenuItems(dialog);
    PressEscape(dialog);
  });
  ErrorModeDialog(editor.frameWindow);
  EXPECT_EQ(items, (std::vector<USHORT>{SC_MOVE, SC_CLOSE, SC_TASKMANAGER}));
}

}  // namespace
