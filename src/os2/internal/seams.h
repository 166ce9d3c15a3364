// Where the areas of the layer meet. Each function is implemented by the area
// named in its namespace and called by the others; nothing here is visible to
// the program.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/internal/open_object.h"

class QPainter;
class QWidget;

// ---- media (implemented in media/) ----
namespace os2::media {
// DosOpen of "L:" with OPEN_FLAGS_DASD: the volume of drive L from the media map.
// Answers 15 for a letter without a drive, 21 for a drive without a medium,
// 19 when write access is asked of read-only media.
APIRET OpenDasdVolume(char driveLetter, ULONG openMode, std::shared_ptr<OpenObject>* volume);
// Forgets the media map; the next use surveys disks and drives again from the
// media statements, KELVOR_MEDIA and the options as they are then.
// DosPhysicalDisk(INFO_COUNT_PARTITIONABLE_DISKS) does this too: the program
// counts the disks at start-up and whenever it re-checks the drives.
void RebuildMediaMap();
}  // namespace os2::media

// ---- dos (implemented in dos/) ----
namespace os2::dos {
struct RecordedBeep {
  ULONG frequency;
  ULONG duration;
};
// Every DosBeep since the last call, oldest first; the log is emptied.
std::vector<RecordedBeep> TakeRecordedBeeps();
// While muted (a script runs), DosBeep records but plays nothing.
void SetBeepSoundMuted(bool muted);
// File names as DosOpen maps them (drive letters of --path-drive, C: = /),
// for WinFileDlg. The fully qualified OS/2 name (CP850) of a host path
// (UTF-8); a host path below no drive comes back as it is.
std::string Os2NameOfHostPath(const std::string& hostPath);
// The host path (UTF-8) that an OS/2 name (CP850, relative names against the
// current directories, wildcards kept) stands for; false when the name does
// not resolve (unknown drive, characters OS/2 refuses).
bool HostPathOfOs2Name(const std::string& os2Name, std::string& hostPath);
}  // namespace os2::dos

// ---- pm (implemented in pm/) ----
namespace os2::pm {
// The Qt widget that backs a window, or nullptr.
QWidget* BackingWidget(HWND window);
HWND WindowOfWidget(const QWidget* widget);
// The painter of the paint event that is running for this window, or nullptr
// outside WM_PAINT.
QPainter* ActivePainter(HWND window);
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

// ---- gpi (implemented in gpi/) ----
namespace os2::gpi {
// The presentation space that WinBeginPaint / WinGetPS hand out for a window.
HPS CreateWindowPS(HWND window, QPainter* painter);
void DestroyWindowPS(HPS ps);
// WinOpenWindowDC: the device context of a window, and its window.
HDC OpenWindowDC(HWND window);
HWND WindowOfDC(HDC dc);
// The texts drawn with GpiCharStringAt into the window in its last paint, in
// drawing order, as CP850 bytes (the automation dumps the status bar from it).
// Several texts are joined with a line feed; while a paint runs, the texts it
// has drawn so far.
std::string TextPaintedInto(HWND window);
// What was drawn into the window outside its paints (WinGetPS) stays on top of
// it until this is called; WinInvalidateRect of the window calls it.
void DiscardDrawingOutsidePaint(HWND window);
}  // namespace os2::gpi

// ---- vio (implemented in vio/) ----
namespace os2::vio {
// The AVIO presentation space associated with a window, or 0.
HVPS PresentationSpaceOf(HWND window);
// Paints the associated presentation space into the window (used by VioShowPS
// while the window's paint runs).
void PaintPresentationSpace(HWND window, QPainter& painter);
// The part of the window (its pels, top-left origin) that the associated
// presentation space's cells cover; empty when none. Its paint draws every
// pel there, so the window's background need not be filled under it.
void CellAreaOf(HWND window, int& x, int& y, int& width, int& height);
}  // namespace os2::vio

// ---- text (implemented in internal/) ----
namespace os2::text {
// Code page 850 bytes <-> UTF-8 for Qt; the dump shows CP437 glyphs.
std::string Cp850ToUtf8(const std::string& bytes);
std::string Utf8ToCp850(const std::string& utf8);
// The texts of windows and controls: as Cp850ToUtf8, but the control bytes
// (0x01-0x1F but tab, line feed and carriage return, and 0x7F) become the PC
// glyphs of the code page (0x19 the arrow down, 0x08 the inverse bullet),
// which the system font of OS/2 shows for them.
std::string Cp850ToDisplayUtf8(const std::string& bytes);
// Back: as Utf8ToCp850, and those glyphs that code page 850 has no character
// for give their control bytes again.
std::string DisplayUtf8ToCp850(const std::string& utf8);
// The CP437 glyph of a byte as drawn in a text cell (0x00-0x1F as the PC
// symbols, 0x7F as the house).
char32_t Cp437Glyph(unsigned char byte);
// Appends one code point in UTF-8.
void AppendUtf8(std::string& out, char32_t code);
}  // namespace os2::text

// ---- automation (implemented in automation/) ----
namespace os2::automation {
// Arms the --script driver before the program's main runs: installs the pm
// hooks, mutes the sound. Returns false with a message when the file cannot be read.
bool StartScript(const std::string& scriptPath, std::string& error);
}  // namespace os2::automation
