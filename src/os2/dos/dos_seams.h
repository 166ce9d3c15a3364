// What dos offers the other areas of the layer: the beeps it recorded (for the
// automation) and the mapping of file names (for the file dialog).
#pragma once

#include <string>
#include <vector>

#include "os2.h"

namespace os2::dos {
struct RecordedBeep {
  ULONG frequency;
  ULONG duration;
};
// Every DosBeep since the last call, oldest first; the log is emptied.
std::vector<RecordedBeep> TakeRecordedBeeps();
// While muted (a script runs), DosBeep records but plays nothing.
void SetBeepSoundMuted(bool muted);
// File names as DosOpen maps them (drive letters of --path-drive, C: = /),
// for WinFileDlg. The fully qualified OS/2 name (CP850) of a host path
// (UTF-8); a host path below no drive comes back as it is.
std::string Os2NameOfHostPath(const std::string& hostPath);
// The host path (UTF-8) that an OS/2 name (CP850, relative names against the
// current directories, wildcards kept) stands for; false when the name does
// not resolve (unknown drive, characters OS/2 refuses).
bool HostPathOfOs2Name(const std::string& os2Name, std::string& hostPath);
}  // namespace os2::dos
