/*
 * Runs the modal question of which drives to survey and animates a bitmap in the dialog.
 * WM_INITDLG and each activation start a timer whose tick stops it again: the first tick acquires
 * the drawing objects and grows the picture, a later one redraws it whole. Every answer goes
 * through Choose, which shrinks the picture, frees the objects, stores the scope in the editor
 * state and dismisses the dialog. The objects and the timer flag are file-wide state, so one such
 * dialog may run at a time.
 */
#include "panels/drive_check.h"

#include <cstdio>
#include <cstring>

#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/drive_check_ids.h"
#include "resources/drive_check_picture.h"
#include "resources/string_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"

namespace kelvor {
namespace {

constexpr ULONG kTimerMilliseconds = 600;
// Milliseconds after each of the three shrinking steps, so the answer holds the thread for about
// 450 ms.
constexpr ULONG kShrinkPause = 150;
// The system colours the picture is drawn with (used for a monochrome form).
constexpr LONG kPictureForeground = -20;
constexpr LONG kPictureBackground = -26;

// The animation's objects, from the first tick to the choice.
struct Animation {
  // Set at the first tick even when an object could not be made, so nothing is acquired twice.
  bool prepared = false;
  HDC memoryContext = NULLHANDLE;
  HPS memorySpace = NULLHANDLE;
  HBITMAP picture = NULLHANDLE;
  HPS dialogSpace = NULLHANDLE;
  LONG x = 0, y = 0, cx = 0, cy = 0;  // the picture frame in the dialog
};

Animation animation;

// Whether the picture timer runs. It is stopped only while it runs: stopping a
// stopped timer fails, and would leave its error to whatever report came next.
bool timerRunning = false;

// Starting a timer whose number already runs on this window resets it, so WM_INITDLG and
// WM_ACTIVATE may both call this.
void StartPictureTimer(HWND dialog) {
  timerRunning = WinStartTimer(editor.anchorBlock, dialog, ID_DRIVE_CHECK_TIMER, kTimerMilliseconds) != 0;
}

void StopPictureTimer(HWND dialog) {
  if (!timerRunning) return;
  timerRunning = false;
  WinStopTimer(editor.anchorBlock, dialog, ID_DRIVE_CHECK_TIMER);
}

void ReadFrame(HWND dialog, USHORT location) {
  SWP position = {};
  if (!WinQueryWindowPos(WinWindowFromID(dialog, ID_DRIVE_CHECK_PICTURE), &position)) {
    ReportWindowError(location, dialog);
  }
  animation.x = position.x;
  animation.y = position.y;
  animation.cx = position.cx;
  animation.cy = position.cy;
}

// The frame shrunk by `step` fifths of its size, half on each side.
RECTL FrameShrunkBy(LONG step) {
  // Step 0 is the whole frame. For cx = 100, step 3 gives dx = 3 * 20 / 2 = 30 and a width of 40;
  // the division by 5 comes first and drops the remainder, so 103 also gives 30 and a width of 43.
  const LONG dx = step * (animation.cx / 5) / 2;
  const LONG dy = step * (animation.cy / 5) / 2;
  return RECTL{animation.x + dx, animation.y + dy, animation.x + animation.cx - dx, animation.y + animation.cy - dy};
}

void DrawPictureInto(HWND dialog, RECTL rectangle) {
  if (animation.picture == NULLHANDLE || animation.dialogSpace == NULLHANDLE) return;
  // DBM_STRETCH makes WinDrawBitmap read a whole rectangle through its point parameter, hence the
  // cast.
  if (!WinDrawBitmap(animation.dialogSpace, animation.picture, nullptr, reinterpret_cast<PPOINTL>(&rectangle),
                     kPictureForeground, kPictureBackground, DBM_STRETCH)) {
    ReportWindowError(kLocationDriveCheckDrawPicture, dialog);
  }
}

// The bitmap in the form the display keeps: black and white when its first
// format has one bit a pel, else 16 colours with the picture's palette.
HBITMAP CreatePicture(HWND dialog) {
  LONG formats[2] = {0, 0};
  if (!GpiQueryDeviceBitmapFormats(animation.memorySpace, 2, formats)) {
    ReportWindowError(kLocationDriveCheckBitmapFormats, dialog);
  }
  // The formats come as pairs of planes and bits a pel, so formats[1] is the bit count of the
  // first pair.
  const bool monochrome = formats[1] == 1;
  // The header and a colour table of 16 entries.
  struct {
    BITMAPINFO2 info;
    // BITMAPINFO2 itself ends with one colour, and these 15 directly after it make 16.
    RGB2 moreColours[15];
  } table = {};
  // The colour table follows the whole header.
  table.info.cbFix = sizeof(BITMAPINFOHEADER2);
  table.info.cx = kDriveCheckPictureWidth;
  table.info.cy = kDriveCheckPictureHeight;
  table.info.cPlanes = 1;
  table.info.cBitCount = monochrome ? 1 : 4;
  RGB2* colours = table.info.argbColor;
  if (monochrome) {
    colours[0] = RGB2{0, 0, 0, 0};
    colours[1] = RGB2{0xFF, 0xFF, 0xFF, 0};
  } else {
    for (int i = 0; i < 16; ++i) {
      // RGB2 starts with blue, so the red, green and blue bytes of a palette entry are taken in
      // reverse.
      colours[i] = RGB2{driveCheckPalette[i][2], driveCheckPalette[i][1], driveCheckPalette[i][0], 0};
    }
  }
  BITMAPINFOHEADER2 header = {};
  // A shortened header that ends after cBitCount: cbFix, cx, cy, cPlanes and cBitCount take 4 + 4
  // + 4 + 2 + 2 = 16 bytes.
  header.cbFix = 16;
  header.cx = kDriveCheckPictureWidth;
  header.cy = kDriveCheckPictureHeight;
  header.cPlanes = 1;
  header.cBitCount = table.info.cBitCount;
  const unsigned char* bits = monochrome ? driveCheckPictureMono : driveCheckPictureColour;
  const HBITMAP bitmap = GpiCreateBitmap(animation.memorySpace, &header, CBM_INIT, const_cast<PBYTE>(bits),
                                         &table.info);
  if (bitmap == NULLHANDLE) ReportWindowError(kLocationDriveCheckBitmap, dialog);
  return bitmap;
}

// A failed step is reported and the rest still runs; DrawPictureInto then draws nothing if the
// picture or the dialog's space is missing.
void PreparePicture(HWND dialog) {
  StopPictureTimer(dialog);
  animation.prepared = true;
  ReadFrame(dialog, kLocationDriveCheckFrame);
  animation.memoryContext = DevOpenDC(editor.anchorBlock, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
  if (animation.memoryContext == NULLHANDLE) ReportWindowError(kLocationDriveCheckMemoryContext, dialog);
  SIZEL size = {static_cast<LONG>(kDriveCheckPictureWidth), static_cast<LONG>(kDriveCheckPictureHeight)};
  // GPIA_ASSOC ties the space to the memory context here, so the context must be opened first and
  // closed last.
  animation.memorySpace = GpiCreatePS(editor.anchorBlock, animation.memoryContext, &size, PU_PELS | GPIA_ASSOC);
  if (animation.memorySpace == NULLHANDLE) ReportWindowError(kLocationDriveCheckMemorySpace, dialog);
  if (!GpiSetDrawingMode(animation.memorySpace, DM_DRAW)) ReportWindowError(kLocationDriveCheckDrawingMode, dialog);
  animation.dialogSpace = WinGetPS(dialog);
  if (animation.dialogSpace == NULLHANDLE) ReportWindowError(kLocationDriveCheckDialogSpace, dialog);
  animation.picture = CreatePicture(dialog);
  // The picture grows from the middle of its frame to the whole frame.
  for (LONG step = 3; step >= 0; --step) DrawPictureInto(dialog, FrameShrunkBy(step));
}

void RedrawPicture(HWND dialog) {
  StopPictureTimer(dialog);
  DrawPictureInto(dialog, FrameShrunkBy(0));
}

void FillCyan(HWND dialog, RECTL rectangle) {
  if (animation.dialogSpace == NULLHANDLE) return;
  if (!WinFillRect(animation.dialogSpace, &rectangle, CLR_CYAN)) ReportWindowError(kLocationDriveCheckFill, dialog);
}

void ShrinkPicture(HWND dialog) {
  // An answer before the first tick finds nothing prepared and returns at once.
  if (!animation.prepared) return;
  ReadFrame(dialog, kLocationDriveCheckShrinkFrame);
  RECTL current = FrameShrunkBy(0);
  for (LONG step = 1; step <= 3; ++step) {
    // The rectangle drawn last is painted over first, since the next one is smaller and would
    // leave its rim visible.
    FillCyan(dialog, current);
    current = FrameShrunkBy(step);
    DrawPictureInto(dialog, current);
    DosSleep(kShrinkPause);
  }
  FillCyan(dialog, current);
  if (animation.dialogSpace != NULLHANDLE && !WinReleasePS(animation.dialogSpace)) {
    ReportWindowError(kLocationDriveCheckReleaseSpace, dialog);
  }
  // The bitmap goes before the space it was made with, and the space before its context.
  if (animation.picture != NULLHANDLE && !GpiDeleteBitmap(animation.picture)) {
    ReportWindowError(kLocationDriveCheckDeleteBitmap, dialog);
  }
  if (animation.memorySpace != NULLHANDLE && !GpiDestroyPS(animation.memorySpace)) {
    ReportWindowError(kLocationDriveCheckDestroySpace, dialog);
  }
  if (animation.memoryContext != NULLHANDLE) DevCloseDC(animation.memoryContext);
  // Back to null handles and not prepared, so a later dialog starts afresh and a second call does
  // nothing.
  animation = Animation{};
}

// Shrinking comes before the dismissal because it draws in the dialog, whose window must still
// exist.
void Choose(HWND dialog, char scope) {
  StopPictureTimer(dialog);
  ShrinkPicture(dialog);
  editor.surveyScope = scope;
  WinDismissDlg(dialog, TRUE);
}

void ShowDriveCheckHelp(HWND dialog) {
  char text[256] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, IDS_DRIVE_CHECK_HELP, sizeof text, text);
  ComposedMessage composing;
  FormatMessageTitle("%s\nChecking volume label and format", editor.programTitle);
  SetMessageBody(text);
  ShowNotice(dialog, kComposedMessage);
}

MRESULT EXPENTRY DriveCheckProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      WinSetDlgItemText(dialog, ID_DRIVE_CHECK_LINE_1, textTable[kTextAboutFirstLine]);
      WinSetDlgItemText(dialog, ID_DRIVE_CHECK_LINE_2, textTable[kTextAboutSecondLine]);
      // Shown at once, the dialog is active: its timer runs from now on.
      StartPictureTimer(dialog);
      return MRFROMSHORT(FALSE);
    case WM_ACTIVATE:
      if (SHORT1FROMMP(mp1)) StartPictureTimer(dialog);
      return WinDefDlgProc(dialog, message, mp1, mp2);
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) != ID_DRIVE_CHECK_TIMER) return WinDefDlgProc(dialog, message, mp1, mp2);
      if (animation.prepared) {
        RedrawPicture(dialog);
      } else {
        PreparePicture(dialog);
      }
      // A file to edit was named: only the hard and external drives matter.
      if (editor.firstArgument != nullptr) Choose(dialog, 'H');
      return MRFROMSHORT(0);
    case WM_HELP:
      ShowDriveCheckHelp(dialog);
      return MRFROMSHORT(0);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_DRIVE_CHECK_A:
        case ID_DRIVE_CHECK_A_WIDE:
        // Escape arrives as DID_CANCEL and counts as an answer, so the scope is set.
        case DID_CANCEL:
          Choose(dialog, 'A');
          return MRFROMSHORT(0);
        case ID_DRIVE_CHECK_ALL:
        case ID_DRIVE_CHECK_ALL_WIDE:
          Choose(dialog, 'B');
          return MRFROMSHORT(0);
        case ID_DRIVE_CHECK_HARD:
        case ID_DRIVE_CHECK_HARD_WIDE:
          Choose(dialog, 'H');
          return MRFROMSHORT(0);
        case ID_DRIVE_CHECK_HELP:
          ShowDriveCheckHelp(dialog);
          return MRFROMSHORT(0);
        default:
          // WinDefDlgProc would dismiss the dialog on an unknown command, with no scope stored and
          // the drawing objects still held.
          return MRFROMSHORT(0);
      }
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

}  // namespace

bool AskDriveCheck() {
  // The report below is of this dialog alone.
  ForgetWindowError();
  const ULONG result =
      WinDlgBox(HWND_DESKTOP, editor.frameWindow, DriveCheckProcedure, NULLHANDLE, IDD_DRIVE_CHECK, nullptr);
  if (result == DID_ERROR) {
    ReportWindowError(kLocationDriveCheckDialog, editor.frameWindow);
    return false;
  }
  return true;
}

}  // namespace kelvor
