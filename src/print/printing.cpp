#include "print/printing.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "disk/text_window.h"
#include "messages/message_reporter.h"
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
constexpr ULONG kPrintThreadStack = 16384;
constexpr char kDocumentName[] = "AvioDoc";
constexpr LONG kDocumentNameLength = 7;
constexpr char kRawData[] = "PM_Q_RAW";
constexpr LONG kOpenDataFields = 4;

// `printing` is written by the print thread (and by the request, see
// RequestPrint) and read by the window thread.
std::atomic_ref<BOOL> Printing() { return std::atomic_ref<BOOL>(editor.printing); }

// The names found by the last successful lookup, kept for later prints. Only
// the print thread uses them.
PrinterTarget& Target() {
  static PrinterTarget target;
  return target;
}

// Start-up waits until the thread has made its queue (or failed to);
// shutdown until it is about to end.
struct StartSignal {
  std::mutex mutex;
  std::condition_variable changed;
  bool ready = false;
  bool ending = false;
};
StartSignal& Started() {
  static StartSignal signal;
  return signal;
}

void SignalStarted() {
  StartSignal& signal = Started();
  std::lock_guard<std::mutex> guard(signal.mutex);
  signal.ready = true;
  signal.changed.notify_all();
}

void SignalEnding() {
  StartSignal& signal = Started();
  std::lock_guard<std::mutex> guard(signal.mutex);
  signal.ending = true;
  signal.changed.notify_all();
}

bool EndingWithin(std::chrono::milliseconds time) {
  StartSignal& signal = Started();
  std::unique_lock<std::mutex> guard(signal.mutex);
  return signal.changed.wait_for(guard, time, [&] { return signal.ending; });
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

VOID APIENTRY PrintThread(ULONG) {
  const HAB anchorBlock = WinInitialize(0);
  const HMQ queue = WinCreateMsgQueue(anchorBlock, 0);
  editor.printQueue = queue;
  DosSetPriority(PRTYS_THREAD, PRTYC_NOCHANGE, -1, 0);
  SignalStarted();
  if (queue != NULLHANDLE) {
    QMSG message;
    while (WinGetMsg(anchorBlock, &message, NULLHANDLE, 0, 0)) {
      if (message.msg == kEndPrintRequest) break;
      if (message.msg != kPrintRequest) continue;
      Printing().store(1);
      InvalidateStatus();
      PrintScreenImage(anchorBlock);
      Printing().store(0);
      InvalidateStatus();
    }
  }
  editor.printQueue = NULLHANDLE;
  WinDestroyMsgQueue(queue);
  WinTerminate(anchorBlock);
  SignalEnding();
  DosEnterCritSec();
  PostPrintThreadDone();
  DosExit(EXIT_THREAD, 0);
}

void StartPrinting() {
  StartSignal& signal = Started();
  {
    std::lock_guard<std::mutex> guard(signal.mutex);
    signal.ready = false;
    signal.ending = false;
  }
  TID thread = 0;
  if (DosCreateThread(&thread, PrintThread, 0, STACK_SPARSE, kPrintThreadStack) != NO_ERROR) return;
  std::unique_lock<std::mutex> guard(signal.mutex);
  signal.changed.wait(guard, [&] { return signal.ready; });
}

void StopPrinting() {
  ResetPrintThreadDone();
  if (!WinPostQueueMsg(editor.printQueue, kEndPrintRequest, MPVOID, MPVOID)) return;
  // A job still running ends with a repaint of the status bar, which runs on
  // this thread: serve such calls while waiting.
  while (!EndingWithin(std::chrono::milliseconds(5))) {
    QMSG message;
    WinPeekMsg(editor.anchorBlock, &message, NULLHANDLE, 0, 0, PM_NOREMOVE);
  }
  WaitForPrintThreadDone();
}

void RequestPrint() {
  if (IsDisabled(IDM_PRINT_BUFFER_MENU) || IsDisabled(IDM_PRINT_TO_PRINTER) || Printing().load() != 0) {
    ComposedMessage hold;
    char text[kStringResourceMax + 1] = {};
    WinLoadString(editor.anchorBlock, NULLHANDLE, IDS_PRINT_IN_PROGRESS, sizeof text, text);
    SetMessageTitle(editor.programTitle);
    SetMessageBody(text);
    ShowNotice(editor.frameWindow, kComposedMessage);
    return;
  }
  // The request marks the job at once, so that a second request made before
  // the print thread has taken this one is refused as well.
  Printing().store(1);
  InvalidateStatus();
  if (!WinPostQueueMsg(editor.printQueue, kPrintRequest, MPVOID, MPVOID)) {
    Printing().store(0);
    InvalidateStatus();
  }
}

}  // namespace kelvor
