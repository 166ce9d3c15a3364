#include "messages/check_range.h"

#include <cstdint>

#include "messages/message_reporter.h"
#include "resources/text_table.h"

namespace kelvor {

void ReadEntryText(HWND dialog, ULONG field, char (&text)[kEntryTextRoom]) {
  text[0] = 0;
  WinQueryDlgItemText(dialog, field, kEntryTextRoom, text);
  text[kEntryTextRoom - 1] = 0;
}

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

void ShowRangeMessage(HWND dialog, ULONG field, ULONG low, ULONG high) {
  {
    ComposedMessage hold;
    SetMessageTitle(textTable[18]);
    FormatMessageBody("%s\nSelect a value\nfrom %lu to %lu", textTable[32], static_cast<unsigned long>(low),
                      static_cast<unsigned long>(high));
    ShowWarning(dialog, 4);
  }
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, field));
}

bool CheckRange(HWND dialog, ULONG field, ULONG low, ULONG high) {
  char text[kEntryTextRoom];
  ReadEntryText(dialog, field, text);
  const ULONG value = static_cast<ULONG>(ParseSignedDecimal(text));
  if (value >= low && value <= high) return true;
  ShowRangeMessage(dialog, field, low, high);
  return false;
}

}  // namespace kelvor
