// The state block that `dump` prints:
//
//   --- dump
//   title: <title bar text>
//   status: <status bar text>
//   mode: <number>
//   cursor: <row> <col>
//   row 00: <76 cells>
//   ...
//   row 31: <76 cells>
//   beeps: <freq>/<ms> ...
//   boxes: <template> "<upper text>" "<lower text>"; ...
//
// Texts are the program's CP850 shown as UTF-8; cells are shown as their CP437
// glyphs, and a row keeps its trailing blanks. In title, status and box texts a
// line feed is written \n and a double quote \". Beeps are separated by one
// blank; each box ends with ";" and boxes are separated by one blank. A line
// with nothing to show ends after its colon.
#pragma once

#include <string>
#include <vector>

#include "os2.h"

namespace os2::automation {

inline constexpr int kDumpRows = 32;
inline constexpr int kDumpColumns = 76;

struct BoxRecord {
  ULONG templateId = 0;
  std::string upper;  // CP850
  std::string lower;  // CP850
};

struct DumpState {
  std::string title;   // CP850
  std::string status;  // CP850
  LONG mode = 0;
  int cursorRow = 0;
  int cursorColumn = 0;
  std::vector<std::string> rows;  // CP850 characters of the cells; short rows are filled with blanks
  std::vector<std::pair<ULONG, ULONG>> beeps;  // frequency, duration
  std::vector<BoxRecord> boxes;
};

std::string FormatDump(const DumpState& state);

// The block that a `show` step and the `dialog` statement print:
//
//   --- dialog <template id> "<title>"
//   <id> <kind> "<text>" [checked] [disabled]     one line per control, in template order
//   <id> list "<line>"; "<line>"; ... [disabled]  a list box: its lines, in order
//
// Kinds: button, radio, check, entry, static, group, list, icon. Texts are
// written as in the dump block; each list line ends with ";".
struct ControlRecord {
  USHORT id = 0;
  std::string kind;
  std::string text;                // CP850
  std::vector<std::string> lines;  // a list's lines (CP850)
  int selected = -1;               // a list's selected line (the first one), -1 for none
  bool checked = false;
  bool disabled = false;
};

struct DialogBlock {
  ULONG templateId = 0;
  std::string title;  // CP850
  std::vector<ControlRecord> controls;
};

std::string FormatDialog(const DialogBlock& block);

// A text of the program as the dump writes it (UTF-8, \n and \" escaped).
std::string DumpText(const std::string& cp850);

}  // namespace os2::automation
