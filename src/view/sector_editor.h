// The sector editor: the dump in the main window is also where bytes are
// changed. A typed character changes one byte of the active buffer in place,
// the changed cells are highlighted until the next full render, and the write
// command of the target is armed. Nothing reaches the medium here.
//
// Cursor cells follow the dump row (view/dump_cells.h): on row r, column
// c <= 47 is the hexadecimal area (byte 16 r + c / 3; c mod 3 = 0 the high
// nibble, else the low one) and 49 <= c <= 64 the character area (byte
// 16 r + c - 49). Other columns hold no byte and take no typed character.
#pragma once

#include "os2.h"

namespace kelvor {

// The colour of an edited cell: yellow background, blue character.
inline constexpr BYTE kEditedCellAttribute = 0xE1;

// The modes in which keys and characters reach the editor: the three file
// modes, Disk0-Disk3 and Volume.
bool IsEditableMode();

// A typed character at the text cursor. Ignored outside the editable modes;
// while "~HalfSector" is checked it shows warning 5 and changes nothing.
// Otherwise it changes the byte under the cursor, highlights its cells and
// moves the cursor on; a refused character only beeps.
void TypeAtCursor(unsigned char character);

// Stores a typed character into the byte under cell (row, column): a
// hexadecimal digit into the high or low nibble, a character area cell as the
// raw byte. Marks the buffer changed and enables the write command of the mode.
// A cell that addresses no byte of the buffer changes nothing (false).
bool StoreTypedByte(unsigned char character, USHORT row, USHORT column);

// The write command of the mode: "~Write back sector" in Disk0-Disk3 and
// Volume, "Write ~File element" in the file modes; 0 in the other modes.
USHORT WriteCommandOfMode();

// The buffer holds a change the medium has not: clean := 0, and the write
// command of the mode is enabled.
void MarkBufferChanged();

// The cells of a byte typed at (row, column) drawn as typing leaves them:
// the row's character area as raw bytes from the buffer, the typed cell and
// the byte's other cells highlighted (a hexadecimal digit lights its own
// cell and the character; a character lights itself and both digits).
void ShowTypedCells(USHORT row, USHORT column);

// A cursor key: Backspace, Newline, Enter, Home, Left, Up, Right, Down and F2
// move the cursor over the dump; Insert sets the block cursor again. Ignored
// outside the editable modes.
void MoveCursor(USHORT virtualKey);

// Moves the visible part of the presentation space by a number of columns and
// rows, within its edges; a cursor that would leave the view keeps its place
// in the window. Sets the scroll bars and repaints the client.
void ScrollView(SHORT columns, SHORT rows);

// Sets the second attribute byte of `count` cells from (row, column) to 0;
// their characters and colours stay.
void ClearCellHighlight(USHORT row, USHORT column, USHORT count);

// The notice that the cursor is at an end of its line.
void ShowLineEndNotice();

// The cursor offset for the text cursor on (row, column): the byte of the
// cell as the dump maps it (view/dump_cells.h; a cell between the areas gives
// the nearest byte cell of its row), counted from the start of the file in
// modes 5-8.
ULONG CursorOffsetOfCell(LONG row, LONG column);

// Sets cursorOffset from the cell now under the text cursor, so that the
// status line gives the byte that typing would change.
void UpdateCursorOffset();

// The lowest row the cursor keys reach: 31 in the file modes, else the checked
// sector size / 16 - 1.
USHORT LastCursorRow();

}  // namespace kelvor
