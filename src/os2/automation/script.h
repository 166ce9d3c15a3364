// The statements of a --script file, read whole before the program starts.
//
//   cmd ID                     WM_COMMAND ID to the main window
//   key NAME                   one key press and release (see key_names.h)
//   type TEXT                  the rest of the line, one WM_CHAR per character
//   click ROW COL [double]     mouse button 1 on a presentation-space cell
//   answer PATTERN STEP...     a responder for the next dialog that PATTERN names:
//       field N TEXT           the N-th entry field (0-based) gets TEXT
//       check TEXT-or-ID       a check box or radio button is checked
//       select N | select ID N line N of the first list box, or of list box ID
//       press TEXT-or-ID       a push button is pressed; more steps may follow
//                              when the button leaves its dialog open
//       show                   the dialog block goes to standard output
//       wait MS                the dialog runs MS milliseconds before the
//                              next step (its timers, its painting)
//   in PATTERN STEP...         the steps, on a modeless window that is open now
//   dialog PATTERN             the dialog block of such a window, or the line
//                              "no dialog PATTERN" when none is open
//   wait MS                    the message loop runs for MS milliseconds
//   wait for CONDITION within MS
//                              the message loop runs until the condition holds;
//                              when MS milliseconds pass first, the script fails
//                              (a message on standard error, the program ends as
//                              by `quit`, exit code 3). Conditions:
//       dialog PATTERN         a dialog or box PATTERN names is open, or has been
//                              shown since the last cmd, key, type, click or in
//       jobs N                 N print jobs have ended since the program started
//                              (handed to the spooler, failed or cancelled)
//       beeps N                N beeps have sounded since the last cmd, key,
//                              type, click or in
//       text PATTERN ID "TEXT" control ID of the modeless window PATTERN names
//                              shows a text that matches TEXT ('*' wildcards)
//       status PATTERN         the status line matches PATTERN (quoted, '*' for
//                              any run of characters: "*Printing-On*")
//       idle                   the program is idle: every thread it started has
//                              ended or waits for a message with none queued, no
//                              print job is under way, no message is queued for
//                              the main thread and no responder's dialog is open
//   dump                       the state block goes to standard output
//   quit                       the program ends as its Exit command does
//
// A PATTERN is a template id (a message box is template 0), or a quoted title
// in which '*' stands for any run of characters ("Cluster listing for*").
//
// One statement a line. A line whose first non-blank character is '#' is a
// comment, and so is the rest of a line from a '#' that starts a word (except
// in `type`, whose text is taken as it stands). Words are separated by blanks;
// a word with blanks is written in double quotes, with \" and \\ inside.
// Numbers are decimal or 0x hexadecimal. The file is UTF-8; texts are
// converted to CP850 for the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os2.h"
#include "os2/automation/key_names.h"

namespace os2::automation {

// Which dialogs a responder, `in` or `dialog` statement means.
struct DialogPattern {
  bool byTitle = false;
  ULONG templateId = 0;
  std::string title;    // CP850, '*' for any run of characters
  std::string written;  // as the script wrote it, for the transcript (UTF-8)

  bool Matches(ULONG id, const std::string& dialogTitle) const;
};

// Whether a title (CP850) matches a pattern with '*' wildcards, case and all.
bool TitleMatches(std::string_view pattern, std::string_view title);

struct ResponderStep {
  enum class Kind { Field, Check, Select, Press, Show, Wait };
  Kind kind = Kind::Press;
  ULONG index = 0;           // Field: entry-field ordinal; Select: list line; Wait: milliseconds
  bool hasControlId = false;  // Select ID N
  ULONG controlId = 0;
  std::string target;  // Field: the text; Check, Press: text or id (CP850)
};

// What a `wait for` statement waits for.
enum class WaitCondition { Dialog, Jobs, Beeps, Text, Status, Idle };

struct Statement {
  enum class Kind { Command, Key, Type, Click, Answer, In, Dialog, Wait, WaitFor, Dump, Quit };
  Kind kind = Kind::Dump;
  int line = 0;
  ULONG number = 0;       // Command: id; Wait, WaitFor: milliseconds
  DialogPattern pattern;  // Answer, In, Dialog; WaitFor a dialog or a status line (its title)
  WaitCondition condition = WaitCondition::Idle;  // WaitFor
  ULONG count = 0;                                 // WaitFor jobs, beeps; text: the control id
  KeyStroke key;     // Key
  std::string text;  // Type (CP850); WaitFor text: the pattern (CP850)
  LONG row = 0, column = 0;
  bool doubleClick = false;
  std::vector<ResponderStep> steps;  // Answer, In
};

struct Script {
  std::vector<Statement> statements;
};

// False with "line N: message" in error for the first statement that is not
// understood.
bool ParseScript(std::string_view text, Script& script, std::string& error);

}  // namespace os2::automation
