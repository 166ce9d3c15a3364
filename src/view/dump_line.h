// One dump row: 16 bytes of the buffer as 69 characters, laid out as
// view/dump_cells.h describes.
#pragma once

#include "view/dump_cells.h"

namespace kelvor {

// How the character column shows a byte: through the EBCDIC table when ebcdic
// is set; then, when printable is set, "." for every value outside 0x20-0x7E,
// else "." for 0x00 only.
unsigned char CharacterCell(unsigned char byte, bool ebcdic, bool printable);

// Writes one 69-character row (no terminator) into line: the bytes
// bytes[0 .. dataBytes-1] (dataBytes at most 16; the rest of the row is drawn
// blank), the marker, the separator and the offset.
void FormatDumpRow(char* line, const unsigned char* bytes, unsigned dataBytes, unsigned offset,
                   char marker, char separator, bool ebcdic, bool printable);

}  // namespace kelvor
