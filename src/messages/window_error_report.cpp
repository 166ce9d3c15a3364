// Reports of failed window-system calls and the error mode.
#include "messages/composed_message_pause.h"
#include "messages/error_mode_dialog.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"

namespace kelvor {
namespace {

// The product word and the letter that tells where the call was made.
const char* LocationPrefix(USHORT location) {
  // The thousands of the location pick the letter: 2041 and 12041 both give KELVOR-A, and a group
  // without a case gives KELVOR-D.
  switch (location / 1000) {
    case 0:
      return "KELVOR-F";
    case 1:
      return "KELVOR-";
    case 2:
    case 12:
      return "KELVOR-A";
    case 3:
    case 13:
      return "KELVOR-B";
    default:
      return "KELVOR-D";
  }
}

// Gives null for a severity without a word of its own; ReportWindowError then puts the number in
// the title.
const char* SeverityText(USHORT severity) {
  switch (severity) {
    case SEVERITY_SEVERE:
      return "  Severe Error:";
    case SEVERITY_ERROR:
      return "  Error:";
    case SEVERITY_WARNING:
      return "  Warning:";
    case SEVERITY_UNRECOVERABLE:
      return "  Unrecoverable Error:";
    default:
      return nullptr;
  }
}

}  // namespace

// WinGetLastError clears the error as it returns it, so dropping the result keeps an old failure
// out of the next report.
void ForgetWindowError() { WinGetLastError(editor.anchorBlock); }

void ReportWindowError(USHORT location, HWND owner) {
  ComposedMessage hold;
  const char* prefix = LocationPrefix(location);
  // Read only once, because the call clears the error; number and severity are both taken from
  // this one id.
  const ERRORID error = WinGetLastError(editor.anchorBlock);
  const USHORT errorNumber = ERRORIDERROR(error);
  const USHORT severity = ERRORIDSEV(error);
  if (const char* text = SeverityText(severity)) {
    FormatMessageTitle("%s%s", textTable[kTextCommonTitle], text);
  } else {
    FormatMessageTitle("%s  Severity %u Error:", textTable[kTextCommonTitle], static_cast<unsigned>(severity));
  }
  // Location 41 with prefix KELVOR-F reads KELVOR-F0041. The byte F8 is the degree sign in code
  // page 850.
  FormatMessageBody("%s%04u\n%s\nn\xF8 %u", prefix, static_cast<unsigned>(location), textTable[kTextWindowCallFailed],
                    static_cast<unsigned>(errorNumber));
  // Without an error number the text has been composed, but no box appears and errorMode stays the
  // same.
  if (errorNumber == 0) return;
  // errorMode is a counter as well as a choice: a value without a case adds one per report, and at
  // 2 the user is asked.
  switch (editor.errorMode) {
    case 2: {
      DosBeep(100, 100);
      ShowWarning(owner, kComposedMessage);
      // Set before the dialog opens, so that a report made meanwhile does not open a second one.
      editor.errorMode = 3;
      // The choice uses no work text: no lock is held while it waits.
      ComposedMessagePause pause;
      ErrorModeDialog(owner);
      break;
    }
    case kErrorModeDisplay:
      DosBeep(100, 100);
      ShowWarning(owner, kComposedMessage);
      break;
    case kErrorModeCancel:
      DosExit(EXIT_PROCESS, 0xFFFFFFFFu);
      break;
    case kErrorModeIgnore:
      break;
    default:
      DosBeep(100, 100);
      ++editor.errorMode;
      ShowWarning(owner, kComposedMessage);
      break;
  }
}

}  // namespace kelvor
