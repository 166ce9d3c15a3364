// A small PM program for the --script driver's end-to-end test: a frame with a
// menu, a client with a text-cell presentation space and a status bar, one
// dialog, message boxes, a beep and a mode report. Written against the OS/2
// names only, as the program is.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "os2.h"

namespace {

// The end-to-end scripts address these by number, as in "cmd 10" or "answer 100", so a changed
// value must be changed there too.
enum : ULONG {
  kMenuId = 1,
  kDialogId = 100,
  kCommandAsk = 10,
  kCommandMessage = 11,
  kCommandExit = 12,
  kUpperText = 101,
  kLowerText = 102,
  kNameLabel = 103,
  kNameField = 104,
  kLoudCheck = 105,
  kCountList = 106,
  kMoreButton = 107,
  kProgressId = 110,
  kProgressText = 111,
  kStepButton = 112,
  kCommandProgress = 13,
  kStatusId = 4825,
};

// The show step of a script prints the controls in this order. Positions count upward from the
// bottom edge, so the text at 80 is on top and the buttons at 4 are at the bottom. The More button
// starts disabled and is enabled in WM_INITDLG.
const KVRCONTROL kDialogControls[] = {
    {WC_STATIC, kUpperText, "Who is there?", WS_VISIBLE | SS_TEXT | DT_WORDBREAK, 8, 80, 180, 10},
    {WC_STATIC, kLowerText, "Say \"hello\"\nnicely", WS_VISIBLE | SS_TEXT | DT_WORDBREAK, 8, 64, 180, 14},
    {WC_STATIC, kNameLabel, "Name:", WS_VISIBLE | SS_TEXT, 8, 50, 30, 8},
    {WC_ENTRYFIELD, kNameField, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 40, 50, 100, 8},
    {WC_BUTTON, kLoudCheck, "~Loud", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 8, 38, 60, 10},
    {WC_LISTBOX, kCountList, "", WS_VISIBLE | WS_TABSTOP, 80, 20, 60, 28},
    {WC_BUTTON, DID_OK, "~OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 8, 4, 40, 12},
    {WC_BUTTON, DID_CANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 56, 4, 40, 12},
    {WC_BUTTON, kMoreButton, "~More", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED, 104, 4, 40, 12},
};
const KVRDLGTEMPLATE kDialog = {kDialogId, "Greeting", WS_VISIBLE, FCF_TITLEBAR | FCF_DLGBORDER,
                                20, 20, 200, 96, kDialogControls, KVR_COUNT(kDialogControls)};
// A modeless window owned by the desktop, as a progress window is.
const KVRCONTROL kProgressControls[] = {
    {WC_STATIC, kProgressText, "Step 0", WS_VISIBLE | SS_TEXT, 8, 30, 100, 10},
    {WC_BUTTON, kStepButton, "~Step", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 8, 4, 40, 12},
};
const KVRDLGTEMPLATE kProgress = {kProgressId, "Progress of the demo", WS_VISIBLE, FCF_TITLEBAR | FCF_DLGBORDER,
                                  240, 20, 120, 50, kProgressControls, KVR_COUNT(kProgressControls)};
const KVRDLGTEMPLATE* const kDialogs[] = {&kDialog, &kProgress};

const KVRMENUITEM kFileItems[] = {
    {kCommandAsk, "~Ask...", MIS_TEXT, 0, nullptr, 0},
    {kCommandMessage, "~Message", MIS_TEXT, 0, nullptr, 0},
    {kCommandProgress, "~Progress", MIS_TEXT, 0, nullptr, 0},
    {kCommandExit, "E~xit", MIS_TEXT, 0, nullptr, 0},
};
const KVRMENUITEM kBarItems[] = {{200, "~File", MIS_TEXT, 0, kFileItems, KVR_COUNT(kFileItems)}};
const KVRMENU kMenus[] = {{kMenuId, kBarItems, KVR_COUNT(kBarItems)}};

// The tables nest by pointer and count, from the items up to this one, which main binds before it
// creates a window that needs the menu.
const KVRRESOURCES kResources = {"Automation demo", kDialogs, KVR_COUNT(kDialogs), kMenus,
                                 KVR_COUNT(kMenus), nullptr, 0, nullptr, 0, nullptr, 0};

HAB anchor;
// Set when WinCreateStdWindow returns, so it is still null while the client handles WM_CREATE.
HWND frame;
// Created in the client's WM_CREATE and destroyed by main after the frame is gone.
HVPS cells;
// Filled by GreetingProc on OK and read by the Ask command afterwards. The longest result is 63
// characters of name, a mark, a blank and 15 of list text, 80 in all, so it fits.
char greeting[128] = "nobody";
int commands = 0;

// Changes just the cells the text covers: a shorter text leaves the end of a longer one standing.
// The cursor does not move, and the window must be invalidated for a later change to be painted.
void Write(USHORT row, const char* text) {
  VioWrtCharStr(text, static_cast<USHORT>(std::strlen(text)), row, 0, cells);
}

MRESULT EXPENTRY ProgressProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Counts over the whole run, not per window.
  static int steps = 0;
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == kStepButton) {
    char text[32];
    std::snprintf(text, sizeof text, "Step %d", ++steps);
    WinSetDlgItemText(dialog, kProgressText, text);
    return MRFROMLONG(0);
  }
  // The default procedure would dismiss the dialog on a command, so commands must not reach it.
  if (msg == WM_COMMAND) return MRFROMLONG(0);  // Escape does not close it
  return WinDefDlgProc(dialog, msg, mp1, mp2);
}

MRESULT EXPENTRY GreetingProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      // LIT_END appends, which keeps the lines in this order; a script's "select 2" therefore
      // means "two".
      for (const char* line : {"zero", "one", "two", "three"}) {
        WinSendDlgItemMsg(dialog, kCountList, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(line));
      }
      WinEnableWindow(WinWindowFromID(dialog, kMoreButton), TRUE);
      // FALSE tells the system that the focus was not set here, so it goes to the default control.
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == kMoreButton) {  // refills the list; the dialog stays
        WinSendDlgItemMsg(dialog, kCountList, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP("more"));
        WinSetDlgItemText(dialog, kUpperText, "Who else?");
        return MRFROMLONG(0);
      }
      if (SHORT1FROMMP(mp1) == DID_OK) {
        char name[64] = {};
        WinQueryDlgItemText(dialog, kNameField, sizeof name, name);
        // BM_QUERYCHECK answers 1 for a checked box.
        bool loud = LONGFROMMR(WinSendDlgItemMsg(dialog, kLoudCheck, BM_QUERYCHECK, MPVOID, MPVOID)) == 1;
        LONG line = static_cast<LONG>(
            LONGFROMMR(WinSendDlgItemMsg(dialog, kCountList, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID)));
        char count[16] = {};
        // Without a selection the answer is LIT_NONE, which is negative; count then stays empty
        // and the greeting ends in a blank.
        if (line >= 0) {
          WinSendDlgItemMsg(dialog, kCountList, LM_QUERYITEMTEXT, MPFROM2SHORT(line, sizeof count), MPFROMP(count));
        }
        std::snprintf(greeting, sizeof greeting, "%s%s %s", name, loud ? "!" : "", count);
        WinDismissDlg(dialog, DID_OK);
        return MRFROMLONG(0);
      }
      // Cancel and Escape both arrive as DID_CANCEL. The id becomes the result of WinDlgBox, and
      // the caller changes the title for DID_OK alone.
      WinDismissDlg(dialog, SHORT1FROMMP(mp1));
      return MRFROMLONG(0);
  }
  return WinDefDlgProc(dialog, msg, mp1, mp2);
}

// The count is read at paint time, so the client has only to raise it and invalidate this window.
MRESULT EXPENTRY StatusProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL area;
    // Begin and end of painting also validate the area; without them the system would keep asking
    // for a repaint.
    HPS ps = WinBeginPaint(window, NULLHANDLE, &area);
    WinFillRect(ps, &area, CLR_PALEGRAY);
    char text[64];
    std::snprintf(text, sizeof text, "Commands: %d", commands);
    POINTL at = {2, 2};
    GpiCharStringAt(ps, &at, static_cast<LONG>(std::strlen(text)), text);
    WinEndPaint(ps);
    return MRFROMLONG(0);
  }
  return WinDefWindowProc(window, msg, mp1, mp2);
}

MRESULT EXPENTRY ClientProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: {
      // The presentation space must exist before it is tied to the window's device context. It has
      // 32 rows of 76 cells, and at 16 by 8 pixels a cell that makes 608 by 512 pixels, the width
      // the status bar starts with.
      VioCreatePS(&cells, 32, 76, 0, FORMAT_4BYTE, 0);
      VioAssociate(WinOpenWindowDC(window), cells);
      VioSetDeviceCellSize(16, 8, cells);
      Write(0, "Automation demo");
      // Typed characters start here, at row 2, column 5.
      VioSetCurPos(2, 5, cells);
      // Needs the STATUS class, which main registers before it creates the frame.
      WinCreateWindow(window, "STATUS", "", WS_VISIBLE, 0, 0, 608, 20, window, HWND_TOP, kStatusId,
                      nullptr, nullptr);
      // FALSE lets the creation go on; TRUE would abort it.
      return MRFROMLONG(FALSE);
    }
    case WM_PAINT: {
      RECTL area;
      HPS ps = WinBeginPaint(window, NULLHANDLE, &area);
      VioShowPS(32, 76, 0, cells);
      WinEndPaint(ps);
      return MRFROMLONG(0);
    }
    case WM_SIZE:
      // The status bar keeps to the bottom of the client, across its width.
      WinSetWindowPos(WinWindowFromID(window, kStatusId), HWND_TOP, 0, 0, SHORT1FROMMP(mp2), 20,
                      SWP_MOVE | SWP_SIZE);
      return MRFROMLONG(0);
    case WM_BUTTON1DOWN: {
      SHORT cellHeight = 0, cellWidth = 0;
      VioGetDeviceCellSize(&cellHeight, &cellWidth, cells);
      RECTL rect;
      WinQueryWindowRect(window, &rect);
      // The casts keep the sign of the coordinates, which are 16-bit values packed into the
      // parameter.
      LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1));
      LONG y = static_cast<SHORT>(SHORT2FROMMP(mp1));
      char text[40];
      // Window coordinates count upward from the bottom and rows count downward from the top, so y
      // is turned over first. In a client 540 high, the point 84, 480 gives (540 - 1 - 480) / 16 =
      // 3 and 84 / 8 = 10, hence "clicked 3 10".
      std::snprintf(text, sizeof text, "clicked %ld %ld", static_cast<long>((rect.yTop - 1 - y) / cellHeight),
                    static_cast<long>(x / cellWidth));
      Write(1, text);
      WinInvalidateRect(window, nullptr, FALSE);
      return MRFROMLONG(TRUE);
    }
    case WM_CHAR:
      // A key sends one message going down and another coming up; taking both would write the
      // character twice.
      if ((SHORT1FROMMP(mp1) & KC_CHAR) && !(SHORT1FROMMP(mp1) & KC_KEYUP)) {
        char typed[2] = {static_cast<char>(SHORT1FROMMP(mp2)), 0};
        USHORT row = 0, column = 0;
        VioGetCurPos(&row, &column, cells);
        VioWrtCharStr(typed, 1, row, column, cells);
        // Writing does not move the cursor, so it is advanced by hand.
        VioSetCurPos(row, static_cast<USHORT>(column + 1), cells);
        WinInvalidateRect(window, nullptr, FALSE);
      }
      return MRFROMLONG(TRUE);
    case WM_COMMAND:
      // Counted before the command runs, and for unknown ids as well, so an open dialog is already
      // included.
      ++commands;
      WinInvalidateRect(WinWindowFromID(window, kStatusId), nullptr, FALSE);
      switch (SHORT1FROMMP(mp1)) {
        case kCommandAsk:
          // The dialog is modal: the call returns after it is dismissed, so greeting is complete
          // when the title is built.
          if (WinDlgBox(HWND_DESKTOP, frame, GreetingProc, NULLHANDLE, kDialogId, nullptr) == DID_OK) {
            char title[160];
            std::snprintf(title, sizeof title, "Hello %s", greeting);
            WinSetWindowText(frame, title);
            DosBeep(440, 30);
          }
          return MRFROMLONG(0);
        case kCommandMessage:
          // The script's dump shows the reported value as its mode line; MBID_YES is 6, hence
          // "mode: 6" after Yes.
          KvrAutomationReport("mode", static_cast<LONG>(WinMessageBox(
                                          HWND_DESKTOP, frame, "Line one\nsays \"hi\"", "Demo box", 0,
                                          MB_YESNO | MB_MOVEABLE)));
          return MRFROMLONG(0);
        case kCommandProgress:
          // The call returns at once and the main loop serves the window. With the desktop as
          // owner, it does not depend on the frame.
          WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, ProgressProc, NULLHANDLE, kProgressId, nullptr);
          return MRFROMLONG(0);
        case kCommandExit:
          WinPostMsg(window, WM_CLOSE, MPVOID, MPVOID);
          return MRFROMLONG(0);
      }
      return MRFROMLONG(0);
    case WM_CLOSE:
      // WM_CLOSE is not passed on to the default procedure, so answering No keeps the program
      // running. WM_QUIT makes WinGetMsg return false, which ends the loop in main.
      if (WinMessageBox(HWND_DESKTOP, frame, "Quit now?", "Demo", 0, MB_YESNO) == MBID_YES) {
        WinPostMsg(window, WM_QUIT, MPVOID, MPVOID);
      }
      return MRFROMLONG(0);
  }
  return WinDefWindowProc(window, msg, mp1, mp2);
}

}  // namespace

int main(int, char*[]) {
  // The resources come first because creating the frame looks up the menu. The queue needs the
  // anchor, and the classes must be registered before the windows that use them.
  KvrBindResources(&kResources);
  anchor = WinInitialize(0);
  HMQ queue = WinCreateMsgQueue(anchor, 0);
  WinRegisterClass(anchor, "DemoClient", ClientProc, CS_SIZEREDRAW, 0);
  WinRegisterClass(anchor, "STATUS", StatusProc, CS_SIZEREDRAW, 0);
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_TASKLIST;
  HWND client = NULLHANDLE;
  frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "DemoClient", "Automation demo", WS_VISIBLE,
                             NULLHANDLE, kMenuId, &client);
  if (frame == NULLHANDLE) return 1;
  WinSetWindowPos(frame, HWND_TOP, 10, 10, 640, 600, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  QMSG message;
  while (WinGetMsg(anchor, &message, NULLHANDLE, 0, 0)) WinDispatchMsg(anchor, &message);
  // Taken down in reverse: the window before the presentation space tied to it, and the queue
  // before the anchor.
  WinDestroyWindow(frame);
  VioDestroyPS(cells);
  WinDestroyMsgQueue(queue);
  WinTerminate(anchor);
  return 3;  // a program's own exit code comes through the script run
}
