// Our texts for the system messages (the numbers are OS/2's return codes).
#pragma once

#include <string>

#include "os2.h"

namespace os2::dos {

// The text of a message, with %1-%9 where insertion texts go; nullptr when
// there is none.
const char* SystemMessageText(ULONG number);

// ERROR_DRIVE_LOCKED (108) has two causes with their own texts: the next
// text of 108 asked for on this thread says the cause of the last refusal
// noted here, then it is the lock's text again.
enum class LockedCause { OtherHolder, MountedFileSystem };
APIRET DriveLocked(LockedCause cause);

// ERROR_WRITE_FAULT (29) for a write to `what` that the journal of writes
// cannot record (`error` says why): said on standard error too, and its text
// tells how to go on.
APIRET JournalRefusal(const std::string& what, const std::string& error);

// Returns `code`, and makes the next text of that code asked for on this
// thread `text` (a refusal that says its own reason); later it is the
// code's own text again.
APIRET WithText(APIRET code, const std::string& text);

}  // namespace os2::dos
