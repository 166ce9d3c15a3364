// Window classes, creation and destruction, relations, window words, texts,
// visibility, enabling and the keyboard focus.
#include <QApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "os2/pm/backing_widget_qt.h"
#include "os2/pm/controls.h"
#include "os2/pm/frames.h"
#include "os2/pm/menus.h"
#include "os2/pm/painting.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Holds the handle with PM's own focus, apart from Qt's, or NULLHANDLE for none. NoteFocus moves
// it; DestroyRecursive and WinQueryFocus clear it when its window is gone.
HWND focusWindow = NULLHANDLE;

// Runs its body once, on the first CreateWindowRecord, and must come before the class lookup
// there. The names are "#" and a number, a form WinRegisterClass refuses, so an application cannot
// register over a built-in class through it.
void EnsureBuiltinClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  struct Entry {
    Builtin kind;
    PFNWP procedure;
    ULONG style;
  };
  const Entry entries[] = {
      {Builtin::Frame, FrameProcedure, CS_FRAME},
      {Builtin::Button, ButtonProcedure, 0},
      {Builtin::Menu, MenuProcedure, 0},
      {Builtin::Static, StaticProcedure, 0},
      {Builtin::EntryField, EntryFieldProcedure, 0},
      {Builtin::ListBox, ListBoxProcedure, 0},
      {Builtin::ScrollBar, ScrollBarProcedure, 0},
      {Builtin::TitleBar, TitleBarProcedure, 0},
  };
  for (const Entry& entry : entries) {
    WindowClass windowClass;
    windowClass.name = "#" + std::to_string(static_cast<ULONG>(entry.kind));
    windowClass.procedure = entry.procedure;
    windowClass.style = entry.style;
    windowClass.windowDataBytes = 16;
    windowClass.builtin = entry.kind;
    RegisterClassRecord(windowClass);
  }
}

// The children list runs from the topmost window to the bottom one, and QueryRelative and
// ChildWithId rely on that order. Erasing the handle first makes a repeated insert a move, not a
// duplicate: in {A, B, C}, putting C behind A gives {A, C, B}. A sibling that is not in the list
// sends the child to the bottom.
void InsertChild(const WindowPtr& parent, HWND child, HWND behind) {
  auto& list = parent->children;
  list.erase(std::remove(list.begin(), list.end(), child), list.end());
  if (behind == HWND_BOTTOM) {
    list.push_back(child);
  } else if (behind == HWND_TOP || behind == NULLHANDLE) {
    list.insert(list.begin(), child);
  } else {
    auto at = std::find(list.begin(), list.end(), behind);
    list.insert(at == list.end() ? list.end() : at + 1, child);
  }
}

void DetachFromParent(const WindowPtr& window) {
  if (WindowPtr parent = FindWindow(window->parent)) {
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), window->handle), list.end());
  }
}

// WM_DESTROY goes out first, while the window, its children and its widget can still be reached;
// then the children go the same way, each parent hearing of it before its children. Only after
// that does the record leave the parent's list and the window table.
void DestroyRecursive(const WindowPtr& window) {
  if (window->destroyed) return;
  CallProcedure(window, WM_DESTROY, nullptr, nullptr);
  // A copy is needed because each destroyed child erases itself from window->children through
  // DetachFromParent, which would invalidate an iterator over the list itself.
  std::vector<HWND> children = window->children;
  for (HWND child : children)
    if (WindowPtr record = FindWindow(child)) DestroyRecursive(record);
  StopTimersOf(window->handle);
  // The focus is dropped silently here: no WM_SETFOCUS is sent and no other window is chosen.
  if (focusWindow == window->handle) focusWindow = NULLHANDLE;
  DetachFromParent(window);
  window->destroyed = true;
  if (FrameState* frame = window->As<FrameState>()) frame->dismissed = true;
  RemoveWindow(window->handle);
  // The pointer is cleared right after the deletion is scheduled, so code that still holds this
  // record finds no widget instead of one about to go.
  ScheduleWidgetDeletion(window->widget.data());
  window->widget = nullptr;
}

// A window may end up without a widget: off the main thread, where Qt allows no widgets, under
// HWND_OBJECT, or under a parent that has none itself. Its record works all the same, so code that
// uses window->widget has to test it first.
void CreateWidget(const WindowPtr& window, PVOID ctlData) {
  if (!OnMainThread() || window->parent == HWND_OBJECT) return;
  WindowPtr parent = FindWindow(window->parent);
  if (window->parent != HWND_DESKTOP && (!parent || !parent->widget)) return;
  switch (window->Kind()) {
    case Builtin::Button: CreateButtonWidget(window); break;
    case Builtin::Static: CreateStaticWidget(window); break;
    // ctlData is untyped, and its meaning follows from the class alone: an entry field's creator
    // must pass an ENTRYFDATA or null, a scroll bar's an SBCDATA or null.
    case Builtin::EntryField: CreateEntryFieldWidget(window, static_cast<const ENTRYFDATA*>(ctlData)); break;
    case Builtin::ListBox: CreateListBoxWidget(window); break;
    case Builtin::ScrollBar: CreateScrollBarWidget(window, static_cast<const SBCDATA*>(ctlData)); break;
    case Builtin::Menu: CreateMenuWidget(window); break;
    // Frames, title bars and application classes share the plain PmWidget. Only a child of the
    // desktop gets a window title, since only it is a window of its own on the screen.
    default: {
      auto* widget = new PmWidget(window->handle, ParentWidgetFor(parent));
      if (window->parent == HWND_DESKTOP) widget->setWindowTitle(ToQt(window->text));
      AttachWidget(window, widget);
      if (window->Kind() == Builtin::TitleBar) widget->hide();
      break;
    }
  }
}

}  // namespace

// Only a gain changes anything. A reported loss is ignored, so the record keeps its window until
// another one gains the focus, WinSetFocus clears it or the window is destroyed. The new handle is
// stored before any message goes out, so a procedure that asks WinQueryFocus already gets the new
// state.
void NoteFocus(HWND hwnd, bool gained) {
  if (!gained || hwnd == focusWindow) return;
  HWND previous = focusWindow;
  focusWindow = hwnd;
  // The frame remembers the window inside it that has the focus, to give it
  // back; a menu bar holds it only for the time of menu mode.
  if (WindowPtr now = FindWindow(hwnd); now && now->Kind() != Builtin::Menu)
    if (WindowPtr frame = FrameOf(now); frame && frame != now)
      if (FrameState* state = frame->As<FrameState>()) state->focusSave = hwnd;
  // Moving from A to B sends A the handle of B with FALSE, then B the handle of A with TRUE.
  // Either side is skipped when its handle is NULLHANDLE or no longer in the table.
  if (WindowPtr old = FindWindow(previous)) CallProcedure(old, WM_SETFOCUS, ParamFromLong(hwnd), MPFROMSHORT(FALSE));
  if (WindowPtr now = FindWindow(hwnd)) CallProcedure(now, WM_SETFOCUS, ParamFromLong(previous), MPFROMSHORT(TRUE));
}

// Climbs to the ancestor directly under the desktop or the object window. That one can be of any
// class, so callers must still check for a FrameState, as NoteFocus does. A top-level window is
// its own result; the desktop, the object window and a broken parent chain give null.
WindowPtr FrameOf(const WindowPtr& window) {
  WindowPtr current = window;
  while (current && current->handle != HWND_DESKTOP && current->handle != HWND_OBJECT) {
    if (current->parent == HWND_DESKTOP || current->parent == HWND_OBJECT) return current;
    current = FindWindow(current->parent);
  }
  return nullptr;
}

// Looks at direct children only. Where several share an id, the topmost one wins, because the list
// is in z-order.
WindowPtr ChildWithId(const WindowPtr& parent, ULONG id) {
  if (!parent) return nullptr;
  for (HWND child : parent->children) {
    WindowPtr record = FindWindow(child);
    if (record && record->id == id) return record;
  }
  return nullptr;
}

// One hidden ancestor hides everything below it, so the bit is tested at each level. The desktop
// ends the walk with true before its own style is looked at; the object window or a missing parent
// ends it with false.
bool IsVisibleInternal(const WindowPtr& window) {
  for (WindowPtr current = window; current; current = FindWindow(current->parent)) {
    if (current->handle == HWND_DESKTOP) return true;
    if (current->handle == HWND_OBJECT) return false;
    if (!(current->style & WS_VISIBLE)) return false;
  }
  return false;
}

std::string WindowText(const WindowPtr& window) {
  switch (window->Kind()) {
    case Builtin::EntryField:
    case Builtin::Button:
    case Builtin::Static: return ControlText(window);
    default: return window->text;
  }
}

// The record's text is set before the control or the title is told, so they can read the new value
// from it. A frame and its title bar keep equal texts: setting either one writes straight into the
// other's record, without calling this function again, which would go back and forth between the
// two.
void SetWindowTextInternal(const WindowPtr& window, std::string_view text) {
  window->text = text;
  switch (window->Kind()) {
    case Builtin::Button:
    case Builtin::Static:
    case Builtin::EntryField:
    case Builtin::ListBox:
    case Builtin::ScrollBar: ControlTextChanged(window); return;
    case Builtin::TitleBar:
      if (WindowPtr frame = FindWindow(window->parent); frame && frame->Kind() == Builtin::Frame) {
        frame->text = text;
        ShowTitleSoon(frame);
      }
      return;
    case Builtin::Frame:
      ShowTitleSoon(window);
      if (WindowPtr title = ChildWithId(window, FID_TITLEBAR)) title->text = text;
      return;
    default:
      if (window->widget) window->widget->update();
      return;
  }
}

// Every check comes before AddWindow, so a refused class, parent, owner or queue leaves nothing to
// undo. Afterwards the order matters: record, place among the siblings, widget, geometry, frame
// controls, WM_CREATE, WM_SIZE, and showing last.
HWND CreateWindowRecord(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                        LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                        PVOID pPresParams) {
  EnsureBuiltinClasses();
  std::string className = ClassNameFromParam(pszClass);
  auto windowClass = FindClass(className);
  if (!windowClass) {
    RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  WindowPtr parent = ResolveParent(hwndParent);
  if (!parent) {
    RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  if (hwndOwner != NULLHANDLE && hwndOwner != HWND_DESKTOP && !FindWindow(hwndOwner)) {
    RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  // The window is tied to the queue current at this point, so the function has to run on the
  // thread that is to own the window; WinCreateWindow sees to that by switching to the parent's
  // thread.
  std::shared_ptr<Queue> queue = CurrentQueue();
  if (!queue) {
    RecordError(PMERR_INVALID_HMQ);
    return NULLHANDLE;
  }
  auto window = std::make_shared<Window>();
  window->windowClass = windowClass;
  window->procedure = windowClass->procedure;
  window->parent = parent->handle;
  window->owner = hwndOwner == HWND_DESKTOP ? NULLHANDLE : hwndOwner;
  window->id = id;
  // Only these class bits pass into the window's own style. The others, such as CS_FRAME, stay
  // with the class and do not show up under QWL_STYLE.
  window->style = flStyle | (windowClass->style & (CS_CLIPCHILDREN | CS_CLIPSIBLINGS | CS_PARENTCLIP |
                                                   CS_SAVEBITS | CS_SYNCPAINT));
  window->text = CopyText(pszName);
  window->x = x;
  window->y = y;
  window->cx = cx;
  window->cy = cy;
  // The zeroed window words get their size here, and WordInRange later measures each index against
  // it.
  window->words.assign(windowClass->windowDataBytes, 0);
  window->queue = queue;
  if (window->Kind() == Builtin::Frame) {
    auto frame = std::make_unique<FrameState>();
    TakeDialogMark(*frame);
    window->extension = std::move(frame);
  }
  // From here on the window can be found by its handle, which the following steps pass on, so its
  // extension and words have to be complete by now.
  AddWindow(window);
  InsertChild(parent, window->handle, hwndInsertBehind == NULLHANDLE ? HWND_TOP : hwndInsertBehind);
  CreateWidget(window, pCtlData);
  ApplyGeometry(window);
  // The frame's controls are made before WM_CREATE, so the frame's procedure can already look them
  // up while handling it. Without control data a frame gets none here.
  if (window->Kind() == Builtin::Frame && pCtlData) {
    const auto* frameData = static_cast<const FRAMECDATA*>(pCtlData);
    window->As<FrameState>()->createFlags = frameData->flCreateFlags;
    CreateFrameControls(window, frameData->flCreateFlags, frameData->hmodResources, frameData->idResources);
  }
  CREATESTRUCT create{};
  create.pPresParams = pPresParams;
  create.pCtlData = pCtlData;
  create.id = id;
  create.hwndInsertBehind = hwndInsertBehind;
  create.hwndOwner = window->owner;
  create.cx = cx;
  create.cy = cy;
  create.x = x;
  create.y = y;
  create.flStyle = window->style;
  // This points into the record's own text, so it holds only until that text is changed, for
  // instance by a WinSetWindowText during WM_CREATE.
  create.pszText = window->text.data();
  create.pszClass = const_cast<PSZ>(windowClass->name.c_str());
  create.hwndParent = parent->handle;
  HWND handle = window->handle;
  // Any nonzero answer to WM_CREATE refuses the window. It is then destroyed in the usual way,
  // with WM_DESTROY and its children, and the error is recorded last so that nothing done on the
  // way replaces it.
  if (CallProcedure(window, WM_CREATE, pCtlData, &create) != nullptr) {
    WinDestroyWindow(handle);
    RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  // The procedure may have destroyed its own window during WM_CREATE. The shared pointer keeps the
  // record alive for this test.
  if (window->destroyed) return NULLHANDLE;
  // Only application classes get this first WM_SIZE, with 0 by 0 as the old size, and not when
  // width and height are both zero.
  if ((window->cx || window->cy) && window->Kind() == Builtin::None)
    CallProcedure(window, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(window->cx, window->cy));
  // Showing comes after WM_CREATE and WM_SIZE, so the procedure has set up its data before the
  // first paint.
  if (window->widget && window->Kind() != Builtin::TitleBar)
    window->widget->setVisible((window->style & WS_VISIBLE) != 0);
  return handle;
}

}  // namespace os2::pm

using namespace os2::pm;

BOOL APIENTRY WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
  std::string name = ClassNameFromParam(pszClassName);
  if (name.empty() || name[0] == '#') {
    RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  WindowClass windowClass;
  windowClass.name = name;
  // A class registered without a procedure gets the default one, so the windows made from it
  // always have something to call.
  windowClass.procedure = pfnWndProc ? pfnWndProc : WinDefWindowProc;
  windowClass.style = flStyle;
  windowClass.windowDataBytes = cbWindowData;
  RegisterClassRecord(windowClass);
  return TRUE;
}

HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                              LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                              PVOID pPresParams) {
  WindowPtr parent = ResolveParent(hwndParent);
  if (!parent) {
    RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  HWND created = NULLHANDLE;
  // The parent is looked up above only to choose the thread; CreateWindowRecord resolves it again.
  // Here and in the other calls that hand a result out through a captured reference, the code
  // depends on RunOnWindowThread returning only after the lambda has run.
  RunOnWindowThread(parent, [&] {
    created = CreateWindowRecord(hwndParent, pszClass, pszName, flStyle, x, y, cx, cy, hwndOwner, hwndInsertBehind,
                                 id, pCtlData, pPresParams);
  });
  return created;
}

BOOL APIENTRY WinDestroyWindow(HWND hwnd) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return FALSE;
  RunOnWindowThread(window, [&] { DestroyRecursive(window); });
  return TRUE;
}

BOOL APIENTRY WinIsWindow(HAB, HWND hwnd) { return FindWindow(hwnd) != nullptr; }

// Changes this one window and leaves its class alone, so other windows keep their procedure. The
// returned one is what the new procedure needs for passing messages on, and what restores the old
// state when set again.
PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window || !pfnwp) return nullptr;
  PFNWP previous = window->procedure;
  window->procedure = pfnwp;
  return previous;
}

LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window || !window->windowClass) return 0;
  return CopyOut(window->windowClass->name, cchMax, pch);
}

namespace {
HWND QueryRelative(const WindowPtr& window, HWND hwnd, LONG cmd);
}

HWND APIENTRY WinQueryWindow(HWND hwnd, LONG cmd) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return NULLHANDLE;
  HWND found = NULLHANDLE;
  RunOnWindowThread(window, [&] { found = QueryRelative(window, hwnd, cmd); });
  return found;
}

namespace {
HWND QueryRelative(const WindowPtr& window, HWND hwnd, LONG cmd) {
  // Steps through the parent's z-order, where +1 is the next window below. In a list of three, the
  // last one has index 2, so QW_NEXT asks for 3 and gets NULLHANDLE; the first one's QW_PREV asks
  // for -1 with the same result.
  auto sibling = [&](int step) -> HWND {
    WindowPtr parent = FindWindow(window->parent);
    if (!parent) return NULLHANDLE;
    auto& list = parent->children;
    auto at = std::find(list.begin(), list.end(), hwnd);
    if (at == list.end()) return NULLHANDLE;
    auto index = (at - list.begin()) + step;
    if (index < 0 || index >= static_cast<long>(list.size())) return NULLHANDLE;
    return list[static_cast<std::size_t>(index)];
  };
  switch (cmd) {
    case QW_NEXT: return sibling(1);
    case QW_PREV: return sibling(-1);
    case QW_TOP: return window->children.empty() ? NULLHANDLE : window->children.front();
    case QW_BOTTOM: return window->children.empty() ? NULLHANDLE : window->children.back();
    case QW_OWNER: return window->owner;
    case QW_PARENT: return window->parent;
    case QW_FRAMEOWNER: return window->owner;
    case QW_NEXTTOP:
    case QW_PREVTOP: return NULLHANDLE;
    default: RecordError(PMERR_PARAMETER_OUT_OF_RANGE); return NULLHANDLE;
  }
}
}  // namespace

HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id) {
  WindowPtr parent = ResolveParent(hwndParent);
  if (!parent) {
    RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  HWND found = NULLHANDLE;
  RunOnWindowThread(parent, [&] {
    WindowPtr child = ChildWithId(parent, id);
    found = child ? child->handle : NULLHANDLE;
  });
  return found;
}

HWND APIENTRY WinQueryDesktopWindow(HAB, HDC) { return HWND_DESKTOP; }
HWND APIENTRY WinQueryObjectWindow(HWND) { return HWND_OBJECT; }

BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL) {
  WindowPtr window = FindWindowOrFail(hwnd);
  WindowPtr parent = ResolveParent(hwndNewParent);
  if (!window || !parent) {
    RecordError(PMERR_INVALID_HWND);
    return FALSE;
  }
  RunOnWindowThread(window, [&] {
    // This finds the old parent through window->parent, so it must run before the next line
    // overwrites that.
    DetachFromParent(window);
    window->parent = parent->handle;
    InsertChild(parent, hwnd, HWND_TOP);
    if (QWidget* widget = window->widget.data()) {
      bool visible = (window->style & WS_VISIBLE) != 0;
      widget->setParent(ParentWidgetFor(parent));
      ApplyGeometry(window);
      // Qt hides a widget when its parent changes, so its visibility has to be restored from the
      // style, after the geometry is set for the new parent.
      widget->setVisible(visible);
    }
  });
  return TRUE;
}

BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return FALSE;
  // The desktop as owner is stored as no owner, just as at creation, so QW_OWNER answers
  // NULLHANDLE for both.
  window->owner = hwndNewOwner == HWND_DESKTOP ? NULLHANDLE : hwndNewOwner;
  return TRUE;
}

// The walk starts at the window itself, so a window counts as its own child. The comparison comes
// before the stop at the desktop, so asking with HWND_DESKTOP gives TRUE for windows below it.
BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent) {
  for (WindowPtr window = FindWindow(hwnd); window; window = FindWindow(window->parent)) {
    if (window->handle == hwndParent) return TRUE;
    if (window->handle == HWND_DESKTOP || window->handle == HWND_OBJECT) break;
  }
  return FALSE;
}

namespace {
// A copy of the child list taken at the start, with the index of the next handle to give out.
// Windows created or restacked later do not change it.
struct Enumeration {
  std::vector<HWND> windows;
  std::size_t next = 0;
};
// Guards the map, the spare entry and the handle counter together.
std::mutex enumerationMutex;
std::map<HENUM, Enumeration> enumerations;
// The entry of the last ended enumeration, kept with its list's room for the
// next one: the automation enumerates at every turn of the loop.
std::map<HENUM, Enumeration>::node_type spareEnumeration;
HENUM nextEnumeration = 0x100;
}  // namespace

HENUM APIENTRY WinBeginEnumWindows(HWND hwnd) {
  WindowPtr parent = ResolveParent(hwnd);
  if (!parent) {
    RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  std::lock_guard lock(enumerationMutex);
  HENUM handle = nextEnumeration++;
  if (!spareEnumeration.empty()) {
    // A node's key can be changed only while it is outside the map. The handle is new even though
    // the node is not, so a handle that has been ended is not found again.
    spareEnumeration.key() = handle;
    spareEnumeration.mapped().windows.assign(parent->children.begin(), parent->children.end());
    spareEnumeration.mapped().next = 0;
    // The move leaves the spare empty, so an enumeration begun while this one is open takes the
    // other branch and gets a fresh entry.
    enumerations.insert(std::move(spareEnumeration));
  } else {
    enumerations[handle].windows = parent->children;
  }
  return handle;
}

HWND APIENTRY WinGetNextWindow(HENUM henum) {
  std::lock_guard lock(enumerationMutex);
  auto found = enumerations.find(henum);
  if (found == enumerations.end()) {
    RecordError(PMERR_INVALID_HENUM);
    return NULLHANDLE;
  }
  Enumeration& enumeration = found->second;
  while (enumeration.next < enumeration.windows.size()) {
    HWND hwnd = enumeration.windows[enumeration.next++];
    // Windows destroyed since the copy was made are passed over: {A, B, C} with B gone yields A, C
    // and then NULLHANDLE. Reaching the end records no error, unlike an unknown handle.
    if (FindWindow(hwnd)) return hwnd;
  }
  return NULLHANDLE;
}

BOOL APIENTRY WinEndEnumWindows(HENUM henum) {
  std::lock_guard lock(enumerationMutex);
  auto found = enumerations.find(henum);
  if (found == enumerations.end()) {
    RecordError(PMERR_INVALID_HENUM);
    return FALSE;
  }
  if (spareEnumeration.empty()) {
    spareEnumeration = enumerations.extract(found);
  } else {
    enumerations.erase(found);
  }
  return TRUE;
}

// ---- window words ----

namespace {
// The negative test must come first, since the cast would turn such an index into a huge number.
// With 16 bytes of words and a size of 4, index 12 passes (12 + 4 = 16) and 13 fails (17).
bool WordInRange(const WindowPtr& window, LONG index, std::size_t size) {
  if (index < 0 || static_cast<std::size_t>(index) + size > window->words.size()) {
    RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return false;
  }
  return true;
}
}  // namespace

USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return 0;
  // The special indexes are negative in PM, so they have to be handled before the range check,
  // which would refuse them.
  if (index == QWS_ID) return static_cast<USHORT>(window->id);
  if (!WordInRange(window, index, sizeof(USHORT))) return 0;
  USHORT value;
  // The index is a byte offset and need not be aligned, so the value is copied out rather than
  // read through a cast pointer.
  std::memcpy(&value, window->words.data() + index, sizeof value);
  return value;
}

BOOL APIENTRY WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return FALSE;
  if (index == QWS_ID) {
    window->id = us;
    return TRUE;
  }
  if (!WordInRange(window, index, sizeof(USHORT))) return FALSE;
  std::memcpy(window->words.data() + index, &us, sizeof us);
  return TRUE;
}

ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return 0;
  if (index == QWL_STYLE) return window->style;
  if (index == QWS_ID) return window->id;
  if (index == QWL_HMQ) return window->queue ? window->queue->handle : 0;
  if (!WordInRange(window, index, sizeof(ULONG))) return 0;
  ULONG value;
  std::memcpy(&value, window->words.data() + index, sizeof value);
  return value;
}

BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return FALSE;
  if (index == QWL_STYLE) {
    // The XOR leaves just the bits that differ. If only WS_DISABLED is newly set, the widget is
    // disabled and its visibility is not touched. Unlike WinShowWindow and WinEnableWindow, this
    // path sends neither WM_SHOW nor WM_ENABLE.
    ULONG changed = window->style ^ ul;
    window->style = ul;
    RunOnWindowThread(window, [&] {
      if (QWidget* widget = window->widget.data()) {
        if (changed & WS_VISIBLE) widget->setVisible((ul & WS_VISIBLE) != 0);
        if (changed & WS_DISABLED) widget->setEnabled((ul & WS_DISABLED) == 0);
      }
      ControlTextChanged(window);
    });
    return TRUE;
  }
  if (!WordInRange(window, index, sizeof(ULONG))) return FALSE;
  std::memcpy(window->words.data() + index, &ul, sizeof ul);
  return TRUE;
}

PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return nullptr;
  if (index == QWP_PFNWP) return reinterpret_cast<PVOID>(window->procedure);
  // Pointers live in a map keyed by the byte offset, not in the words themselves, where a wide
  // host pointer would overrun a ULONG slot. The index is still checked as a ULONG's. A pointer
  // stored this way is therefore not visible to WinQueryWindowULong at the same index.
  if (!WordInRange(window, index, sizeof(ULONG))) return nullptr;
  auto found = window->pointerWords.find(index);
  return found == window->pointerWords.end() ? nullptr : found->second;
}

BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return FALSE;
  if (index == QWP_PFNWP) {
    window->procedure = reinterpret_cast<PFNWP>(p);
    return TRUE;
  }
  if (!WordInRange(window, index, sizeof(ULONG))) return FALSE;
  window->pointerWords[index] = p;
  return TRUE;
}

// ---- text, visibility, enabling ----

BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window || hwnd == HWND_DESKTOP) return FALSE;
  RunOnWindowThread(window, [&] {
    // A null text counts as an empty one; a string_view must not be built from a null pointer.
    SetWindowTextInternal(window, pszText ? std::string_view(pszText) : std::string_view());
  });
  return TRUE;
}

LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) {
    if (pchBuffer && cchBufferMax > 0) pchBuffer[0] = '\0';
    return 0;
  }
  std::string text;
  RunOnWindowThread(window, [&] { text = WindowText(window); });
  return CopyOut(text, cchBufferMax, pchBuffer);
}

LONG APIENTRY WinQueryWindowTextLength(HWND hwnd) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return 0;
  std::string text;
  RunOnWindowThread(window, [&] { text = WindowText(window); });
  // Counts bytes without the terminating NUL, so a caller needs one more for its buffer.
  return static_cast<LONG>(text.size());
}

BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window || hwnd == HWND_DESKTOP) return FALSE;
  RunOnWindowThread(window, [&] {
    bool show = fShow != FALSE;
    bool was = (window->style & WS_VISIBLE) != 0;
    if (show)
      window->style |= WS_VISIBLE;
    else
      window->style &= ~WS_VISIBLE;
    // A title bar has no widget of its own to show: the frame's title is the desktop's.
    if (window->widget && window->Kind() != Builtin::TitleBar) ShowWidgetKeepingInside(window, show);
    // The message is sent only on a real change, after the style is updated, so the procedure
    // already sees the new state. Showing a visible window again still reaches the widget but
    // sends nothing.
    if (was != show) CallProcedure(window, WM_SHOW, MPFROMSHORT(show), nullptr);
  });
  return TRUE;
}

BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window || hwnd == HWND_DESKTOP) return FALSE;
  RunOnWindowThread(window, [&] {
    bool enable = fEnable != FALSE;
    // The style bit means disabled, so the sense is turned round here: enabling a disabled window
    // has was = false and enable = true and sends WM_ENABLE, while a second call sends nothing.
    bool was = (window->style & WS_DISABLED) == 0;
    if (enable)
      window->style &= ~WS_DISABLED;
    else
      window->style |= WS_DISABLED;
    if (QWidget* widget = window->widget.data()) widget->setEnabled(enable);
    if (was != enable) CallProcedure(window, WM_ENABLE, MPFROMSHORT(enable), nullptr);
  });
  return TRUE;
}

BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return FALSE;
  RunOnWindowThread(window, [&] {
    // Leaves the style alone. Qt schedules a repaint by itself when updates are switched on again.
    if (QWidget* widget = window->widget.data()) widget->setUpdatesEnabled(fEnable != FALSE);
  });
  return TRUE;
}

// Tests the window's own bit only; a disabled parent does not count, whereas WinIsWindowVisible
// looks at the ancestors too.
BOOL APIENTRY WinIsWindowEnabled(HWND hwnd) {
  WindowPtr window = FindWindowOrFail(hwnd);
  return window && (window->style & WS_DISABLED) == 0;
}

BOOL APIENTRY WinIsWindowVisible(HWND hwnd) {
  WindowPtr window = FindWindowOrFail(hwnd);
  return window && IsVisibleInternal(window);
}

// ---- focus ----

BOOL APIENTRY WinSetFocus(HWND, HWND hwndNewFocus) {
  if (hwndNewFocus == NULLHANDLE || hwndNewFocus == HWND_DESKTOP) {
    // Clearing the focus must be passed as a gain by NULLHANDLE, because NoteFocus ignores losses.
    // The old window is still told.
    NoteFocus(NULLHANDLE, true);
    return TRUE;
  }
  WindowPtr window = FindWindowOrFail(hwndNewFocus);
  if (!window) return FALSE;
  RunOnWindowThread(window, [&] {
    // PM's record first: its WM_SETFOCUS may hand the focus on (a frame to its client).
    NoteFocus(hwndNewFocus, true);
    // If a procedure passed the focus on during NoteFocus, focusing this widget now would pull it
    // back.
    if (WinQueryFocus(HWND_DESKTOP) != hwndNewFocus) return;
    if (QWidget* widget = window->widget.data()) widget->setFocus(Qt::OtherFocusReason);
  });
  return TRUE;
}

// A handle whose window has left the table is cleared here before answering.
HWND APIENTRY WinQueryFocus(HWND) {
  if (focusWindow && !FindWindow(focusWindow)) focusWindow = NULLHANDLE;
  return focusWindow;
}

// Reads the modifier and button state Qt took from its latest events, not the hardware. Keys other
// than these six report up. The 0x8000 bit makes the result negative only once it is cast to a
// SHORT.
LONG APIENTRY WinGetKeyState(HWND, LONG vkey) {
  Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
  Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  bool down = false;
  switch (vkey) {
    case VK_SHIFT: down = modifiers & Qt::ShiftModifier; break;
    case VK_CTRL: down = modifiers & Qt::ControlModifier; break;
    case VK_ALT: down = modifiers & Qt::AltModifier; break;
    case VK_BUTTON1: down = buttons & Qt::LeftButton; break;
    case VK_BUTTON2: down = buttons & Qt::RightButton; break;
    case VK_BUTTON3: down = buttons & Qt::MiddleButton; break;
    default: break;
  }
  return down ? 0x8000 : 0;
}
