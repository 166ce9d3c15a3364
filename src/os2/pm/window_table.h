// The window manager's own records: windows and classes, the table of handles,
// and the helpers every part of PMWIN shares (errors, texts, message
// parameters). Each area has its own header beside this one: queues, frames,
// controls, keys, dialogs, menus, painting. Nothing here is visible to the program.
//
// One home per window concern, and the direction of the internal calls among
// them (a part may always use the public Win* calls and messages, as a
// program does; internal functions only along these arrows):
//
//   dialogs.cpp          templates, the modal loop, dialog keys
//     -> frame, window_position, windows, queues
//   frame.cpp            frame controls and their layout, titles (a frame's
//                        text shown as its desktop title, coalesced), state,
//                        activation, track limits
//     -> window_position, windows, queues
//   windows.cpp          the window records: create, destroy, text, style,
//                        visibility, focus, enumeration
//     -> frame (its controls, track limits, ShowTitleSoon),
//        window_position (SetWindowPosInternal, ShowWidgetKeepingInside),
//        dialogs (TakeDialogMark alone), queues
//   window_position.cpp  rectangles and their changes, the desktop's border
//                        around a top-level window (decoration margins)
//     -> frame (the restore rectangle, the state, track limits), queues
//   queues.cpp           threads' queues, sent and posted messages, the loop
//     -> none of the four
//
// queues is the bottom and calls none of them; window_position calls only
// the frame's own records of a frame and queues. New code keeps to these
// arrows; windows <-> frame is the one pair that calls both ways.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "os2.h"
#include "os2/pm/pm_seams.h"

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

// Decoration that the desktop adds around a top-level window: left, right, top, bottom.
struct Margins {
  LONG left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const Margins&) const = default;
};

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
  // A top-level window's: the decoration its rectangle was last placed with.
  Margins placedMargins;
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
// RecordError (pm_seams.h) is the one way a call sets WinGetLastError's error.

// ---- windows (windows.cpp) ----
HWND CreateWindowRecord(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                        HWND owner, HWND insertBehind, ULONG id, PVOID ctlData, PVOID presParams);
void SetWindowTextInternal(const WindowPtr& window, std::string_view text);
std::string WindowText(const WindowPtr& window);
WindowPtr FrameOf(const WindowPtr& window);  // the top-level window that holds it
WindowPtr ChildWithId(const WindowPtr& parent, ULONG id);
bool IsVisibleInternal(const WindowPtr& window);

// ---- resources (resources.cpp) ----
const KVRRESOURCES* BoundResources();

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
