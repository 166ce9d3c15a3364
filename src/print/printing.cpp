#include "print/printing.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

#include "core/text_window.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "print/print_thread.h"
#include "print/printer_target.h"
#include "print/screen_image.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "print/shell_semaphores.h"
#include "view/status_bar.h"

namespace kelvor {

namespace {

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

// The queue the running (or last) job asks for, for the window thread's
// notices.
struct AskedQueue {
  std::mutex mutex;
  std::string name = PrinterTarget{}.queue;
};
AskedQueue& Asked() {
  static AskedQueue asked;
  return asked;
}

void SetQueueAskedFor(const std::string& name) {
  AskedQueue& asked = Asked();
  std::lock_guard<std::mutex> guard(asked.mutex);
  asked.name = name;
}

// True when the spooler accepted the whole job.
bool SpoolImage(HAB anchorBlock, unsigned char* image, std::size_t length) {
  const PrinterTarget& target = Target();
  DEVOPENSTRUC open = {};
  open.pszLogAddress = target.queue.c_str();
  open.pszDriverName = target.driver.c_str();
  open.pdriv = nullptr;
  open.pszDataType = kRawData;
  const HDC dc = DevOpenDC(anchorBlock, OD_QUEUED, "*", kOpenDataFields, reinterpret_cast<PDEVOPENDATA>(&open),
                           NULLHANDLE);
  if (dc == DEV_ERROR) return false;
  bool spooled = false;
  char name[] = "AvioDoc";
  static_assert(sizeof name == sizeof kDocumentName);
  if (DevEscape(dc, DEVESC_STARTDOC, kDocumentNameLength, reinterpret_cast<PBYTE>(name), nullptr, nullptr) ==
      DEV_OK) {
    if (DevEscape(dc, DEVESC_RAWDATA, static_cast<LONG>(length), image, nullptr, nullptr) == DEV_OK) {
      USHORT jobNumber = 0;
      LONG outLength = sizeof jobNumber;
      spooled = DevEscape(dc, DEVESC_ENDDOC, 0, nullptr, &outLength, reinterpret_cast<PBYTE>(&jobNumber)) == DEV_OK;
    } else {
      DevEscape(dc, DEVESC_ABORTDOC, 0, nullptr, nullptr, nullptr);
    }
  }
  DevCloseDC(dc);
  return spooled;
}

// A notice under the program title: the string resource, a format with one
// %s, filled with the queue's name.
void ShowQueueNotice(HWND owner, ULONG stringId, const std::string& queue) {
  ComposedMessage hold;
  char format[kStringResourceMax + 1] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, stringId, sizeof format, format);
  char text[kStringResourceMax + 1] = {};
  const std::size_t mark = std::string_view(format).find("%s");
  if (mark == std::string_view::npos) {
    std::snprintf(text, sizeof text, "%s", format);
  } else {
    std::snprintf(text, sizeof text, "%.*s%s%s", static_cast<int>(mark), format, queue.c_str(), format + mark + 2);
  }
  SetMessageTitle(editor.programTitle);
  SetMessageBody(text);
  ShowNotice(owner, kComposedMessage);
}

}  // namespace

std::string QueueAskedFor() {
  AskedQueue& asked = Asked();
  std::lock_guard<std::mutex> guard(asked.mutex);
  return asked.name;
}

void ShowNothingPrinted(const std::string& queue) { ShowQueueNotice(editor.frameWindow, IDS_NOTHING_PRINTED, queue); }

void ShowPrintAbandoned(const std::string& queue) { ShowQueueNotice(editor.frameWindow, IDS_PRINT_ABANDONED, queue); }

PrintOutcome PrintScreenImage(HAB anchorBlock) {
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
      return PrintOutcome::Reported;
    }
    CopyScreenImage(editor.screenBuffer, rows, editor.psColumns, image);
  }
  ReleaseBusyGate();
  SetQueueAskedFor(Target().queue);
  if (image == nullptr) return PrintOutcome::NotPrinted;

  LookUpDefaultPrinter(Target());
  SetQueueAskedFor(Target().queue);
  // A job abandoned at exit while the lookup waited goes no further.
  const bool spooled = !PrintThreadAbandoned() && SpoolImage(anchorBlock, image, length);
  delete[] image;
  return spooled ? PrintOutcome::Printed : PrintOutcome::NotPrinted;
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
