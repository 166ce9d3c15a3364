// The files the sector buffers go to and come from: a 512-byte buffer file
// saved and loaded, and the dump of the buffer written as text (Print to
// File). The choice of the active buffer is view/buffer_choice.h.
#pragma once

#include "os2.h"

namespace kelvor {

// Reads the first 512 bytes of the file into the active buffer. 1 when the
// file was opened, 0 when not (a warning says so; the buffer is untouched).
ULONG LoadBufferFile(const char* name);

// Creates or replaces the file: kind 'F' writes bytes 0-511 of the active
// buffer, any other kind the dump of the buffer as text lines ended by CR LF.
// 1 when the file was opened, 0 when not.
ULONG SaveBufferFile(const char* name, char kind);

// File > "~Load Buffer from...": the title, the file dialog, the load, then
// "~Write back sector" enabled and the buffer shown.
void LoadBufferCommand();

// File > "Save ~Buffer as..." (kind 'F') and Print Buffer > "Print to ~File"
// (kind 'P'): the file dialog, then SaveBufferFile with the chosen name.
void SaveAsDialog(char kind);

}  // namespace kelvor
