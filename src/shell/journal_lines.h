// The lines of the journal window: one a record of the journal of writes.
#pragma once

#include <string>

#include "os2.h"

namespace kelvor {

// "     3  2027-01-02 03:40:12  sector 3               512 bytes  disk 0=PATH":
// the record's number, its local time, where it wrote (the 512-byte sector of
// the medium, the byte offset when it is not a sector's start, "whole file"
// for a replaced file), how many bytes, and the medium as the user named it.
std::string JournalLine(const KVRJOURNALRECORD& record);

// The text of the layer's answer for a box: its first letter a capital.
std::string BoxText(const char* text);

}  // namespace kelvor
