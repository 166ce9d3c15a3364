// The user's options in the user profile, application "KELVOR":
//   "OPTIONS"  14 bytes, the options record below
//   "FONTX", "FONTY"  4 bytes each, the requested character cell size
//
// Options record, byte by byte: 0 "~2nd Buffer" checked, 1 "~HalfSector",
// 2 reserved, 3 "~Normal", 4 "~Save label", 5 foregroundIndex,
// 6 backgroundIndex, 7 the marker 'm', 8 "~EBCDIC", 9-13 reserved. The flags
// are 1 or 0. Reserved bytes are never set: they are written back as they were
// last read.
#pragma once

#include "core/editor_state.h"
#include "os2.h"

namespace kelvor {

inline constexpr char kProfileApplication[] = "KELVOR";
inline constexpr char kOptionsKey[] = "OPTIONS";
inline constexpr char kFontWidthKey[] = "FONTX";
inline constexpr char kFontHeightKey[] = "FONTY";
inline constexpr unsigned char kOptionsMarker = 'm';
inline constexpr ULONG kDefaultFontCell = 8;


// The check marks the record holds.
struct OptionMarks {
  bool secondBuffer;
  bool halfSector;
  bool normal;
  bool saveLabel;
  bool ebcdic;
};

// Writes the marks, the colour indices and the marker into the record; the
// reserved bytes keep their values.
void FillOptionsRecord(unsigned char* record, const OptionMarks& marks, unsigned char foregroundIndex,
                       unsigned char backgroundIndex);
// The colours a record names: when both are equal (both 0 included), White on
// Blue instead.
void ColoursOfRecord(const unsigned char* record, unsigned char& foregroundIndex,
                     unsigned char& backgroundIndex);

// Reads the records once at start-up and applies them to the menu, the colour
// indices and the cell size. A missing "OPTIONS" record, or one without the
// marker, is announced and rewritten from the current state.
void LoadOptions();
// Writes the record from the menu's check marks and the colour indices, then
// the cell size. Called after every option change.
void SaveOptions();

}  // namespace kelvor
