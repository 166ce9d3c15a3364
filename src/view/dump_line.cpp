/*
 * Turns up to 16 bytes into one fixed-width row, placing hex digits, characters and offset at the
 * columns the shared layout gives.
 */
#include "view/dump_line.h"

#include "view/ebcdic_table.h"

namespace kelvor {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

unsigned char CharacterCell(unsigned char byte, bool ebcdic, bool printable) {
  // Translation comes before the filter, so the printable range is tested on the translated value.
  const unsigned char value = ebcdic ? ebcdicToPc[byte] : byte;
  if (printable) return value >= 0x20 && value <= 0x7E ? value : '.';
  return value == 0x00 ? '.' : value;
}

void FormatDumpRow(char* line, const unsigned char* bytes, unsigned dataBytes, unsigned offset,
                   char marker, char separator, bool ebcdic, bool printable) {
  for (unsigned k = 0; k < kDumpBytesPerRow; ++k) {
    char* hex = line + HexColumnOfByte(static_cast<int>(k));
    char* cell = line + CharacterColumnOfByte(static_cast<int>(k));
    if (k < dataBytes) {
      hex[0] = kHexDigits[bytes[k] >> 4];
      hex[1] = kHexDigits[bytes[k] & 0x0F];
      *cell = static_cast<char>(CharacterCell(bytes[k], ebcdic, printable));
    } else {
      // Bytes from dataBytes on are not read, so the source may end there.
      hex[0] = ' ';
      hex[1] = ' ';
      *cell = ' ';
    }
    hex[2] = ' ';
  }
  line[kMarkerColumn] = marker;
  line[kSeparatorColumn] = separator;
  // Only the low 12 bits appear: 0x1F0 gives "1F0", and 0x1000 would give "000".
  line[kOffsetColumn] = kHexDigits[(offset >> 8) & 0x0F];
  line[kOffsetColumn + 1] = kHexDigits[(offset >> 4) & 0x0F];
  line[kOffsetColumn + 2] = kHexDigits[offset & 0x0F];
}

}  // namespace kelvor
