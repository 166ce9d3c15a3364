#include "messages/entry_numbers.h"

#include <cstdint>

namespace kelvor {

void RemoveLeadingZeros(char* text) {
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
    if (value > INT64_C(0x80000000)) value = INT64_C(0x80000000);
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<LONG>(value);
}

}  // namespace kelvor
