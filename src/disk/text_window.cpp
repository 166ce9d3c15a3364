/*
 * Blanks the character presentation space the editor shows text in. ClearTextWindow overwrites
 * just the rows that CountUsedRows finds in use, so text has to be blanked before the screen
 * buffer forgets it.
 */
#include "disk/text_window.h"

#include <cstring>
#include <new>

#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "shell/editor_state.h"

namespace kelvor {

void ClearTextWindow() {
  constexpr int kLineRoom = 83;
  char* line = new (std::nothrow) char[kLineRoom];
  if (line == nullptr) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationTextWindowLine, editor.frameWindow);
    return;
  }
  int columns = editor.visibleColumns;
  if (columns > editor.psColumns) columns = editor.psColumns;
  // One byte stays free for the terminating zero, so at most 82 columns are blanked.
  if (columns > kLineRoom - 1) columns = kLineRoom - 1;
  if (columns < 0) columns = 0;
  std::memset(line, ' ', static_cast<std::size_t>(columns));
  line[columns] = 0;
  const USHORT rows = CountUsedRows();
  for (USHORT row = 0; row < rows; ++row) {
    VioWrtCharStr(line, static_cast<USHORT>(columns), row, 0, editor.presentationSpace);
    VioWrtNAttr(&editor.textAttribute, static_cast<USHORT>(columns), row, 0, editor.presentationSpace);
  }
  delete[] line;
}

USHORT CountUsedRows() {
  if (editor.screenBuffer == nullptr || editor.psColumns == 0) return 0;
  const ULONG cells = editor.screenBufferLength / 4u;
  // Scans back from the last cell, four bytes each with the character first. With 80 columns, a
  // last character in cell 165 gives 165 / 80 + 1 = 3 rows.
  for (ULONG cell = cells; cell > 0; --cell) {
    if (editor.screenBuffer[4 * (cell - 1)] != ' ') {
      return static_cast<USHORT>((cell - 1) / editor.psColumns + 1);
    }
  }
  return 0;
}

void SetCursorShape() {
  VIOCURSORINFO cursor = {};
  cursor.yStart = 0;
  cursor.cEnd = static_cast<USHORT>(editor.cellHeight - 1);
  cursor.cx = 0;
  cursor.attr = 1;
  VioSetCurType(&cursor, editor.presentationSpace);
}

}  // namespace kelvor
