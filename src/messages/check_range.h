// The one range check of every number the user types.
#pragma once

#include "os2.h"

namespace kelvor {

// True when the entry field holds a number within low ... high (compared as
// unsigned 32-bit numbers; the text is read as a signed decimal, so "-1" is
// very large). Otherwise shows the range message and gives the focus back to
// the field.
bool CheckRange(HWND dialog, ULONG field, ULONG low, ULONG high);

// The range message of CheckRange: warning message 4 titled with entry 18,
// its body entry 32 and the bounds; then the focus goes to the field.
void ShowRangeMessage(HWND dialog, ULONG field, ULONG low, ULONG high);

// The first 13 characters of an entry field, always terminated.
inline constexpr int kEntryTextRoom = 14;
void ReadEntryText(HWND dialog, ULONG field, char (&text)[kEntryTextRoom]);

// Removes leading zeros so that a number is never read as octal: while the
// text starts with "0", is longer than one character and its second character
// is neither "x" nor "X", the text moves one place to the left.
void RemoveLeadingZeros(char* text);

// A text read as a signed decimal number: leading blanks skipped, an optional
// sign, the digits up to the first other character; beyond the 32-bit range it
// stays at the nearest end of that range.
LONG ParseSignedDecimal(const char* text);

}  // namespace kelvor
