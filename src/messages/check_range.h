// The one range check of every number the user types.
#pragma once

#include "os2.h"
#include "messages/entry_numbers.h"

namespace kelvor {

// True when the entry field holds a number within low ... high (compared as
// unsigned 32-bit numbers; the text is read as a signed decimal, so "-1" is
// very large; a number that does not fit in 32 bits is out of every range).
// Otherwise shows the range message and gives the focus back to the field.
bool CheckRange(HWND dialog, ULONG field, ULONG low, ULONG high);

// The range message of CheckRange: warning message 4 titled with entry 18,
// its body entry 32 and the bounds; then the focus goes to the field.
void ShowRangeMessage(HWND dialog, ULONG field, ULONG low, ULONG high);
// The same message for bounds beyond 32 bits (byte offsets).
void ShowWideRangeMessage(HWND dialog, ULONG field, unsigned long long low, unsigned long long high);

// The first 13 characters of an entry field, always terminated.
inline constexpr int kEntryTextRoom = 14;
void ReadEntryText(HWND dialog, ULONG field, char (&text)[kEntryTextRoom]);

}  // namespace kelvor
