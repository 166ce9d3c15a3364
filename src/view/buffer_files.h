// The two sector buffers and the files they go to and come from: the switch
// between the 1st and the 2nd buffer, a 512-byte buffer file saved and
// loaded, and the dump of the buffer written as text (Print to File).
#pragma once

#include "os2.h"

namespace kelvor {

// Options > "~1st Buffer" / "~2nd Buffer". Nothing happens when the buffer
// asked for is already active; otherwise, after the "Advanced Functions"
// question, the check marks move, the options are saved, the buffer becomes
// active and is shown. Nothing is read; clean and the target stay.
void SelectBuffer(bool second);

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
