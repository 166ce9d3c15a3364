// The GPT view: the GUID partition table of a disk whose master boot record
// holds a protective entry, opened by "~GPT" of the master-boot-record
// dialog. It shows the header with its CRC32 checks, the entries in use four
// at a time ("~Next", "~Previous") and the faults found, comparing the
// backup header with the primary. It only reads.
#pragma once

#include "os2.h"

namespace kelvor {

// Reads the table of disk 0-3 and runs the modal view, owned by `owner`.
void ShowGptView(HWND owner, unsigned disk);

}  // namespace kelvor
