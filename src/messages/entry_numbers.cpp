/*
 * Turns typed texts into numbers. Most readers gather the digits in 64 bits and hold them at a
 * cap, so that an overlong entry is refused or clamped instead of wrapping into a valid one;
 * ReadWordEntry leaves its digits to sscanf. The readers that strip leading zeros work on a copy,
 * since the stripping changes the text. ReadNumber folds the sign into 32 bits, while the 64-bit
 * reader refuses negative numbers.
 */
#include "messages/entry_numbers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kelvor {
namespace {

constexpr std::uint64_t kTooLarge = UINT64_C(0x100000000);

int DigitValue(char c, unsigned base) {
  int digit = -1;
  if (c >= '0' && c <= '9') digit = c - '0';
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  return digit >= 0 && static_cast<unsigned>(digit) < base ? digit : -1;
}

// Reads an optional sign and the digits of the base from text; the
// magnitude stops growing at `cap` (at most 2^56, so that it never wraps).
void ReadMagnitude(const char* text, bool allowHexPrefix, std::uint64_t cap, bool& negative,
                   std::uint64_t& magnitude) {
  while (*text == ' ' || *text == '\t') ++text;
  negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  unsigned base = 10;
  // The prefix counts only with a hexadecimal digit behind it: "0xG" stays decimal and reads as 0,
  // stopping at the x.
  if (allowHexPrefix && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && DigitValue(text[2], 16) >= 0) {
    base = 16;
    text += 2;
  }
  magnitude = 0;
  for (int digit = DigitValue(*text, base); digit >= 0; digit = DigitValue(*++text, base)) {
    magnitude = magnitude * base + static_cast<unsigned>(digit);
    // Further digits leave a capped magnitude at the cap, and the cap times 16 plus 15 still fits
    // in 64 bits.
    if (magnitude >= cap) magnitude = cap;
  }
}

// The magnitude stops growing at kTooLarge, which no 32-bit value reaches.
bool ReadNumber(const char* text, bool allowHexPrefix, ULONG& value) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  ReadMagnitude(text, allowHexPrefix, kTooLarge, negative, magnitude);
  if (negative) {
    // Down to -2^31, taken as its two's complement.
    if (magnitude > UINT64_C(0x80000000)) return false;
    // "-1" gives 0x100000000 - 1 = 0xFFFFFFFF; the mask brings "-0", where the difference is 2^32,
    // back to 0.
    value = static_cast<ULONG>((kTooLarge - magnitude) & UINT64_C(0xFFFFFFFF));
    return true;
  }
  if (magnitude >= kTooLarge) return false;
  value = static_cast<ULONG>(magnitude);
  return true;
}

}  // namespace

void RemoveLeadingZeros(char* text) {
  // "007" becomes "7", "00x1F" becomes "0x1F", and "000" ends as "0".
  while (text[0] == '0' && text[1] != 0 && text[1] != 'x' && text[1] != 'X') {
    for (char* p = text; *p != 0; ++p) p[0] = p[1];
  }
}

LONG ParseSignedDecimal(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  std::int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // The cap is one above the largest LONG, so that -2147483648 can still be reached; a positive
    // value comes down to 2147483647 after the sign is applied.
    if (value > INT64_C(0x80000000)) value = INT64_C(0x80000000);
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<LONG>(value);
}

bool ReadDecimalEntry(const char* text, ULONG& value) { return ReadNumber(text, false, value); }

bool ReadZeroXEntry(const char* text, ULONG& value) {
  char copy[64];
  std::strncpy(copy, text, sizeof copy - 1);
  copy[sizeof copy - 1] = 0;
  RemoveLeadingZeros(copy);
  return ReadNumber(copy, true, value);
}

bool ReadZeroXEntry64(const char* text, unsigned long long& value) {
  // No offset reaches 2^56; a number that does is out of every range.
  constexpr std::uint64_t kCap = UINT64_C(1) << 56;
  char copy[64];
  std::strncpy(copy, text, sizeof copy - 1);
  copy[sizeof copy - 1] = 0;
  RemoveLeadingZeros(copy);
  bool negative = false;
  std::uint64_t magnitude = 0;
  ReadMagnitude(copy, true, kCap, negative, magnitude);
  if (magnitude >= kCap || (negative && magnitude != 0)) return false;
  value = magnitude;
  return true;
}

USHORT ReadWordEntry(const char* text) {
  char copy[64];
  std::strncpy(copy, text, sizeof copy - 1);
  copy[sizeof copy - 1] = 0;
  // Without this, %hi would read "010" as octal 8 instead of 10.
  RemoveLeadingZeros(copy);
  short value = 0;
  std::sscanf(copy, "%hi", &value);
  return static_cast<USHORT>(value);
}

}  // namespace kelvor
