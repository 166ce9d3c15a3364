#include "messages/check_range.h"

#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/text_names.h"
#include "resources/text_table.h"

namespace kelvor {

void ReadEntryText(HWND dialog, ULONG field, char (&text)[kEntryTextRoom]) {
  text[0] = 0;
  WinQueryDlgItemText(dialog, field, kEntryTextRoom, text);
  text[kEntryTextRoom - 1] = 0;
}

void ShowRangeMessage(HWND dialog, ULONG field, ULONG low, ULONG high) {
  {
    ComposedMessage hold;
    SetMessageTitle(textTable[kTextContinue]);
    FormatMessageBody("%s\nSelect a value\nfrom %lu to %lu", textTable[kTextOutOfRange],
                      static_cast<unsigned long>(low), static_cast<unsigned long>(high));
    ShowWarning(dialog, kComposedMessage);
  }
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, field));
}

bool CheckRange(HWND dialog, ULONG field, ULONG low, ULONG high) {
  char text[kEntryTextRoom];
  ReadEntryText(dialog, field, text);
  ULONG value = 0;
  if (ReadDecimalEntry(text, value) && value >= low && value <= high) return true;
  ShowRangeMessage(dialog, field, low, high);
  return false;
}

}  // namespace kelvor
