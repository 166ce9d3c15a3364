// The sector display: the active buffer drawn as the hexadecimal and character
// dump in the main window's presentation space, or written as text lines to
// the dump file of File > Print Buffer > Print to File.
#pragma once

#include "os2.h"

namespace kelvor {

// What the dump looks like; everything else comes from the editor state.
struct DumpOptions {
  unsigned sectorSize;    // 1024, 512, 256 or 128
  bool halfSector;        // "~HalfSector" checked, else "~FullSector"
  bool printable;         // "~Printable" checked, else "~Normal"
  bool ebcdic;            // "~EBCDIC" checked
  bool directoryDisplay;  // the sector is looked at as a directory ("N~xt ent" enabled)
};

// The options as the menu and the navigation buttons hold them now.
DumpOptions CurrentDumpOptions();

// Draws the dump. Target 'V' draws into the presentation space (the caller
// shows it); any other target writes the dump to editor.dumpFile, each line
// ended by carriage return and line feed.
void RenderSector(char target);
// The same with the options given.
void RenderDump(const DumpOptions& options, char target);

// Repaints column 48 of all 32 rows: the directory marker 0x10 with attribute
// 0xDE when active, else a blank in textAttribute.
void PaintMarkerColumn(bool active);
// Writes text-table entry 92 down the marker column from row 4 (characters
// only) and clears rootSelected.
void WriteRootCaption();

}  // namespace kelvor
