// The window manager's own records: windows, classes, message queues and the
// helpers every part of PMWIN shares. Nothing here is visible to the program.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "os2.h"

class QTimer;
class QKeyEvent;
class QPainter;
class QPixmap;
class QRect;

namespace os2::pm {

// The built-in classes, numbered as PM numbers them (WC_FRAME is "#1" ...).
enum class Builtin : ULONG {
  None = 0,
  Frame = 1,
  ComboBox = 2,
  Button = 3,
  Menu = 4,
  Static = 5,
  EntryField = 6,
  ListBox = 7,
  ScrollBar = 8,
  TitleBar = 9,
};

struct WindowClass {
  std::string name;
  PFNWP procedure = nullptr;
  ULONG style = 0;
  ULONG windowDataBytes = 0;
  Builtin builtin = Builtin::None;
};

// The state a kind of window keeps beyond the common record.
struct Extension {
  virtual ~Extension() = default;
};

struct Queue;

struct Window {
  HWND handle = NULLHANDLE;
  std::shared_ptr<const WindowClass> windowClass;
  PFNWP procedure = nullptr;
  HWND parent = NULLHANDLE;
  HWND owner = NULLHANDLE;
  ULONG id = 0;
  ULONG style = 0;
  std::string text;  // CP850
  // The PM rectangle: position relative to the parent's bottom-left corner.
  LONG x = 0, y = 0, cx = 0, cy = 0;
  std::vector<BYTE> words;
  std::map<LONG, PVOID> pointerWords;
  std::vector<HWND> children;  // z-order, the top first
  std::shared_ptr<Queue> queue;
  QPointer<QWidget> widget;
  std::unique_ptr<Extension> extension;
  bool destroyed = false;

  template <class T>
  T* As() const {
    return dynamic_cast<T*>(extension.get());
  }
  Builtin Kind() const { return windowClass ? windowClass->builtin : Builtin::None; }
};

using WindowPtr = std::shared_ptr<Window>;

// ---- window table (window_table.cpp) ----
WindowPtr FindWindow(HWND hwnd);
// Like FindWindow, and records PMERR_INVALID_HWND when there is none.
WindowPtr FindWindowOrFail(HWND hwnd);
HWND AddWindow(const WindowPtr& window);
void RemoveWindow(HWND hwnd);
WindowPtr DesktopWindow();
WindowPtr ObjectWindow();
// The parent record for a handle that may be HWND_DESKTOP / HWND_OBJECT.
WindowPtr ResolveParent(HWND hwnd);
std::vector<WindowPtr> AllWindows();

std::shared_ptr<const WindowClass> FindClass(const std::string& name);
void RegisterClassRecord(const WindowClass& windowClass);
// "#3" for WC_BUTTON and for the text "#3"; the text itself otherwise.
std::string ClassNameFromParam(PCSZ pszClass);

// ---- errors (last_error.cpp) ----
void SetError(ULONG pmerr, ULONG severity = SEVERITY_ERROR);

// ---- queues and messages (queues.cpp) ----
struct SentCall;
struct Timer {
  HWND hwnd = NULLHANDLE;
  ULONG id = 0;
  ULONG interval = 0;
  std::chrono::steady_clock::time_point due;
  bool pending = false;
  QTimer* qtTimer = nullptr;  // main thread only
};

struct Queue {
  HMQ handle = NULLHANDLE;
  HAB hab = NULLHANDLE;
  std::thread::id thread;
  bool mainThread = false;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<QMSG> posted;
  std::deque<std::shared_ptr<SentCall>> sent;
  std::vector<Timer> timers;  // guarded by mutex
  HACCEL accelTable = NULLHANDLE;
  bool destroyed = false;
};

std::shared_ptr<Queue> CurrentQueue();
std::shared_ptr<Queue> FindQueue(HMQ hmq);
bool OnMainThread();
// Runs work on the thread that owns the window's queue (at once when that is
// this thread), waiting for it. Returns false when the window's thread is gone.
bool RunOnWindowThread(const WindowPtr& window, const std::function<void()>& work);
// The same on the main thread, which owns every widget (dialogs of worker threads run there).
bool RunOnMainThread(const std::function<void()>& work);
// Calls the window's procedure on this thread.
MRESULT CallProcedure(const WindowPtr& window, ULONG msg, MPARAM mp1, MPARAM mp2);
void PostToQueue(const std::shared_ptr<Queue>& queue, const QMSG& message);
// Serves the messages other threads sent to this thread's queue.
void ProcessSentMessages(const std::shared_ptr<Queue>& queue);
// WinGetMsg of a modal loop on this thread's queue: also gives up, false,
// as soon as stop() holds, even when no message comes (a procedure called
// straight from an input event may end the loop).
bool GetModalMessage(QMSG& message, const std::function<bool()>& stop);
// The dialog handler of the automation, if any (automation_hooks.cpp).
void CallDialogHandler(HWND dialog, ULONG templateId);
bool HaveDialogHandler();
void CallIdleHandler();
// Ensures QApplication exists (main thread).
void EnsureApplication();
// Drops the platform plugin's notices about unsupported window requests (platform_notices.cpp).
void InstallPlatformNoticeFilter();

// ---- timers (timers.cpp) ----
void ArmQtTimer(const std::shared_ptr<Queue>& queue, Timer& timer);
void StopTimersOf(HWND hwnd);
// Turns due timers into WM_TIMER messages (worker threads); returns the next due time.
std::chrono::steady_clock::time_point ServeDueTimers(const std::shared_ptr<Queue>& queue);

// ---- Qt side (backing_widget.cpp) ----
void AttachWidget(const WindowPtr& window, QWidget* widget);
QWidget* ParentWidgetFor(const WindowPtr& parent);
// Places the widget where the PM rectangle says.
void ApplyGeometry(const WindowPtr& window);
// Decoration that the desktop adds around a top-level window: left, right, top, bottom.
struct Margins {
  LONG left = 0, right = 0, top = 0, bottom = 0;
};
Margins DecorationMargins(const WindowPtr& window);
LONG ScreenWidth();
LONG ScreenHeight();
void ScheduleWidgetDeletion(QWidget* widget);

// ---- keyboard (keyboard.cpp) ----
struct CharMessage {
  USHORT flags = 0;
  UCHAR repeat = 1;
  UCHAR scanCode = 0;
  USHORT character = 0;
  USHORT virtualKey = 0;
};
bool TranslateKey(const QKeyEvent& event, bool release, CharMessage& out);
// The key that a WM_CHAR message's parameters carry.
CharMessage CharMessageFromParams(MPARAM mp1, MPARAM mp2);
// Delivers a Qt key event to a window as PM does (accelerators, WM_HELP, then
// WM_CHAR). Returns true when the event was consumed, false when the Qt widget
// should handle it itself.
bool DeliverKeyEvent(HWND hwnd, QKeyEvent* event, bool release);
// Called by a built-in control's procedure for a WM_CHAR it leaves to its Qt widget.
void LetQtHandleKey();
USHORT KeyboardFlags();  // KC_SHIFT, KC_CTRL, KC_ALT as now held

// ---- windows (windows.cpp) ----
HWND CreateWindowRecord(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                        HWND owner, HWND insertBehind, ULONG id, PVOID ctlData, PVOID presParams);
void SetWindowTextInternal(const WindowPtr& window, const std::string& text);
std::string WindowText(const WindowPtr& window);
WindowPtr FrameOf(const WindowPtr& window);  // the top-level window that holds it
WindowPtr ChildWithId(const WindowPtr& parent, ULONG id);
bool IsVisibleInternal(const WindowPtr& window);

// ---- positions (window_position.cpp) ----
bool SetWindowPosInternal(const WindowPtr& window, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
// A top-level widget was moved or resized by the desktop.
void WidgetGeometryChanged(const WindowPtr& window);
POINTL WindowOriginOnScreen(const WindowPtr& window);

// ---- frames (frame.cpp) ----
struct FrameState : Extension {
  ULONG createFlags = 0;
  HACCEL accelTable = NULLHANDLE;
  HPOINTER icon = NULLHANDLE;
  bool isDialog = false;
  // dialogs
  ULONG templateId = 0;
  bool dismissed = false;
  ULONG result = 0;
  bool modalLoop = false;
  HWND focusSave = NULLHANDLE;
  // the size before a maximize or minimize
  LONG restoreX = 0, restoreY = 0, restoreCx = 0, restoreCy = 0;
  bool inStateChange = false;
};
void MarkNextFrameAsDialog(ULONG templateId);
void TakeDialogMark(FrameState& state);
MRESULT EXPENTRY FrameProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void CreateFrameControls(const WindowPtr& frame, ULONG createFlags, HMODULE hmod, ULONG idResources);
void FormatFrame(const WindowPtr& frame);
void UpdateTrackLimits(const WindowPtr& frame);
void ChangeFrameState(const WindowPtr& frame, ULONG swpState);  // SWP_MINIMIZE / MAXIMIZE / RESTORE
void FrameActivated(const WindowPtr& frame, bool active);
HWND ActiveFrame();

// ---- controls ----
MRESULT EXPENTRY ButtonProcedure(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY StaticProcedure(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY EntryFieldProcedure(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY ListBoxProcedure(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY ScrollBarProcedure(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY MenuProcedure(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY TitleBarProcedure(HWND, ULONG, MPARAM, MPARAM);
void CreateButtonWidget(const WindowPtr& window);
void CreateStaticWidget(const WindowPtr& window);
void CreateEntryFieldWidget(const WindowPtr& window, const ENTRYFDATA* data);
void CreateListBoxWidget(const WindowPtr& window);
void CreateScrollBarWidget(const WindowPtr& window, const SBCDATA* data);
void CreateMenuWidget(const WindowPtr& window);
void ControlTextChanged(const WindowPtr& window);  // apply the record's text to the widget
std::string ControlText(const WindowPtr& window);  // the text as the widget holds it
// Where a control's notifications go: its owner, else its parent.
HWND NotificationTarget(const WindowPtr& control);
// WM_CONTROL (id, code) with the control's handle, sent to its notification target.
void SendControlNotification(const WindowPtr& control, USHORT code);
// A built-in control's answer to WM_CHAR: a key its Qt widget handles itself
// is left to the widget (TRUE), any other goes to WinDefWindowProc.
MRESULT ControlCharResult(bool widgetHandlesKey, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
bool IsPushButton(const WindowPtr& window);
bool IsDefaultPushButton(const WindowPtr& window);
void ClickButton(const WindowPtr& window);
// Builds a menu window's items from a resource table.
void FillMenuFromResource(const WindowPtr& menu, const KVRMENUITEM* items, ULONG count);
void FillSystemMenu(const WindowPtr& menu, bool dialog);

// ---- dialogs (dialogs.cpp) ----
struct DialogUnits {
  double perX = 2.0;  // pixels per horizontal dialog unit
  double perY = 2.0;  // pixels per vertical dialog unit
};
DialogUnits CurrentDialogUnits();
bool HandleDialogKey(const WindowPtr& dialog, const CharMessage& key);
// A dialog built from a template held in memory (template 0 for message boxes).
HWND CreateDialogFromTemplate(HWND parent, HWND owner, PFNWP proc, const KVRDLGTEMPLATE& dlgTemplate,
                              PVOID createParams, bool templateInPixels);

// ---- resources (resources.cpp) ----
const KVRRESOURCES* BoundResources();
const KVRDLGTEMPLATE* FindDialogTemplate(ULONG id);
const KVRMENU* FindMenuResource(ULONG id);
const KVRACCELTABLE* FindAccelResource(ULONG id);
const KVRPOINTER* FindPointerResource(ULONG id);

// ---- accelerators (accelerators.cpp) ----
bool MatchAccelerator(HACCEL table, const CharMessage& key, USHORT& command, USHORT& flags);
HACCEL AccelTableOf(const WindowPtr& frame);
// What a matched entry becomes: WM_SYSCOMMAND, WM_HELP or WM_COMMAND.
ULONG AcceleratorMessage(USHORT accelFlags);

// ---- pointers (pointers.cpp) ----
QPixmap PointerPixmap(HPOINTER pointer);
HPOINTER LoadPointerResource(ULONG id);

// ---- painting (painting.cpp) ----
void PaintWindow(const WindowPtr& window, QPainter& painter, const QRect& updateRect);

// ---- texts (text_conversion.cpp) ----
QString ToQt(const std::string& cp850);
std::string FromQt(const QString& text);
// "~File" -> "&File" (and "&" -> "&&"); with tabs kept.
QString MnemonicToQt(const std::string& cp850);
std::string CopyText(PCSZ text);
// Copies into a caller's buffer of cchMax bytes (NUL included); returns the length copied.
LONG CopyOut(const std::string& text, LONG cchMax, PCH buffer);

// Packing helpers for message parameters.
inline ULONG ParamLong(MPARAM mp) { return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp)); }
inline USHORT ParamLow(MPARAM mp) { return static_cast<USHORT>(ParamLong(mp)); }
inline USHORT ParamHigh(MPARAM mp) { return static_cast<USHORT>(ParamLong(mp) >> 16); }
inline MRESULT ResultLong(ULONG value) { return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(value)); }
inline MPARAM ParamFromLong(ULONG value) { return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(value)); }

}  // namespace os2::pm
