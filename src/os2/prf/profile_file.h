// The user profile on disk: where it is, reading it, and replacing it whole.
//
// Every query looks at the file afresh, so a record written by the other
// program (or by another process of this one) is seen at once; an unchanged
// file is not parsed again. A change is made under
// an exclusive lock of the file (read, change, write): the new text goes to a
// temporary file in the same folder, is flushed to the disk, and is renamed
// over the old one, so that a crash at any moment leaves either the old profile
// or the new one, never a part of one.
#pragma once

#include <functional>
#include <string>

#include "os2/prf/profile_document.h"

namespace os2::prf {

// --profile FILE, else $XDG_CONFIG_HOME/kelvor/os2.ini, else ~/.config/kelvor/os2.ini.
std::string ProfilePath();

// The document in the file; empty when the file does not exist or cannot be read.
ProfileDocument ReadProfile(const std::string& path);

// Reads the file under the lock, lets change() alter the document, and writes it
// back when change() returns true. False when the profile could not be written
// (the file is then as it was) or change() returned false.
bool ChangeProfile(const std::string& path, const std::function<bool(ProfileDocument&)>& change);

// Simulated failures of the replacement, for the tests.
enum class WriteFault {
  None,
  StopBeforeRename,  // as if the process died after writing the temporary file
  RenameFails,       // rename() reports an error
};
void SetWriteFaultForTesting(WriteFault fault);

}  // namespace os2::prf
