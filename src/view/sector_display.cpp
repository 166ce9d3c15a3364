/*
 * Draws the active buffer as rows of hexadecimal digits and characters, on the screen or into the
 * dump file. RenderDump chooses the rows from the editor mode and the options, has FormatDumpRow
 * fill one reused line buffer and passes it to EmitRow, which sends it to the target. Rows carry
 * characters only, so the colour of the marker column is painted separately, before them.
 */
#include "view/sector_display.h"

#include <new>

#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "view/dump_cells.h"
#include "view/dump_line.h"

namespace kelvor {
namespace {

// Must hold at least 71 characters: the 69 of a row plus carriage return and line feed.
constexpr int kLineRoom = 83;
constexpr USHORT kScreenRows = 32;
constexpr unsigned char kDirectoryMarker = 0x10;
constexpr unsigned char kDirectoryMarkerAttribute = 0xDE;
constexpr char kEntryMarker = '>';
constexpr char kEntrySeparator = '<';
constexpr char kOtherEntryMarker = static_cast<char>(0xFA);
constexpr unsigned kFileModeRows = 32;
constexpr unsigned kRootCaptionFirstRow = 4;
constexpr unsigned kRootCaptionLastRow = 31;

// Draws one row at presentation-space row `row`, or appends the line end and
// writes it to the dump file. A row outside the space is left off silently.
void EmitRow(char* line, unsigned row, char target, USHORT failureLocation) {
  if (target == 'V') {
    // Writes characters and leaves the attributes alone, so the colours already in the space stay.
    VioWrtCharStr(line, kDumpLineLength, static_cast<USHORT>(row), 0, editor.presentationSpace);
    return;
  }
  line[kDumpLineLength] = '\r';
  line[kDumpLineLength + 1] = '\n';
  ULONG written = 0;
  const APIRET rc = DosWrite(editor.dumpFile, line, kDumpLineLength + 2, &written);
  ReportSystemError(rc, failureLocation, editor.frameWindow);
}

}  // namespace


void PaintMarkerColumn(bool active) {
  // A cell is four bytes here: the character, its attribute and two further attribute bytes, set
  // to 0.
  BYTE cell[4] = {static_cast<BYTE>(active ? kDirectoryMarker : ' '),
                  active ? kDirectoryMarkerAttribute : editor.textAttribute, 0, 0};
  for (USHORT row = 0; row < kScreenRows; ++row) {
    VioWrtNCell(cell, 1, row, kMarkerColumn, editor.presentationSpace);
  }
}

void WriteRootCaption() {
  const char* caption = textTable[kTextRootCaption];
  for (unsigned j = 0; caption != nullptr && caption[j] != 0; ++j) {
    const unsigned row = j + kRootCaptionFirstRow;
    // The caption has room for 28 characters, rows 4 to 31; the rest is cut off.
    if (row > kRootCaptionLastRow) break;
    VioWrtNChar(&caption[j], 1, static_cast<USHORT>(row), kMarkerColumn, editor.presentationSpace);
  }
  // The caption is a one-time request: later renders leave it out until rootSelected is set again.
  editor.rootSelected = 0;
}

void RenderDump(const DumpOptions& options, char target) {
  char* line = new (std::nothrow) char[kLineRoom];
  if (line == nullptr) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationNoLineBuffer, editor.frameWindow);
    return;
  }
  const SectorBuffer* buffer = editor.activeBuffer;
  // Detaches the space from its device while a file is written, so that the marker column painted
  // below does not reach the window. It is attached again after the rows, so a return in between
  // would leave the window without its display.
  if (target != 'V') VioAssociate(NULLHANDLE, editor.presentationSpace);

  if (buffer != nullptr && IsFileMode(editor.mode)) {
    const ULONG length = editor.blockLength;
    for (unsigned row = 0; row < kFileModeRows; ++row) {
      const unsigned offset = row * kDumpBytesPerRow;
      // For a length of 40, rows 0 and 1 hold 16 bytes, row 2 holds 8 and the rest none. The first
      // test also keeps the unsigned subtraction from wrapping.
      const unsigned dataBytes =
          length <= offset ? 0 : (length - offset >= kDumpBytesPerRow ? kDumpBytesPerRow : length - offset);
      FormatDumpRow(line, buffer->bytes + offset, dataBytes, offset, ' ', ' ', options.ebcdic,
                    options.printable);
      EmitRow(line, row, target, kLocationFileModeWrite);
    }
  } else if (buffer != nullptr) {
    unsigned size = options.sectorSize;
    if (size != 1024 && size != 256 && size != 128) size = 512;
    // For 512 bytes a full sector is 32 rows from offset 0; a half is 16 rows, from offset 256
    // when the second half is shown.
    const unsigned rows = options.halfSector ? size / 32 : size / 16;
    const unsigned first = options.halfSector && editor.secondHalfShown ? size / 2 : 0;
    const bool directory = options.directoryDisplay;
    const unsigned entryRow = static_cast<unsigned>(RowOfEntry(editor.entryIndex));
    // Has to come before the rows: they overwrite the character in this column but keep the
    // attribute set here.
    PaintMarkerColumn(directory);
    for (unsigned row = 0; row < rows; ++row) {
      const unsigned offset = first + row * kDumpBytesPerRow;
      char marker = ' ';
      char separator = ' ';
      if (directory) {
        // Only the first of an entry's two rows is marked: for entry 3 that is row 6.
        marker = row == entryRow ? kEntryMarker : kOtherEntryMarker;
        if (row == entryRow) separator = kEntrySeparator;
      }
      FormatDumpRow(line, buffer->bytes + offset, kDumpBytesPerRow, offset, marker, separator,
                    options.ebcdic, options.printable);
      EmitRow(line, row, target, kLocationSectorWrite);
    }
  }

  if (target != 'V') VioAssociate(editor.deviceContext, editor.presentationSpace);
  delete[] line;
  // Comes last because the rows write their own character into the marker column and would erase
  // the caption.
  if (editor.rootSelected) WriteRootCaption();
}

}  // namespace kelvor
