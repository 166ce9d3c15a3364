// What pm offers the other areas of the layer: the widgets and painters behind
// windows (gpi and vio draw with them), the automation hooks, and the
// error of the last failing call.
#pragma once

#include <functional>
#include <string>

#include "os2.h"

class QPainter;
class QWidget;

namespace os2::pm {
// The Qt widget that backs a window, or nullptr.
QWidget* BackingWidget(HWND window);
HWND WindowOfWidget(const QWidget* widget);
// The painter of the paint event that is running for this window, or nullptr
// outside WM_PAINT.
QPainter* ActivePainter(HWND window);
// For WinBeginPaint: the area that the running paint of the window updates
// (window coordinates), or the whole window outside a paint; false, with
// the error recorded, for a handle that is no window.
bool PaintUpdateArea(HWND window, RECTL& area);
// The part of a window (its pels, top-left origin) that text cells cover and
// paint entirely: no background is filled there first. Vio tells it when it
// first shows cells in a window; until then no window has cells.
using CellAreaSource = void (*)(HWND window, int& x, int& y, int& width, int& height);
void SetCellAreaSource(CellAreaSource source);
// Schedules a repaint (WM_PAINT) of the window.
void RequestRepaint(HWND window);
// Static texts and buttons show their texts in the dialog font, not in the
// font of a presentation space. For such a control this measures a text
// (CP850) as the control shows it, on the main thread: its width and its
// extent above (with the line's leading) and below the baseline, in pels.
// False for any other window.
bool MeasureControlText(HWND window, const std::string& cp850, LONG& width, LONG& above, LONG& below);
// Paints every visible window now (the automation does this before a dump).
void RepaintAllWindows();

// Automation hooks. The idle handler runs on the main thread whenever WinGetMsg
// finds no message; the dialog handler runs when a dialog or message box
// (template 0) has been initialised and is about to run its modal loop.
void SetIdleHandler(std::function<void()> handler);
void SetDialogHandler(std::function<void(HWND dialog, ULONG templateId)> handler);
// Whether the window is a dialog frame (from a template, or a message box:
// template 0), its template, and whether its modal loop is running.
bool QueryDialogFacts(HWND window, ULONG& templateId, bool& modal);

// Records the failure of a layer call (PMWIN, GPI, VIO, PRF) for this
// thread's WinGetLastError: MAKEERRORID(severity, error number). Every failing
// call of those areas sets its error through this one function.
void RecordError(ULONG error, ULONG severity = SEVERITY_ERROR);
// This thread's pending error, taken away (0 when there is none), and put
// back: for work that runs on another thread on behalf of this one.
ERRORID TakeRecordedError();
void PutRecordedError(ERRORID error);
}  // namespace os2::pm
