#include <cstdint>

#include "messages/message_reporter.h"
#include "messages/location_codes.h"
#include "resources/resource_ids.h"
#include "shell/client_layout.h"
#include "shell/command_dispatch.h"
#include "panels/context_help.h"
#include "core/editor_state.h"
#include "shell/keyboard_input.h"
#include "fat/leave_map.h"
#include "shell/main_window.h"
#include "view/main_window_size.h"
#include "shell/mouse_placement.h"
#include "core/navigation_buttons.h"
#include "core/presentation_space.h"
#include "print/shell_semaphores.h"
#include "view/status_bar.h"
#include "view/sector_editor.h"

namespace kelvor {
namespace {

constexpr int kStatusWidthCells = 80;

// True on a CGA display, whose buttons are drawn without a border.
bool AskDisplayIsCga() {
  VIOCONFIGINFO config = {};
  config.cb = 2;
  APIRET16 rc = VioGetConfig(VIO_CONFIG_CURRENT, &config, editor.presentationSpace);
  ReportSystemError(rc, kLocationVideoConfigLength, editor.frameWindow);
  const USHORT length = config.cb < sizeof config ? config.cb : static_cast<USHORT>(sizeof config);
  config = {};
  config.cb = length;
  rc = VioGetConfig(VIO_CONFIG_CURRENT, &config, editor.presentationSpace);
  ReportSystemError(rc, kLocationVideoConfig, editor.frameWindow);
  return rc == 0 && config.adapter == DISPLAY_CGA;
}

void CreateClient(HWND client, MPARAM mp1, MPARAM mp2) {
  // Reading the last error also resets it, so an older error is not taken for one of the calls
  // below.
  WinGetLastError(editor.anchorBlock);
  editor.clientWindow = client;
  const HWND frame = WinQueryWindow(client, QW_PARENT);

  editor.deviceContext = WinOpenWindowDC(client);
  // The first failure skips the remaining calls, and its code is reported once; creation then
  // continues.
  APIRET16 rc = VioCreatePS(&editor.presentationSpace, kScreenRows, kScreenColumns, FORMAT_4BYTE,
                            editor.textAttribute, 0);
  if (rc == 0) rc = VioAssociate(editor.deviceContext, editor.presentationSpace);
  if (rc == 0) rc = VioGetDeviceCellSize(&editor.cellHeight, &editor.cellWidth, editor.presentationSpace);
  if (rc == 0) {
    // Kept as the base size: LayoutClient later refreshes just the current cell size, so the
    // status bar and buttons keep their dimensions when the font changes.
    rc = VioGetDeviceCellSize(&editor.defaultCellHeight, &editor.defaultCellWidth, editor.presentationSpace);
  }
  ReportSystemError(rc, kLocationPresentationSpace, frame);
  ULONG buffer = 0;
  USHORT length = 0;
  VioGetBuf(&buffer, &length, editor.presentationSpace);
  editor.screenBuffer = reinterpret_cast<unsigned char*>(static_cast<std::uintptr_t>(buffer));
  editor.screenBufferLength = length;
  // A high byte of 20, as in 0x1400, is the major version of OS/2 2.x; there the length is
  // calculated, with 4 bytes for each FORMAT_4BYTE cell.
  if ((editor.osVersion >> 8) == 20) editor.screenBufferLength = kScreenRows * kScreenColumns * 4;

  editor.statusWindow = WinCreateWindow(client, kStatusClass, "", WS_VISIBLE, 0, 0,
                                        kStatusWidthCells * editor.defaultCellWidth, editor.defaultCellHeight,
                                        frame, HWND_TOP, ID_STATUS_WINDOW, nullptr, nullptr);
  // Needs the presentation space created above.
  const bool borderless = AskDisplayIsCga();
  CreateNavigationButtons(client, frame, borderless);

  WinDefAVioWindowProc(client, WM_CREATE, LONGFROMMP(mp1), LONGFROMMP(mp2));
  const auto* creation = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
  // Must follow the creation of the status window and buttons, which it positions.
  LayoutClient(client, creation != nullptr ? creation->cx : 0, creation != nullptr ? creation->cy : 0);
  SizeMainWindow();
}

// The scroll-bar actions that scroll; the others (the thumb being dragged,
// the end of an action) do nothing.
bool IsScrollAction(USHORT code) {
  return code == SB_LINEUP || code == SB_LINEDOWN || code == SB_PAGEUP || code == SB_PAGEDOWN ||
         code == SB_SLIDERPOSITION;
}

// The scroll distance of a scroll-bar action: a line is 1, a page the
// visible extent less 2, the slider its distance from the origin.
SHORT ScrollDistance(USHORT code, SHORT slider, SHORT origin, SHORT visible) {
  // With 23 visible rows a page is 21, so two rows stay in view. A slider at 10 with the origin at
  // 4 gives 6.
  switch (code) {
    case SB_LINEUP:
      return -1;
    case SB_LINEDOWN:
      return 1;
    case SB_PAGEUP:
      return static_cast<SHORT>(-(visible - 2));
    case SB_PAGEDOWN:
      return static_cast<SHORT>(visible - 2);
    case SB_SLIDERPOSITION:
      return static_cast<SHORT>(slider - origin);
    default:
      return 0;
  }
}

void Scroll(bool vertical, MPARAM mp2) {
  // Waiting comes before reading the origin, so the slider distance is measured from the origin as
  // it stands after the wait.
  WaitForBusyGate();
  SHORT originRow = 0;
  SHORT originColumn = 0;
  VioGetOrg(&originRow, &originColumn, editor.presentationSpace);
  // The high word holds the action and the low word the slider position.
  const USHORT code = SHORT2FROMMP(mp2);
  if (!IsScrollAction(code)) return;
  const SHORT slider = static_cast<SHORT>(SHORT1FROMMP(mp2));
  const SHORT distance = vertical ? ScrollDistance(code, slider, originRow, editor.visibleRows)
                                  : ScrollDistance(code, slider, originColumn, editor.visibleColumns);
  if (vertical) {
    // ScrollView takes the column distance first, then the rows.
    ScrollView(0, distance);
  } else {
    ScrollView(distance, 0);
  }
}

}  // namespace

MRESULT EXPENTRY ClientWindowProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_CREATE:
      CreateClient(window, mp1, mp2);
      return 0;
    case WM_DESTROY:
      // The space is detached from its device context before it is destroyed.
      VioAssociate(NULLHANDLE, editor.presentationSpace);
      VioDestroyPS(editor.presentationSpace);
      editor.presentationSpace = NULLHANDLE;
      editor.screenBuffer = nullptr;
      return 0;
    case WM_SIZE:
      // The AVIO default procedure has to learn the new size before the layout sets origin and
      // cursor.
      WinDefAVioWindowProc(window, static_cast<USHORT>(message), LONGFROMMP(mp1), LONGFROMMP(mp2));
      LayoutClient(window, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
      LeaveMap();
      InvalidateStatus();
      return WinDefWindowProc(window, message, mp1, mp2);
    case WM_ACTIVATE:
      if (SHORT1FROMMP(mp1)) WinSetFocus(HWND_DESKTOP, window);
      return 0;
    case WM_COMMAND:
      WaitForBusyGate();
      DispatchCommand(window, SHORT1FROMMP(mp1));
      return 0;
    case WM_CLOSE:
      WaitForBusyGate();
      // Returning without the default procedure keeps Presentation Manager from posting WM_QUIT
      // itself, so the exit command decides.
      DispatchCommand(window, IDM_EXIT);
      return 0;
    case WM_HELP:
      GiveContextHelp();
      return (MRESULT)TRUE;
    case WM_PAINT: {
      RECTL invalid = {};
      // Begin and end are needed even though the drawing call takes no handle: they validate the
      // region, and without them WM_PAINT would keep returning.
      const HPS ps = WinBeginPaint(window, NULLHANDLE, &invalid);
      ShowPresentationSpace();
      WinEndPaint(ps);
      return 0;
    }
    case WM_ERASEBACKGROUND:
      // TRUE asks Presentation Manager to erase the area in the window colour.
      return (MRESULT)TRUE;
    case WM_VSCROLL:
      Scroll(true, mp2);
      return 0;
    case WM_HSCROLL:
      Scroll(false, mp2);
      return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
      LeaveMap();
      return PlaceCursorByMouse(window, message, mp1, mp2, false);
    case WM_BUTTON1DBLCLK:
      // LeaveMap is not repeated here, since the first press of a double click already arrived as
      // WM_BUTTON1DOWN.
      return PlaceCursorByMouse(window, message, mp1, mp2, true);
    case WM_CHAR:
      return HandleClientKey(window, mp1, mp2);
    case WM_MINMAXFRAME:
      return HandleMinMax(static_cast<PSWP>(PVOIDFROMMP(mp1)));
    default:
      return WinDefWindowProc(window, message, mp1, mp2);
  }
}

}  // namespace kelvor
