/*
 * Reads an entry field, holds its number against the bounds and, when it fails, composes and shows
 * a warning before the focus returns to the field. The 32-bit message is passed on to the 64-bit
 * one, so both have one wording.
 */
#include "messages/check_range.h"

#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/text_names.h"
#include "resources/text_table.h"

namespace kelvor {

void ReadEntryText(HWND dialog, ULONG field, char (&text)[kEntryTextRoom]) {
  // Emptied first, so that a query that fills nothing leaves an empty text, which reads as 0.
  text[0] = 0;
  WinQueryDlgItemText(dialog, field, kEntryTextRoom, text);
  text[kEntryTextRoom - 1] = 0;
}

void ShowRangeMessage(HWND dialog, ULONG field, ULONG low, ULONG high) {
  ShowWideRangeMessage(dialog, field, low, high);
}

void ShowWideRangeMessage(HWND dialog, ULONG field, unsigned long long low, unsigned long long high) {
  {
    // Keeps other threads from rewriting the shared title and body between composing and showing
    // them.
    ComposedMessage hold;
    SetMessageTitle(textTable[kTextContinue]);
    FormatMessageBody("%s\nSelect a value\nfrom %llu to %llu", textTable[kTextOutOfRange], low, high);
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
