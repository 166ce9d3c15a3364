// The AVIO presentation spaces of the process: their cell buffers, cursor,
// origin, cell size and the window each is associated with.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "os2.h"
#include "os2/vio/low_memory.h"

namespace os2::vio {

inline constexpr int kDefaultCellWidth = 8;
inline constexpr int kDefaultCellHeight = 16;
inline constexpr int kMinimumCellWidth = 5;
inline constexpr int kMaximumCellWidth = 16;
inline constexpr int kMinimumCellHeight = 8;
inline constexpr int kMaximumCellHeight = 32;

// A rectangle of cells of the presentation space, inclusive bounds.
struct CellRange {
  int firstRow;
  int lastRow;
  int firstColumn;
  int lastColumn;
};

struct CellPicture;  // the picture of the cells (cell_view.h)

struct CellSpace {
  int rows = 0;
  int columns = 0;
  int cellBytes = 4;  // 2 (FORMAT_CGA) or 4 (FORMAT_4BYTE)
  LowMemoryBlock memory;  // Length() bytes

  int cursorRow = 0;
  int cursorColumn = 0;
  VIOCURSORINFO cursorType{};
  int originRow = 0;
  int originColumn = 0;
  int cellWidth = kDefaultCellWidth;
  int cellHeight = kDefaultCellHeight;

  HDC deviceContext = NULLHANDLE;
  HWND window = NULLHANDLE;

  // Cells that may differ from the picture (written by a call, or shown after
  // the program wrote the buffer itself), and whether a flush to the window
  // is queued for the next turn of the event loop.
  bool hasChanges = false;
  CellRange changes{};
  bool flushQueued = false;
  std::shared_ptr<CellPicture> picture;

  unsigned char* Cell(int row, int column) const {
    return memory.data + (static_cast<std::size_t>(row) * columns + column) * cellBytes;
  }
  int CellCount() const { return rows * columns; }
  std::size_t Length() const { return static_cast<std::size_t>(CellCount()) * cellBytes; }
};

// Every access to the table and to a space's fields holds this lock. Calls
// into the window system are made after it has been released.
std::mutex& CellSpaceLock();
// nullptr for an unknown handle. Requires the lock.
CellSpace* FindCellSpace(HVPS handle);
HVPS AddCellSpace(CellSpace space);
// Frees the space's memory and removes it. Requires the lock.
void RemoveCellSpace(HVPS handle);
// The space associated with the window, 0 when none. Requires the lock.
HVPS CellSpaceOfWindow(HWND window);

}  // namespace os2::vio
