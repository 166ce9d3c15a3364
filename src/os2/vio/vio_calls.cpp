// The VIO calls on an AVIO presentation space. Each call checks its handle and
// position first; a call that fails changes nothing. Writes are shown in the
// associated window: painted directly while its paint runs, otherwise the
// changed cells are repainted at the next turn of the event loop.
#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

#include "os2/pm/pm_seams.h"
#include "os2/vio/cell_space.h"
#include "os2/vio/cell_view.h"
#include "os2/vio/vio_seams.h"

namespace os2::vio {
namespace {

// The entry points look their handle up in a shared table of cell spaces, work on the space under
// one lock, and return an OS/2 code that Failed also records. Calls that change cells or settings
// drop the lock before Show, which takes it again and looks the handle up afresh, since the space
// may have gone in between. Show marks the changed range, paints at once if the window's painter
// is active, and queues one FlushToWindow on the main thread. A pointer from FindCellSpace is used
// only while the lock is held.
constexpr std::size_t kLargestBuffer = 0xFFFF;  // lengths are 16-bit

using Lock = std::unique_lock<std::mutex>;

// The row is tested first, so a position wrong in both gives ERROR_VIO_ROW. In a space of 25 x 80,
// (24, 79) is the last valid position. The arguments are unsigned, so no test against 0 is needed.
APIRET16 CheckPosition(const CellSpace& space, USHORT row, USHORT column) {
  if (row >= space.rows) {
    return ERROR_VIO_ROW;
  }
  if (column >= space.columns) {
    return ERROR_VIO_COL;
  }
  return NO_ERROR;
}

// The rows touched by `count` cells written from (row, column) on.
CellRange RowsOfRun(const CellSpace& space, int row, int column, int count) {
  // With 80 columns, 5 cells from (1, 78) are cells 158 to 162, which gives rows 1 to 2. The range
  // takes full rows because a run that wraps touches both the end of one row and the start of the
  // next.
  const int first = row * space.columns + column;
  const int last = std::min(first + std::max(count, 1) - 1, space.CellCount() - 1);
  return CellRange{first / space.columns, last / space.columns, 0, space.columns - 1};
}

// False as well while no application object exists, so that Show then looks for no painter.
bool OnMainThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application != nullptr && QThread::currentThread() == application->thread();
}

// Brings the window up to date with its space: only the part that changed is
// repainted. Runs on the main thread, once per turn of the event loop however
// many calls changed the space before it.
void FlushToWindow(HVPS handle) {
  HWND window = NULLHANDLE;
  {
    Lock lock(CellSpaceLock());
    CellSpace* space = FindCellSpace(handle);
    if (space == nullptr) return;
    // Cleared before the picture is updated: a change that arrives from here on queues a flush of
    // its own and is not lost.
    space->flushQueued = false;
    window = space->window;
  }
  // The widget is looked up with the lock released, so the space found above must not be used
  // after this.
  QWidget* widget = window != NULLHANDLE ? os2::pm::BackingWidget(window) : nullptr;
  if (widget == nullptr) return;
  QRect stale;
  {
    Lock lock(CellSpaceLock());
    CellSpace* space = FindCellSpace(handle);
    // The space may have been destroyed or tied to another window while the lock was free; the
    // widget would then be the wrong one.
    if (space == nullptr || space->window != window) return;
    stale = UpdatePicture(*space, DeviceFactor(widget->devicePixelRatio()));
  }
  if (!stale.isEmpty()) widget->update(stale);
}

// Shows the range in the space's window, if it has one: painted at once
// where the window's paint runs, and repainted wherever it changed at the
// next turn of the event loop (the paint may cover only part of the window,
// or go to another device). Called without the lock.
void Show(HVPS handle, const CellRange& range) {
  HWND window = NULLHANDLE;
  {
    Lock lock(CellSpaceLock());
    CellSpace* space = FindCellSpace(handle);
    if (space == nullptr) {
      return;
    }
    // Marked before the window is tested, so changes to a space without a window are recorded too.
    MarkChanged(*space, range);
    window = space->window;
    if (window == NULLHANDLE) {
      return;
    }
  }
  // The active painter is asked for on the main thread only; a call from another thread relies on
  // the queued flush alone.
  if (QPainter* painter = OnMainThread() ? os2::pm::ActivePainter(window) : nullptr) {
    Lock lock(CellSpaceLock());
    if (CellSpace* space = FindCellSpace(handle); space != nullptr && space->window == window) {
      PaintCells(*space, *painter, range);
    }
  }
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) {
    return;
  }
  {
    Lock lock(CellSpaceLock());
    CellSpace* space = FindCellSpace(handle);
    // One queued flush serves all changes up to the moment it runs: ten writes in one turn set the
    // flag once and post one call. The test and the setting share one lock, so two threads cannot
    // both post.
    if (space == nullptr || space->flushQueued) {
      return;
    }
    space->flushQueued = true;
  }
  // The lambda holds the handle and not a pointer, because the space may be gone when it runs;
  // FlushToWindow looks it up again.
  QMetaObject::invokeMethod(application, [handle] { FlushToWindow(handle); }, Qt::QueuedConnection);
}

// The end bounds lie beyond the largest row and column a SHORT can give VioCreatePS, so the range
// covers a space without a look at its size.
void ShowWhole(HVPS handle) { Show(handle, CellRange{0, 0xFFFF, 0, 0xFFFF}); }

// Runs `read` on the space under the lock.
template <typename Read>
APIRET16 ReadSpace(HVPS handle, Read read) {
  // Held while `read` runs, so `read` must not take the lock itself: a std::mutex cannot be locked
  // twice by one thread.
  Lock lock(CellSpaceLock());
  const CellSpace* space = FindCellSpace(handle);
  if (space == nullptr) {
    return ERROR_VIO_INVALID_HANDLE;
  }
  return read(*space);
}

// Runs `change` on the space under the lock and, when it succeeds, shows the
// whole space in its window once the lock is released.
template <typename Change>
APIRET16 ChangeAndShowWhole(HVPS handle, Change change) {
  {
    Lock lock(CellSpaceLock());
    CellSpace* space = FindCellSpace(handle);
    if (space == nullptr) {
      return ERROR_VIO_INVALID_HANDLE;
    }
    // Nothing is rolled back on an error, so `change` must finish its checks before it alters the
    // space.
    if (APIRET16 rc = change(*space); rc != NO_ERROR) {
      return rc;
    }
  }
  ShowWhole(handle);
  return NO_ERROR;
}

// Writes `count` cells from (row, column) on, running on into the next rows
// and stopping at the end of the space; `write` changes one cell.
template <typename WriteCell>
APIRET16 WriteRun(HVIO handle, USHORT row, USHORT column, int count, bool needsData,
                  WriteCell write) {
  CellRange changed{};
  {
    Lock lock(CellSpaceLock());
    CellSpace* space = FindCellSpace(handle);
    if (space == nullptr) {
      return ERROR_VIO_INVALID_HANDLE;
    }
    // The position is checked before the count, so writing 0 cells at a bad position still fails,
    // while 0 cells at a good one succeed even with a null data pointer.
    if (APIRET16 rc = CheckPosition(*space, row, column); rc != NO_ERROR) {
      return rc;
    }
    if (count == 0) {
      return NO_ERROR;
    }
    // needsData is false when a data pointer the caller had to give is null.
    if (!needsData) {
      return ERROR_VIO_INVALID_PARMS;
    }
    // Cells are numbered row by row. In 25 x 80, writing 10 cells from (24, 78) starts at cell
    // 1998 of 2000, so 2 are written and the rest are dropped without an error.
    const int first = row * space->columns + column;
    const int cells = std::min(count, space->CellCount() - first);
    for (int i = 0; i < cells; ++i) {
      const int index = first + i;
      write(space->Cell(index / space->columns, index % space->columns), i, space->cellBytes);
    }
    changed = RowsOfRun(*space, row, column, cells);
  }
  Show(handle, changed);
  return NO_ERROR;
}

// Reads cells from (row, column) on, across row ends, up to the end of the space. *pcb holds the
// room in the buffer on entry and the amount delivered on return; it counts bytes of cells when
// wholeCells is set, otherwise one per character. On an error it keeps its value.
template <typename ReadCell>
APIRET16 ReadRun(HVIO handle, PUSHORT pcb, USHORT row, USHORT column, bool hasBuffer,
                 bool wholeCells, ReadCell read) {
  Lock lock(CellSpaceLock());
  const CellSpace* space = FindCellSpace(handle);
  if (space == nullptr) {
    return ERROR_VIO_INVALID_HANDLE;
  }
  if (pcb == nullptr) {
    return ERROR_VIO_INVALID_PARMS;
  }
  if (APIRET16 rc = CheckPosition(*space, row, column); rc != NO_ERROR) {
    return rc;
  }
  // A null buffer is accepted when *pcb is 0, as nothing is then copied.
  if (*pcb != 0 && !hasBuffer) {
    return ERROR_VIO_INVALID_PARMS;
  }
  const int first = row * space->columns + column;
  const int available = space->CellCount() - first;
  const int perCell = wholeCells ? space->cellBytes : 1;
  // The division drops a partial cell: with 2-byte cells a *pcb of 7 reads 3 cells, and *pcb
  // becomes 6.
  const int cells = std::min<int>(*pcb / perCell, available);
  for (int i = 0; i < cells; ++i) {
    const int index = first + i;
    read(space->Cell(index / space->columns, index % space->columns), i, space->cellBytes);
  }
  *pcb = static_cast<USHORT>(cells * perCell);
  return NO_ERROR;
}

// Scrolls the rectangle by `lines` rows; up moves rows towards row 0.
APIRET16 Scroll(HVIO handle, USHORT topRow, USHORT leftColumn, USHORT bottomRow,
                USHORT rightColumn, USHORT lines, PBYTE fillCell, bool up) {
  CellRange changed{};
  {
    Lock lock(CellSpaceLock());
    CellSpace* space = FindCellSpace(handle);
    if (space == nullptr) {
      return ERROR_VIO_INVALID_HANDLE;
    }
    if (APIRET16 rc = CheckPosition(*space, topRow, leftColumn); rc != NO_ERROR) {
      return rc;
    }
    if (fillCell == nullptr) {
      return ERROR_VIO_INVALID_PARMS;
    }
    const int top = topRow;
    const int left = leftColumn;
    // The far edges are clamped, so 0xFFFF can stand for the last row or column. The near edges
    // are not: CheckPosition has already refused them outside the space.
    const int bottom = std::min<int>(bottomRow, space->rows - 1);
    const int right = std::min<int>(rightColumn, space->columns - 1);
    if (bottom < top || right < left) {
      return ERROR_VIO_INVALID_PARMS;
    }
    // Tested after the rectangle and the fill cell, so a scroll by 0 rows still reports bad
    // arguments, but repaints nothing.
    if (lines == 0) {
      return NO_ERROR;
    }
    const int height = bottom - top + 1;
    // With `lines` at or above the height, the copy loops below make no turn and the whole
    // rectangle is filled.
    const int shift = std::min<int>(lines, height);
    const std::size_t rowBytes = static_cast<std::size_t>(right - left + 1) * space->cellBytes;
    // The order of the rows matters. Moving up goes from the top down and moving down from the
    // bottom up, so that each row is read before it is overwritten.
    if (up) {
      for (int row = top; row + shift <= bottom; ++row) {
        std::memmove(space->Cell(row, left), space->Cell(row + shift, left), rowBytes);
      }
    } else {
      for (int row = bottom; row - shift >= top; --row) {
        std::memmove(space->Cell(row, left), space->Cell(row - shift, left), rowBytes);
      }
    }
    // Scrolling rows 0 to 24 up by 3 moves rows 3 to 24 to rows 0 to 21 and leaves 22 to 24 to
    // fill; scrolling down fills rows 0 to 2.
    const int firstBlank = up ? bottom - shift + 1 : top;
    for (int row = firstBlank; row < firstBlank + shift; ++row) {
      for (int column = left; column <= right; ++column) {
        std::memcpy(space->Cell(row, column), fillCell, space->cellBytes);
      }
    }
    changed = CellRange{top, bottom, left, right};
  }
  Show(handle, changed);
  return NO_ERROR;
}

}  // namespace

// ---- seams ----

HVPS PresentationSpaceOf(HWND window) {
  Lock lock(CellSpaceLock());
  return CellSpaceOfWindow(window);
}

namespace {

// Atomic, so that one thread can set the source while another is in VioAssociate.
std::atomic<WindowOfDCSource> windowOfDC{nullptr};

}  // namespace

void SetWindowOfDC(WindowOfDCSource source) { windowOfDC = source; }

// The window of a device context, for VioAssociate; the cells shown in it
// are then painted as the window's background.
HWND WindowOfDC(HDC dc) {
  // Done here because VioAssociate comes through this function before it ties a space to a window.
  os2::pm::SetCellAreaSource(&CellAreaOf);
  // Loaded once into a local, so the pointer tested is the one called.
  if (WindowOfDCSource source = windowOfDC.load()) return source(dc);
  os2::pm::RecordError(PMERR_INV_HDC);
  return NULLHANDLE;
}

// The area starts at the window's top left and shrinks as the origin moves: 80 columns with origin
// column 10 and cells 8 wide give 70 * 8 = 560 pels. All four values stay 0 when no space is
// found.
void CellAreaOf(HWND window, int& x, int& y, int& width, int& height) {
  x = y = width = height = 0;
  Lock lock(CellSpaceLock());
  if (const CellSpace* space = FindCellSpace(CellSpaceOfWindow(window))) {
    width = (space->columns - space->originColumn) * space->cellWidth;
    height = (space->rows - space->originRow) * space->cellHeight;
  }
}

void PaintPresentationSpace(HWND window, QPainter& painter) {
  // Held for the whole painting, so that no VIO call on another thread can change or remove the
  // space midway.
  Lock lock(CellSpaceLock());
  if (CellSpace* space = FindCellSpace(CellSpaceOfWindow(window))) {
    PaintCells(*space, painter, WholeSpace(*space));
  }
}

}  // namespace os2::vio

using os2::vio::CellRange;
using os2::vio::CellSpace;
using os2::vio::CellSpaceLock;
using os2::vio::FindCellSpace;
using Lock = std::unique_lock<std::mutex>;

namespace {

// A failing VIO call also leaves its code for WinGetLastError.
APIRET16 Failed(APIRET16 rc) {
  // Success records nothing, so an earlier error code stays in place after a call that works.
  if (rc != NO_ERROR) {
    os2::pm::RecordError(rc);
  }
  return rc;
}

}  // namespace

// ---- life cycle ----

APIRET16 APIENTRY16 VioCreatePS(PHVPS phvps, SHORT depth, SHORT width, SHORT format, SHORT attrs,
                                HVPS reserved) {
  if (phvps == nullptr || reserved != NULLHANDLE) {
    return Failed(ERROR_VIO_INVALID_PARMS);
  }
  int cellBytes = 0;
  if (format == 0 || format == FORMAT_CGA) {
    cellBytes = 2;
  } else if (format == FORMAT_4BYTE) {
    cellBytes = 4;
  } else {
    return Failed(ERROR_VIO_INVALID_PARMS);
  }
  // Depth and width must be positive before the product below, where a negative value would turn
  // into a huge unsigned one.
  if (depth <= 0) {
    return Failed(ERROR_VIO_ROW);
  }
  if (width <= 0) {
    return Failed(ERROR_VIO_COL);
  }
  // 25 x 80 cells of 2 bytes take 4000 bytes. 200 x 200 cells of 4 bytes would take 160000 and are
  // refused, since VioGetBuf reports the length in a USHORT.
  const std::size_t length = static_cast<std::size_t>(depth) * width * cellBytes;
  if (length > os2::vio::kLargestBuffer) {
    return Failed(ERROR_VIO_INVALID_LENGTH);
  }
  CellSpace space;
  space.rows = depth;
  space.columns = width;
  space.cellBytes = cellBytes;
  // VioGetBuf hands this address out as a ULONG, so it has to fit in one.
  space.memory = os2::vio::AllocateLowMemory(length);
  if (space.memory.data == nullptr) {
    return Failed(ERROR_NOT_ENOUGH_MEMORY);
  }
  // Each cell starts as a space character with the low byte of `attrs` as its attribute; the last
  // two bytes of a 4-byte cell stay 0.
  for (int i = 0; i < space.CellCount(); ++i) {
    unsigned char* cell = space.memory.data + static_cast<std::size_t>(i) * cellBytes;
    std::memset(cell, 0, cellBytes);
    cell[0] = ' ';
    cell[1] = static_cast<unsigned char>(attrs);
  }
  // The cursor starts as the two bottom lines of the cell, for example 14 and 15 when the cell is
  // 16 high.
  space.cursorType = VIOCURSORINFO{static_cast<USHORT>(space.cellHeight - 2),
                                   static_cast<USHORT>(space.cellHeight - 1), 1, 0};
  // The lock is needed only from here, because the space is a local that no other thread can reach
  // until it is added.
  Lock lock(CellSpaceLock());
  *phvps = os2::vio::AddCellSpace(std::move(space));
  return NO_ERROR;
}

APIRET16 APIENTRY16 VioDestroyPS(HVPS hvps) {
  HWND window = NULLHANDLE;
  {
    Lock lock(CellSpaceLock());
    CellSpace* space = FindCellSpace(hvps);
    if (space == nullptr) {
      return Failed(ERROR_VIO_INVALID_HANDLE);
    }
    // Copied out first, because the pointer must not be used once the space is removed.
    window = space->window;
    os2::vio::RemoveCellSpace(hvps);
  }
  // The repaint takes the old cells off the window; it is requested after the lock is released.
  if (window != NULLHANDLE) {
    os2::pm::RequestRepaint(window);
  }
  return NO_ERROR;
}

// Ties the space to the window of a device context, or detaches it when hdc is null. The window is
// found before the lock is taken, since WindowOfDC calls into other areas.
APIRET16 APIENTRY16 VioAssociate(HDC hdc, HVPS hvps) {
  const HWND window = hdc == NULLHANDLE ? NULLHANDLE : os2::vio::WindowOfDC(hdc);
  HWND previousWindow = NULLHANDLE;
  {
    Lock lock(CellSpaceLock());
    CellSpace* space = FindCellSpace(hvps);
    if (space == nullptr) {
      return Failed(ERROR_VIO_INVALID_HANDLE);
    }
    // A device context without a window is refused before any space is altered, so the old
    // association survives the failure.
    if (hdc != NULLHANDLE && window == NULLHANDLE) {
      return Failed(ERROR_VIO_INVALID_HANDLE);
    }
    // A window shows one presentation space: another one there is detached.
    if (HVPS other = os2::vio::CellSpaceOfWindow(window); other != NULLHANDLE && other != hvps) {
      CellSpace* otherSpace = FindCellSpace(other);
      otherSpace->window = NULLHANDLE;
      otherSpace->deviceContext = NULLHANDLE;
    }
    previousWindow = space->window;
    space->window = window;
    space->deviceContext = hdc;
  }
  // Moving a space from one window to another repaints both. When the window stays the same, only
  // the request below is made. A space detached above was in the new window, so it needs no
  // request of its own.
  if (previousWindow != NULLHANDLE && previousWindow != window) {
    os2::pm::RequestRepaint(previousWindow);
  }
  if (window != NULLHANDLE) {
    os2::pm::RequestRepaint(window);
  }
  return NO_ERROR;
}

// Gives out the space's own cell memory, not a copy. Writing there marks nothing as changed, so a
// caller follows it with VioShowBuf or VioShowPS. The memory still belongs to the space.
APIRET16 APIENTRY16 VioGetBuf(PULONG pLVB, PUSHORT pcbLVB, HVIO hvio) {
  return Failed(os2::vio::ReadSpace(hvio, [&](const CellSpace& space) {
    if (pLVB == nullptr || pcbLVB == nullptr) {
      return APIRET16{ERROR_VIO_INVALID_PARMS};
    }
    *pLVB = static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(space.memory.data));
    *pcbLVB = static_cast<USHORT>(space.Length());
    return APIRET16{NO_ERROR};
  }));
}

APIRET16 APIENTRY16 VioShowPS(SHORT depth, SHORT width, SHORT offset, HVPS hvps) {
  CellRange range{};
  {
    Lock lock(CellSpaceLock());
    const CellSpace* space = FindCellSpace(hvps);
    if (space == nullptr) {
      return Failed(ERROR_VIO_INVALID_HANDLE);
    }
    // The offset counts cells here, whereas VioShowBuf counts bytes.
    if (offset < 0 || offset >= space->CellCount()) {
      return Failed(ERROR_VIO_INVALID_PARMS);
    }
    if (depth <= 0 || width <= 0) {
      return NO_ERROR;
    }
    // With 80 columns, offset 165 is row 2, column 5; depth 3 and width 10 then show rows 2 to 4
    // and columns 5 to 14. What reaches past the space is cut off.
    const int row = offset / space->columns;
    const int column = offset % space->columns;
    range = CellRange{row, std::min(row + depth - 1, space->rows - 1), column,
                      std::min(column + width - 1, space->columns - 1)};
  }
  os2::vio::Show(hvps, range);
  return NO_ERROR;
}

APIRET16 APIENTRY16 VioShowBuf(USHORT offset, USHORT length, HVIO hvio) {
  CellRange range{};
  {
    Lock lock(CellSpaceLock());
    const CellSpace* space = FindCellSpace(hvio);
    if (space == nullptr) {
      return Failed(ERROR_VIO_INVALID_HANDLE);
    }
    // An offset past the end is an error, but a length that runs past it is just cut.
    if (offset >= space->Length()) {
      return Failed(ERROR_VIO_INVALID_LENGTH);
    }
    if (length == 0) {
      return NO_ERROR;
    }
    // Cells touched in part count as whole. With 2-byte cells, offset 3 and length 4 cover bytes 3
    // to 6, which are cells 1 to 3.
    const int firstCell = offset / space->cellBytes;
    const int lastCell = static_cast<int>(
        (std::min<std::size_t>(static_cast<std::size_t>(offset) + length, space->Length()) - 1) /
        space->cellBytes);
    range = os2::vio::RowsOfRun(*space, firstCell / space->columns, firstCell % space->columns,
                                lastCell - firstCell + 1);
  }
  os2::vio::Show(hvio, range);
  return NO_ERROR;
}

// ---- cells ----

APIRET16 APIENTRY16 VioWrtCharStr(PCCH pch, USHORT length, USHORT row, USHORT col, HVIO hvio) {
  // Only the character byte is replaced, so each cell keeps its attributes.
  return Failed(os2::vio::WriteRun(hvio, row, col, length, pch != nullptr,
                            [&](unsigned char* cell, int i, int) { cell[0] = pch[i]; }));
}

APIRET16 APIENTRY16 VioWrtCharStrAtt(PCCH pch, USHORT length, USHORT row, USHORT col, PBYTE pAttr,
                                     HVIO hvio) {
  // One attribute byte serves the whole run; both pointers must be given unless the length is 0.
  return Failed(os2::vio::WriteRun(hvio, row, col, length, pch != nullptr && pAttr != nullptr,
                            [&](unsigned char* cell, int i, int) {
                              cell[0] = pch[i];
                              cell[1] = *pAttr;
                            }));
}

APIRET16 APIENTRY16 VioWrtCellStr(PCCH pchCells, USHORT length, USHORT row, USHORT col,
                                  HVIO hvio) {
  // The length is in bytes and WriteRun wants cells, so the cell size is fetched first. If the
  // handle is unknown, 4 merely keeps the division valid and WriteRun reports the error.
  int cellBytes = 4;
  {
    Lock lock(CellSpaceLock());
    if (const CellSpace* space = FindCellSpace(hvio)) {
      cellBytes = space->cellBytes;
    }
  }
  // An incomplete cell at the end is dropped: 7 bytes of 2-byte cells write 3.
  return Failed(os2::vio::WriteRun(hvio, row, col, length / cellBytes, pchCells != nullptr,
                            [&](unsigned char* cell, int i, int bytes) {
                              std::memcpy(cell, pchCells + static_cast<std::size_t>(i) * bytes,
                                          bytes);
                            }));
}

// Repeats one cell, so pCell must point to a full cell in the space's format, 2 or 4 bytes.
APIRET16 APIENTRY16 VioWrtNCell(PBYTE pCell, USHORT times, USHORT row, USHORT col, HVIO hvio) {
  return Failed(os2::vio::WriteRun(hvio, row, col, times, pCell != nullptr,
                            [&](unsigned char* cell, int, int bytes) {
                              std::memcpy(cell, pCell, bytes);
                            }));
}

APIRET16 APIENTRY16 VioWrtNAttr(PBYTE pAttr, USHORT times, USHORT row, USHORT col, HVIO hvio) {
  // Only byte 1 changes; in 4-byte cells the two bytes after it are left alone.
  return Failed(os2::vio::WriteRun(hvio, row, col, times, pAttr != nullptr,
                            [&](unsigned char* cell, int, int) { cell[1] = *pAttr; }));
}

APIRET16 APIENTRY16 VioWrtNChar(PCCH pch, USHORT times, USHORT row, USHORT col, HVIO hvio) {
  return Failed(os2::vio::WriteRun(hvio, row, col, times, pch != nullptr,
                            [&](unsigned char* cell, int, int) { cell[0] = *pch; }));
}

APIRET16 APIENTRY16 VioReadCellStr(PCH pchCells, PUSHORT pcb, USHORT row, USHORT col,
                                   HVIO hvio) {
  return Failed(os2::vio::ReadRun(hvio, pcb, row, col, pchCells != nullptr, true,
                           [&](const unsigned char* cell, int i, int bytes) {
                             std::memcpy(pchCells + static_cast<std::size_t>(i) * bytes, cell,
                                         bytes);
                           }));
}

APIRET16 APIENTRY16 VioReadCharStr(PCH pch, PUSHORT pcb, USHORT row, USHORT col, HVIO hvio) {
  // Passing false for wholeCells makes *pcb a count of characters, one byte per cell whatever the
  // cell size.
  return Failed(os2::vio::ReadRun(hvio, pcb, row, col, pch != nullptr, false,
                           [&](const unsigned char* cell, int i, int) {
                             pch[i] = static_cast<CHAR>(cell[0]);
                           }));
}

APIRET16 APIENTRY16 VioScrollUp(USHORT topRow, USHORT leftCol, USHORT botRow, USHORT rightCol,
                                USHORT lines, PBYTE pCell, HVIO hvio) {
  return Failed(os2::vio::Scroll(hvio, topRow, leftCol, botRow, rightCol, lines, pCell, true));
}

APIRET16 APIENTRY16 VioScrollDn(USHORT topRow, USHORT leftCol, USHORT botRow, USHORT rightCol,
                                USHORT lines, PBYTE pCell, HVIO hvio) {
  return Failed(os2::vio::Scroll(hvio, topRow, leftCol, botRow, rightCol, lines, pCell, false));
}

// ---- cursor, origin, cell size ----

APIRET16 APIENTRY16 VioSetCurPos(USHORT row, USHORT col, HVIO hvio) {
  // Showing the whole space covers both the cell the cursor leaves and the one it enters.
  return Failed(os2::vio::ChangeAndShowWhole(hvio, [&](CellSpace& space) {
    if (APIRET16 rc = os2::vio::CheckPosition(space, row, col); rc != NO_ERROR) {
      return rc;
    }
    space.cursorRow = row;
    space.cursorColumn = col;
    return APIRET16{NO_ERROR};
  }));
}

APIRET16 APIENTRY16 VioGetCurPos(PUSHORT pRow, PUSHORT pCol, HVIO hvio) {
  return Failed(os2::vio::ReadSpace(hvio, [&](const CellSpace& space) {
    if (pRow == nullptr || pCol == nullptr) {
      return APIRET16{ERROR_VIO_INVALID_PARMS};
    }
    *pRow = static_cast<USHORT>(space.cursorRow);
    *pCol = static_cast<USHORT>(space.cursorColumn);
    return APIRET16{NO_ERROR};
  }));
}

APIRET16 APIENTRY16 VioSetCurType(PVIOCURSORINFO pInfo, HVIO hvio) {
  return Failed(os2::vio::ChangeAndShowWhole(hvio, [&](CellSpace& space) {
    if (pInfo == nullptr) {
      return APIRET16{ERROR_VIO_INVALID_PARMS};
    }
    space.cursorType = *pInfo;
    return APIRET16{NO_ERROR};
  }));
}

APIRET16 APIENTRY16 VioGetCurType(PVIOCURSORINFO pInfo, HVIO hvio) {
  return Failed(os2::vio::ReadSpace(hvio, [&](const CellSpace& space) {
    if (pInfo == nullptr) {
      return APIRET16{ERROR_VIO_INVALID_PARMS};
    }
    *pInfo = space.cursorType;
    return APIRET16{NO_ERROR};
  }));
}

APIRET16 APIENTRY16 VioSetOrg(SHORT row, SHORT col, HVPS hvps) {
  return Failed(os2::vio::ChangeAndShowWhole(hvps, [&](CellSpace& space) {
    // Any cell may become the origin, even the last one: with origin row 24 of 25, CellAreaOf
    // reports a single row.
    if (row < 0 || row >= space.rows) {
      return APIRET16{ERROR_VIO_ROW};
    }
    if (col < 0 || col >= space.columns) {
      return APIRET16{ERROR_VIO_COL};
    }
    space.originRow = row;
    space.originColumn = col;
    return APIRET16{NO_ERROR};
  }));
}

APIRET16 APIENTRY16 VioGetOrg(PSHORT pRow, PSHORT pCol, HVPS hvps) {
  return Failed(os2::vio::ReadSpace(hvps, [&](const CellSpace& space) {
    if (pRow == nullptr || pCol == nullptr) {
      return APIRET16{ERROR_VIO_INVALID_PARMS};
    }
    *pRow = static_cast<SHORT>(space.originRow);
    *pCol = static_cast<SHORT>(space.originColumn);
    return APIRET16{NO_ERROR};
  }));
}

APIRET16 APIENTRY16 VioSetDeviceCellSize(SHORT cy, SHORT cx, HVPS hvps) {
  return Failed(os2::vio::ChangeAndShowWhole(hvps, [&](CellSpace& space) {
    // A size outside the limits is refused and not clamped, and both values are checked before
    // either is stored.
    if (cx < os2::vio::kMinimumCellWidth || cx > os2::vio::kMaximumCellWidth ||
        cy < os2::vio::kMinimumCellHeight || cy > os2::vio::kMaximumCellHeight) {
      return APIRET16{ERROR_VIO_INVALID_PARMS};
    }
    space.cellWidth = cx;
    space.cellHeight = cy;
    return APIRET16{NO_ERROR};
  }));
}

APIRET16 APIENTRY16 VioGetDeviceCellSize(PSHORT pcy, PSHORT pcx, HVPS hvps) {
  return Failed(os2::vio::ReadSpace(hvps, [&](const CellSpace& space) {
    if (pcy == nullptr || pcx == nullptr) {
      return APIRET16{ERROR_VIO_INVALID_PARMS};
    }
    *pcy = static_cast<SHORT>(space.cellHeight);
    *pcx = static_cast<SHORT>(space.cellWidth);
    return APIRET16{NO_ERROR};
  }));
}

// ---- configuration ----

APIRET16 APIENTRY16 VioGetConfig(USHORT configId, PVIOCONFIGINFO pInfo, HVIO hvio) {
  // A null handle is accepted, as the answer does not depend on a space; any other handle must
  // exist.
  if (hvio != NULLHANDLE) {
    Lock lock(CellSpaceLock());
    if (FindCellSpace(hvio) == nullptr) {
      return Failed(ERROR_VIO_INVALID_HANDLE);
    }
  }
  if (pInfo == nullptr || configId > VIO_CONFIG_SECONDARY) {
    return Failed(ERROR_VIO_INVALID_PARMS);
  }
  if (configId == VIO_CONFIG_SECONDARY) {
    return Failed(ERROR_VIO_INVALID_PARMS);  // one display adapter only
  }
  // The caller states the size of its structure in cb, which must at least hold cb itself.
  if (pInfo->cb < sizeof(USHORT)) {
    return Failed(ERROR_VIO_INVALID_LENGTH);
  }
  VIOCONFIGINFO info{};
  info.cb = sizeof(VIOCONFIGINFO);
  info.adapter = DISPLAY_VGA;
  info.display = MONITOR_851X_COLOR;
  info.cbMemory = 256 * 1024;
  info.Configuration = 0;
  info.VDHVersion = 0;
  info.Flags = 0;
  info.HWBufferSize = 0;
  info.FullSaveSize = 0;
  info.PartSaveSize = 0;
  const std::size_t asked = pInfo->cb;
  if (asked == sizeof(USHORT)) {
    pInfo->cb = info.cb;  // the caller asks for the length only
    return NO_ERROR;
  }
  // A caller with a shorter structure gets only the fields that fit: a cb of 10 copies 10 bytes
  // and returns 10. With a longer one, the bytes past the structure are left untouched.
  const std::size_t given = std::min(asked, sizeof(VIOCONFIGINFO));
  info.cb = static_cast<USHORT>(given);
  std::memcpy(pInfo, &info, given);
  return NO_ERROR;
}

// On WM_SIZE a window that shows a space is repainted as a whole. Other messages have no effect
// here, and the result is null for every message.
MRESULT APIENTRY WinDefAVioWindowProc(HWND hwnd, USHORT msg, ULONG, ULONG) {
  if (msg == WM_SIZE && os2::vio::PresentationSpaceOf(hwnd) != NULLHANDLE) {
    os2::pm::RequestRepaint(hwnd);
  }
  return nullptr;
}
