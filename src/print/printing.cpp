#include "print/printing.h"

#include <new>

#include "disk/text_window.h"
#include "messages/message_reporter.h"
#include "print/print_thread.h"
#include "print/printer_target.h"
#include "print/screen_image.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "shell/editor_state.h"
#include "shell/option_items.h"
#include "shell/shell_semaphores.h"
#include "shell/status_bar.h"

namespace kelvor {

namespace {

constexpr USHORT kComposedMessage = 4;
constexpr USHORT kLocationPrintImage = 399;
constexpr char kDocumentName[] = "AvioDoc";
constexpr LONG kDocumentNameLength = 7;
constexpr char kRawData[] = "PM_Q_RAW";
constexpr LONG kOpenDataFields = 4;

// The names found by the last successful lookup, kept for later prints. Only
// the print thread uses them.
PrinterTarget& Target() {
  static PrinterTarget target;
  return target;
}

void SpoolImage(HAB anchorBlock, unsigned char* image, std::size_t length) {
  const PrinterTarget& target = Target();
  DEVOPENSTRUC open = {};
  open.pszLogAddress = target.queue.c_str();
  open.pszDriverName = target.driver.c_str();
  open.pdriv = nullptr;
  open.pszDataType = kRawData;
  const HDC dc = DevOpenDC(anchorBlock, OD_QUEUED, "*", kOpenDataFields, reinterpret_cast<PDEVOPENDATA>(&open),
                           NULLHANDLE);
  if (dc == DEV_ERROR) return;
  char name[] = "AvioDoc";
  static_assert(sizeof name == sizeof kDocumentName);
  if (DevEscape(dc, DEVESC_STARTDOC, kDocumentNameLength, reinterpret_cast<PBYTE>(name), nullptr, nullptr) ==
      DEV_OK) {
    if (DevEscape(dc, DEVESC_RAWDATA, static_cast<LONG>(length), image, nullptr, nullptr) == DEV_OK) {
      USHORT jobNumber = 0;
      LONG outLength = sizeof jobNumber;
      DevEscape(dc, DEVESC_ENDDOC, 0, nullptr, &outLength, reinterpret_cast<PBYTE>(&jobNumber));
    } else {
      DevEscape(dc, DEVESC_ABORTDOC, 0, nullptr, nullptr, nullptr);
    }
  }
  DevCloseDC(dc);
}

}  // namespace

void PrintScreenImage(HAB anchorBlock) {
  // The window thread acts on no command, key or scroll request while the
  // cells are copied.
  HoldBusyGate();
  const USHORT rows = PrintedRows(CountUsedRows(), editor.screenBufferLength, editor.psColumns);
  const std::size_t length = ScreenImageLength(rows, editor.psColumns);
  unsigned char* image = nullptr;
  if (rows != 0 && editor.screenBuffer != nullptr) {
    image = new (std::nothrow) unsigned char[length];
    if (image == nullptr) {
      // The gate opens before the report: its box needs the window thread.
      ReleaseBusyGate();
      ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationPrintImage, editor.frameWindow);
      return;
    }
    CopyScreenImage(editor.screenBuffer, rows, editor.psColumns, image);
  }
  ReleaseBusyGate();
  if (image == nullptr) return;

  LookUpDefaultPrinter(Target());
  SpoolImage(anchorBlock, image, length);
  delete[] image;
}

void RequestPrint() {
  // The request marks the job at once (in the same step as the test), so that
  // a second request made before the print thread has taken this one is
  // refused as well.
  if (IsDisabled(IDM_PRINT_BUFFER_MENU) || IsDisabled(IDM_PRINT_TO_PRINTER) || editor.printing.exchange(1) != 0) {
    ComposedMessage hold;
    char text[kStringResourceMax + 1] = {};
    WinLoadString(editor.anchorBlock, NULLHANDLE, IDS_PRINT_IN_PROGRESS, sizeof text, text);
    SetMessageTitle(editor.programTitle);
    SetMessageBody(text);
    ShowNotice(editor.frameWindow, kComposedMessage);
    return;
  }
  InvalidateStatus();
  if (!WinPostQueueMsg(editor.printQueue, kPrintRequest, MPVOID, MPVOID)) {
    editor.printing = 0;
    InvalidateStatus();
  }
}

}  // namespace kelvor
