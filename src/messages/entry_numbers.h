// Reading the numbers typed into entry fields.
#pragma once

#include "os2.h"

namespace kelvor {

// Removes leading zeros so that a number is never read as octal: while the
// text starts with "0", is longer than one character and its second character
// is neither "x" nor "X", the text moves one place to the left.
void RemoveLeadingZeros(char* text);

// A text read as a signed decimal number: leading blanks skipped, an optional
// sign, the digits up to the first other character; beyond the 32-bit range it
// stays at the nearest end of that range.
LONG ParseSignedDecimal(const char* text);

}  // namespace kelvor
