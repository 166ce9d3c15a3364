// MessageReporter: how KELVOR tells the user something.
//
// System-call failures are reported with the system's text for the return
// code under a title carrying the call site's location code; window-system
// failures with the window system's error number and severity, escalating to
// the error-mode choice after the third. Numbered messages of the text table
// (message n = entries 2n and 2n + 1) are shown as a warning, a notice or a
// Yes/No question. All five calls are modal.
#pragma once

#include "os2.h"

namespace kelvor {

// Reports a failed system call. A return code of 0 reports nothing; 26 (not a
// DOS disk) switches the forced non-DOS geometry on instead, once.
void ReportSystemError(ULONG returnCode, USHORT location, HWND owner);
// Reports the pending window-system error, if there is one. Called right
// after the failing call, it shows that call's error: a failing call sets the
// error, replacing whatever an earlier call left.
void ReportWindowError(USHORT location, HWND owner);
// Forgets the window-system error that earlier calls left pending (a call
// whose failure does not matter, or is not reported). A report that does not
// follow a failed call of its own, one that tells whatever a group of calls
// left or one made on a result that is no failure, has this before what it
// reports, so that it never shows the error of some call before.
void ForgetWindowError();

// The three box kinds. ShowWarning and ShowNotice return the box's result
// (callers ignore it); AskYesNo returns 1 for Yes and 0 for No or Escape.
ULONG ShowWarning(HWND owner, USHORT message);
ULONG ShowNotice(HWND owner, USHORT message);
ULONG AskYesNo(HWND owner, USHORT message);

// The dynamic message 4: its title is text-table entry 8 and its body entry 9,
// composed by the caller just before it shows message 4. Hold a
// ComposedMessage for the whole of composing and showing, so that no other
// thread composes message 4 meanwhile (a thread may hold it more than once).
struct ComposedMessage {
  ComposedMessage();
  ~ComposedMessage();
  ComposedMessage(const ComposedMessage&) = delete;
  ComposedMessage& operator=(const ComposedMessage&) = delete;
};

// Writing the work texts; longer texts are cut to the entry's room.
void SetMessageTitle(const char* text);
void SetMessageBody(const char* text);
[[gnu::format(printf, 1, 2)]] void FormatMessageTitle(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void FormatMessageBody(const char* format, ...);

// Refuses an operation whose geometry would divide by zero (no heads or no
// sectors per track): shown like a system error at the location, with the
// program's own explanation.
void ReportZeroGeometry(USHORT location, HWND owner);
// Refuses a write-back when the buffer holds no sector read from the medium
// now shown (none read yet, or the last read was of another disk): there is
// no position to write to.
void ReportNothingRead(USHORT location, HWND owner);

}  // namespace kelvor
