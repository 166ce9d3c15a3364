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

// The text read as a signed decimal number as ParseSignedDecimal reads it,
// taken as an unsigned 32-bit value (so "-1" is 0xFFFFFFFF). False when the
// number does not fit in 32 bits (above 4294967295 or below -2147483648):
// such a number is out of every range and must never wrap into one.
bool ReadDecimalEntry(const char* text, ULONG& value);

// The 0X rule: leading zeros removed as RemoveLeadingZeros does, then read
// as "%li" reads, except that a leading zero never means octal: leading
// blanks, an optional sign, then hexadecimal digits after "0x" or "0X",
// decimal digits otherwise, up to the first other character; no digits read
// as 0. The value is taken as unsigned 32-bit; false when it does not fit in
// 32 bits (0x1FFFFFFFF, 99999999999).
bool ReadZeroXEntry(const char* text, ULONG& value);

// The 0X rule as ReadZeroXEntry reads it, for numbers beyond 32 bits (byte
// offsets): false for a negative number and for one of 2^56 or more, which
// are out of every range.
bool ReadZeroXEntry64(const char* text, unsigned long long& value);

// The 16-bit value stored from an entry that passed its range check: leading
// zeros removed as RemoveLeadingZeros does, then read as "%hi" reads (so
// "0x1F" is hexadecimal), taken as unsigned 16-bit.
USHORT ReadWordEntry(const char* text);

}  // namespace kelvor
