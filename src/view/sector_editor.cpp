#include "view/sector_editor.h"

#include "core/text_window.h"
#include "core/sector_size_option.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "view/status_bar.h"
#include "view/dump_cells.h"

namespace kelvor {
namespace {

constexpr LONG kLastHexColumn = kHexAreaLastDigitColumn;
constexpr LONG kFirstCharacterColumn = kCharacterAreaFirstColumn;
constexpr LONG kLastCharacterColumn = kCharacterAreaLastColumn;
constexpr LONG kBytesPerRow = kDumpBytesPerRow;
constexpr int kCellBytes = 4;
constexpr char kHexDigits[] = "0123456789ABCDEF";

struct CursorCell {
  LONG row;
  LONG column;
};

// Modes 5-8: the cursor offset counts from the start of the file.
bool CountsFromFileStart(EditorMode mode) {
  return IsFileMode(mode) || mode == EditorMode::FilePointerSet;
}

// The modes whose status line shows the cursor offset.
bool StatusShowsCursor(EditorMode mode) {
  return CountsFromFileStart(mode) || IsDiskMode(mode) || mode == EditorMode::PartitionView ||
         mode == EditorMode::Volume;
}

// A refused key or character.
void ShortBeep() { DosBeep(100, 100); }
// A position at or past the end of a file element.
void LongBeep() { DosBeep(100, 300); }

CursorCell ReadCursor() {
  USHORT row = 0;
  USHORT column = 0;
  VioGetCurPos(&row, &column, editor.presentationSpace);
  return {row, column};
}

// A position outside the presentation space is refused as VioSetCurPos
// refuses it: the cursor stays where it was.
void SetCursor(LONG row, LONG column) {
  if (row < 0 || column < 0 || row > 0xFFFF || column > 0xFFFF) return;
  VioSetCurPos(static_cast<USHORT>(row), static_cast<USHORT>(column), editor.presentationSpace);
}

int HexDigitValue(unsigned char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  return -1;
}

// The index in the sector buffer of the byte under a cell; false for a cell
// that holds no byte (the marker, the separator, the offset and beyond) and
// for a cell past the buffer's end.
bool CellByteIndex(LONG row, LONG column, ULONG& index) {
  ULONG byte = 0;
  if (!ByteOfCell(row, column, byte) || byte >= kSectorBufferSize) return false;
  index = byte;
  return true;
}

bool ReadCell(LONG row, LONG column, BYTE (&cell)[kCellBytes]) {
  USHORT length = kCellBytes;
  return VioReadCellStr(reinterpret_cast<PCH>(cell), &length, static_cast<USHORT>(row), static_cast<USHORT>(column),
                        editor.presentationSpace) == NO_ERROR &&
         length == kCellBytes;
}

void WriteCell(LONG row, LONG column, BYTE (&cell)[kCellBytes]) {
  VioWrtNCell(cell, 1, static_cast<USHORT>(row), static_cast<USHORT>(column), editor.presentationSpace);
}

// Gives a cell the edited colour and clears its second attribute byte; the
// character stays.
void HighlightCell(LONG row, LONG column) {
  BYTE cell[kCellBytes] = {};
  if (!ReadCell(row, column, cell)) return;
  cell[1] = kEditedCellAttribute;
  cell[2] = 0;
  WriteCell(row, column, cell);
}

// Writes a character in the edited colour, with its second attribute byte 0.
void WriteEditedCharacter(LONG row, LONG column, char character) {
  BYTE cell[kCellBytes] = {};
  if (!ReadCell(row, column, cell)) return;
  cell[0] = static_cast<BYTE>(character);
  cell[1] = kEditedCellAttribute;
  cell[2] = 0;
  WriteCell(row, column, cell);
}

// The character area of a row redrawn from the buffer: the raw bytes,
// neither translated nor filtered, until the next render.
void RedrawCharacterArea(LONG row) {
  const LONG first = kBytesPerRow * row;
  if (editor.activeBuffer == nullptr || first < 0 || first + kBytesPerRow > static_cast<LONG>(kSectorBufferSize)) {
    return;
  }
  VioWrtCharStr(reinterpret_cast<PCCH>(editor.activeBuffer->bytes + first), kBytesPerRow,
                static_cast<USHORT>(row), kFirstCharacterColumn, editor.presentationSpace);
}

// A typed position at or past the data of a file element is refused.
bool PastFileElement(ULONG index) { return IsFileMode(editor.mode) && index >= editor.blockLength; }

// The cursor offset of the cell now under the cursor, and the status line
// that shows it.
void RefreshCursorOffset() {
  const CursorCell at = ReadCursor();
  editor.cursorOffset = CursorOffsetOfCell(at.row, at.column);
  if (StatusShowsCursor(editor.mode)) InvalidateStatus();
}

// Typing into the character area or the hexadecimal area. False when the
// character is refused past the end of a file element: the cursor offset is
// then left as it was; a character refused with the short beep still
// refreshes it.
bool TypeIntoCharacterArea(unsigned char character, LONG row, LONG column) {
  ULONG index = 0;
  if (!CellByteIndex(row, column, index)) {
    // The marker column would address byte 16 r - 1, the last byte of the
    // row above or, on row 0, no byte of the buffer at all; the separator,
    // the offset and the columns beyond would address a byte of the next
    // row. None of them holds a byte of its own row.
    ShortBeep();
    return true;
  }
  if (PastFileElement(index)) {
    LongBeep();
    return false;
  }
  StoreTypedByte(character, static_cast<USHORT>(row), static_cast<USHORT>(column));
  RedrawCharacterArea(row);
  HighlightCell(row, column);
  const LONG digitColumn = 3 * (column - kFirstCharacterColumn);
  WriteEditedCharacter(row, digitColumn, kHexDigits[character >> 4]);
  WriteEditedCharacter(row, digitColumn + 1, kHexDigits[character & 0x0F]);
  if (column <= kLastCharacterColumn - 1) ++column;
  SetCursor(row, column);
  return true;
}

bool TypeIntoHexArea(unsigned char character, LONG row, LONG column) {
  ULONG index = 0;
  if (!CellByteIndex(row, column, index)) {
    ShortBeep();
    return true;
  }
  if (PastFileElement(index)) {
    LongBeep();
    return false;
  }
  if (HexDigitValue(character) < 0) {
    ShortBeep();
    return true;
  }
  if (character >= 'a' && character <= 'f') character = static_cast<unsigned char>(character - 'a' + 'A');
  StoreTypedByte(character, static_cast<USHORT>(row), static_cast<USHORT>(column));
  WriteEditedCharacter(row, column, static_cast<char>(character));
  RedrawCharacterArea(row);
  HighlightCell(row, kFirstCharacterColumn + column / 3);
  if (column <= kLastHexColumn - 1) column += column % 3 == 1 ? 2 : 1;
  SetCursor(row, column);
  return true;
}

// The rows of text above the status bar, as the keys count them.
LONG VisibleRowsForKeys() {
  RECTL rectangle = {};
  if (editor.cellHeight > 0 && WinQueryWindowRect(editor.clientWindow, &rectangle)) {
    return (rectangle.yTop - rectangle.yBottom - editor.defaultCellHeight) / editor.cellHeight;
  }
  return editor.visibleRows + 1;
}

// Down, Newline and Enter: one row down, scrolling the view when the cursor
// is on its lowest row. `column` is the column on the new row. False when
// the key is refused at the last row.
bool StepDown(CursorCell at, SHORT originRow, LONG column, bool keepColumn) {
  const LONG lastRow = LastCursorRow();
  if (at.row + 1 >= VisibleRowsForKeys() + originRow) {
    ScrollView(0, 1);
    at = ReadCursor();
    if (at.row < lastRow) SetCursor(at.row + 1, keepColumn ? at.column : column);
    return true;
  }
  if (at.row < lastRow) {
    SetCursor(at.row + 1, keepColumn ? at.column : column);
    return true;
  }
  ShortBeep();
  return false;
}

}  // namespace

bool IsEditableMode() {
  return IsFileMode(editor.mode) || IsDiskMode(editor.mode) || editor.mode == EditorMode::Volume;
}

ULONG CursorOffsetOfCell(LONG row, LONG column) {
  ULONG offset = NearestByteOfCell(row, column);
  if (CountsFromFileStart(editor.mode)) offset += editor.fileOffset;
  return offset;
}

void UpdateCursorOffset() {
  if (editor.presentationSpace == NULLHANDLE) return;
  const CursorCell at = ReadCursor();
  editor.cursorOffset = CursorOffsetOfCell(at.row, at.column);
}

USHORT LastCursorRow() {
  if (IsFileMode(editor.mode)) return 31;
  return static_cast<USHORT>(ChosenSectorSize() / kBytesPerRow - 1);
}

bool StoreTypedByte(unsigned char character, USHORT row, USHORT column) {
  ULONG index = 0;
  if (editor.activeBuffer == nullptr || !CellByteIndex(row, column, index)) return false;
  unsigned char& byte = editor.activeBuffer->bytes[index];
  const unsigned char before = byte;
  if (AreaOfColumn(column) == DumpArea::Hex) {
    const int digit = HexDigitValue(character);
    if (digit < 0) return false;
    if (IsHighNibbleColumn(column)) {
      byte = static_cast<unsigned char>((byte & 0x0F) | (digit << 4));
    } else {
      byte = static_cast<unsigned char>((byte & 0xF0) | digit);
    }
  } else {
    byte = character;
  }
  const USHORT writeCommand = WriteCommandOfMode();
  const StateBeforeTyping state = {editor.clean, writeCommand != 0 && !IsDisabled(writeCommand)};
  RecordTypedChange(editor.typingHistory, editor.activeBuffer, editor.activeBuffer->bytes, kSectorBufferSize,
                    {index, before, byte, row, column}, state);
  MarkBufferChanged();
  return true;
}

USHORT WriteCommandOfMode() {
  if (IsFileMode(editor.mode)) return IDM_WRITE_FILE_ELEMENT;
  if (IsDiskMode(editor.mode) || editor.mode == EditorMode::Volume) return IDM_WRITE_BACK_SECTOR;
  return 0;
}

void MarkBufferChanged() {
  editor.clean = 0;
  const USHORT writeCommand = WriteCommandOfMode();
  if (writeCommand != 0) EnableItem(writeCommand, true);
}

void ShowTypedCells(USHORT row, USHORT column) {
  RedrawCharacterArea(row);
  if (AreaOfColumn(column) == DumpArea::Hex) {
    HighlightCell(row, column);
    HighlightCell(row, kFirstCharacterColumn + column / 3);
    return;
  }
  const LONG digitColumn = 3 * (static_cast<LONG>(column) - kFirstCharacterColumn);
  HighlightCell(row, column);
  HighlightCell(row, digitColumn);
  HighlightCell(row, digitColumn + 1);
}

void TypeAtCursor(unsigned char character) {
  if (!IsEditableMode() || editor.activeBuffer == nullptr) return;
  if (IsChecked(IDM_HALF_SECTOR)) {
    ShowWarning(editor.frameWindow, kHalfSectorWarning);
    return;
  }
  const CursorCell at = ReadCursor();
  const bool goesOn = AreaOfColumn(at.column) == DumpArea::Hex ? TypeIntoHexArea(character, at.row, at.column)
                                                                : TypeIntoCharacterArea(character, at.row, at.column);
  if (goesOn) RefreshCursorOffset();
}

void MoveCursor(USHORT virtualKey) {
  if (!IsEditableMode()) return;
  if (virtualKey == VK_INSERT) {
    SetCursorShape();
    return;
  }
  const CursorCell at = ReadCursor();
  SHORT originRow = 0;
  SHORT originColumn = 0;
  VioGetOrg(&originRow, &originColumn, editor.presentationSpace);
  const bool hexArea = at.column <= kLastHexColumn;
  LONG column = at.column;
  switch (virtualKey) {
    case VK_LEFT:
    case VK_BACKSPACE:
      ClearCellHighlight(static_cast<USHORT>(at.row), static_cast<USHORT>(at.column), 1);
      if (hexArea) {
        if (column == 0) {
          ShortBeep();
          return;
        }
        column -= column % 3 == 0 ? 2 : 1;
      } else {
        if (column == kFirstCharacterColumn) {
          ShowLineEndNotice();
          return;
        }
        column -= 1;
      }
      SetCursor(at.row, column);
      break;
    case VK_RIGHT:
      ClearCellHighlight(static_cast<USHORT>(at.row), static_cast<USHORT>(at.column), 1);
      if (hexArea) {
        if (column > kLastHexColumn - 1) {
          ShowLineEndNotice();
          return;
        }
        column += column % 3 == 1 ? 2 : 1;
      } else {
        if (column >= kLastCharacterColumn) {
          ShortBeep();
          return;
        }
        column += 1;
      }
      SetCursor(at.row, column);
      break;
    case VK_HOME:
      SetCursor(at.row, hexArea ? 0 : kFirstCharacterColumn);
      break;
    case VK_F2:
      ClearCellHighlight(static_cast<USHORT>(at.row), static_cast<USHORT>(at.column), 1);
      SetCursor(at.row, hexArea ? column / 3 + kFirstCharacterColumn : 3 * (column - kFirstCharacterColumn));
      break;
    case VK_UP: {
      CursorCell now = at;
      if (at.row - 1 < originRow) {
        ScrollView(0, -1);
        now = ReadCursor();
      }
      SetCursor(now.row - 1, now.column);  // refused on row 0
      break;
    }
    case VK_DOWN:
      if (!StepDown(at, originRow, column, true)) return;
      break;
    case VK_NEWLINE:
    case VK_ENTER:
      if (!StepDown(at, originRow, hexArea ? 0 : kFirstCharacterColumn, false)) return;
      break;
    default:
      // End, Delete and every other key change nothing.
      return;
  }
  RefreshCursorOffset();
}

void ScrollView(SHORT columns, SHORT rows) {
  const CursorCell at = ReadCursor();
  SHORT originRow = 0;
  SHORT originColumn = 0;
  VioGetOrg(&originRow, &originColumn, editor.presentationSpace);
  const LONG spaceRows = editor.psRows;
  const LONG spaceColumns = editor.psColumns;
  const LONG viewRows = editor.visibleRows;
  const LONG viewColumns = editor.visibleColumns;

  LONG newRow = 0;
  if (rows >= 0) {
    newRow = originRow + rows;
    if (originRow + rows + viewRows > spaceRows - 1) newRow = spaceRows - viewRows - 1;
  } else {
    newRow = originRow + rows < 0 ? 0 : originRow + rows;
  }
  LONG newColumn = 0;
  if (columns >= 0) {
    newColumn = originColumn + columns;
    if (originColumn + columns + viewColumns > spaceColumns) newColumn = spaceColumns - viewColumns;
  } else {
    newColumn = originColumn + columns < 0 ? 0 : originColumn + columns;
  }
  // A view larger than the space keeps the origin at its first cell.
  if (newRow < 0) newRow = 0;
  if (newColumn < 0) newColumn = 0;
  VioSetOrg(static_cast<SHORT>(newRow), static_cast<SHORT>(newColumn), editor.presentationSpace);

  const LONG cursorColumn =
      at.column < newColumn || at.column >= newColumn + viewColumns ? newColumn + (at.column - originColumn)
                                                                    : at.column;
  const LONG cursorRow =
      at.row < newRow || at.row >= newRow + viewRows ? newRow + (at.row - originRow) : at.row;
  SetCursor(cursorRow, cursorColumn);

  WinSendMsg(WinWindowFromID(editor.frameWindow, FID_VERTSCROLL), SBM_SETPOS, MPFROMSHORT(newRow), MPVOID);
  WinSendMsg(WinWindowFromID(editor.frameWindow, FID_HORZSCROLL), SBM_SETPOS, MPFROMSHORT(newColumn), MPVOID);
  WinInvalidateRect(editor.clientWindow, nullptr, FALSE);
}

void ClearCellHighlight(USHORT row, USHORT column, USHORT count) {
  for (USHORT i = 0; i < count; ++i) {
    const LONG cellColumn = static_cast<LONG>(column) + i;
    BYTE cell[kCellBytes] = {};
    if (!ReadCell(row, cellColumn, cell)) return;
    cell[2] = 0;
    WriteCell(row, cellColumn, cell);
  }
}

void ShowLineEndNotice() {
  ComposedMessage hold;
  SetMessageTitle(textTable[kTextCommonTitle]);
  SetMessageBody(textTable[kTextLineEndNotice]);
  ShowNotice(editor.frameWindow, kComposedMessage);
}

}  // namespace kelvor
