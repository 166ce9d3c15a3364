#include "view/display_options.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "core/editor_state.h"
#include "view/main_window_size.h"
#include "core/option_items.h"
#include "view/profile_options.h"
#include "core/trim_system_menu.h"

namespace kelvor {
namespace {

constexpr LONG kQuestionRoom = 200;

// Ties a pair of buttons to one colour. The table is read both ways: from a colour code to the
// button to check, and from a clicked button to its code.
struct ColourButtons {
  USHORT foreground;
  USHORT background;
  unsigned char index;  // ColourIndex
};

const ColourButtons kColourButtons[] = {
    {ID_FOREGROUND_BLACK, ID_BACKGROUND_BLACK, Black}, {ID_FOREGROUND_WHITE, ID_BACKGROUND_WHITE, White},
    {ID_FOREGROUND_BLUE, ID_BACKGROUND_BLUE, Blue},    {ID_FOREGROUND_GREEN, ID_BACKGROUND_GREEN, Green},
    {ID_FOREGROUND_RED, ID_BACKGROUND_RED, Red},
};

// What the dialog keeps for the run: the working colour codes, which survive
// a Cancel, and whether it has been opened before.
bool openedBefore = false;
// These are codes from kColourCodes, while the editor state holds indices into that table.
// OpenColours and ColourClicked keep the two in step.
unsigned char workingForeground = 0;
unsigned char workingBackground = 0;

// Finds the index by searching kColourCodes; the first match wins, and a code not in the table
// gives Black.
unsigned char IndexOfCode(unsigned char code) {
  for (unsigned char index = 0; index < kColourCount; ++index) {
    if (kColourCodes[index] == code) return index;
  }
  return Black;
}

void CheckButton(HWND dialog, USHORT id) {
  WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
}

// The first opening copies the editor's colours into the working codes. Later openings copy the
// other way, so a choice left by a cancelled dialog returns both in the buttons and in the
// editor's indices.
void OpenColours(HWND dialog) {
  TrimSystemMenu(dialog, false);
  if (!openedBefore) {
    openedBefore = true;
    workingForeground = ColourCode(editor.foregroundIndex);
    workingBackground = ColourCode(editor.backgroundIndex);
  } else {
    editor.foregroundIndex = IndexOfCode(workingForeground);
    editor.backgroundIndex = IndexOfCode(workingBackground);
  }
  for (const ColourButtons& buttons : kColourButtons) {
    if (kColourCodes[buttons.index] == workingForeground) CheckButton(dialog, buttons.foreground);
    if (kColourCodes[buttons.index] == workingBackground) CheckButton(dialog, buttons.background);
  }
}

// A click on a colour sets the working colour of its group and its index at once.
void ColourClicked(USHORT id) {
  // Clicks on other controls match no row and change nothing.
  for (const ColourButtons& buttons : kColourButtons) {
    if (id == buttons.foreground) {
      workingForeground = kColourCodes[buttons.index];
      editor.foregroundIndex = buttons.index;
    } else if (id == buttons.background) {
      workingBackground = kColourCodes[buttons.index];
      editor.backgroundIndex = buttons.index;
    }
  }
}

// Equal colours make the dump unreadable: they are taken only after a Yes.
bool SameColoursAccepted(HWND dialog) {
  ComposedMessage hold;
  char question[kQuestionRoom + 1] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, IDS_SAME_COLOURS, sizeof question, question);
  SetMessageTitle(editor.programTitle);
  SetMessageBody(question);
  return AskYesNo(dialog, kComposedMessage) == 1;
}

MRESULT EXPENTRY ColourProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      OpenColours(dialog);
      // FALSE tells the system that the focus was not moved, so the default focus stands.
      return MRFROMSHORT(FALSE);
    case WM_CONTROL:
      if (SHORT2FROMMP(mp1) == BN_CLICKED) ColourClicked(SHORT1FROMMP(mp1));
      return MRFROMSHORT(0);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_COLOR_OK:
          // A refusal ends the dialog as Cancel does: textAttribute keeps its value and nothing is
          // saved.
          if (workingForeground == workingBackground && !SameColoursAccepted(dialog)) {
            WinDismissDlg(dialog, 0);
            return MRFROMSHORT(TRUE);
          }
          // The background takes the high four bits and the foreground the low four: background
          // code 1 with foreground code 15 gives 1 * 16 + 15 = 31, or 0x1F. ChooseColours copies
          // this byte into the cells after the dialog closes.
          editor.textAttribute = static_cast<unsigned char>(workingBackground * 16 + workingForeground);
          SaveOptions();
          WinDismissDlg(dialog, 1);
          return MRFROMSHORT(TRUE);
        default:  // Cancel, Escape
          WinDismissDlg(dialog, 0);
          return MRFROMSHORT(TRUE);
      }
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

// ---- fonts ----

constexpr char kVioFace[] = "System VIO";

struct CellSize {
  USHORT width;
  USHORT height;
};

// The list when the system reports no "System VIO" font.
const CellSize kFixedCellSizes[] = {
    {5, 12}, {5, 16}, {6, 10}, {6, 14}, {7, 15},  {7, 25},  {8, 8},   {8, 10},  {8, 12},
    {8, 14}, {8, 16}, {8, 18}, {10, 18}, {12, 16}, {12, 20}, {12, 22}, {12, 30},
};

// The line selected last, for the run: selected again when no line has the
// cell size in use.
SHORT rememberedLine = 0;
// The fonts of the open dialog (empty: the fixed list is shown).
std::vector<FONTMETRICS> listedFonts;

// Fills listedFonts in two passes, one to count and one to fetch. It stays empty when there is no
// presentation space, no matching font or an error, and the dialog then falls back to the fixed
// list.
void QueryVioFonts() {
  listedFonts.clear();
  const HPS ps = WinGetPS(editor.frameWindow);
  if (ps == NULLHANDLE) return;
  LONG wanted = 0;
  // Asking for 0 fonts makes the return value the number that were not returned, which is the room
  // needed.
  const LONG count = GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, kVioFace, &wanted, sizeof(FONTMETRICS), nullptr);
  if (count > 0 && count != GPI_ALTERROR) {
    listedFonts.resize(static_cast<std::size_t>(count));
    wanted = count;
    // The second call also returns a count of fonts left over, so only GPI_ALTERROR means failure;
    // the number stored comes back in wanted.
    if (GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, kVioFace, &wanted, sizeof(FONTMETRICS), listedFonts.data()) ==
            GPI_ALTERROR ||
        wanted <= 0) {
      listedFonts.clear();
    } else {
      // Drops records that were not filled, so that no blank font reaches the list.
      listedFonts.resize(static_cast<std::size_t>(std::min(wanted, count)));
    }
  }
  WinReleasePS(ps);
}

std::size_t ListedLines() { return listedFonts.empty() ? std::size(kFixedCellSizes) : listedFonts.size(); }

struct LineCell {
  LONG width;
  LONG height;
};

// The cell size a line of the list gives: the font's average character width
// and its baseline extent with its leading, or the fixed list's size.
LineCell CellOfLine(std::size_t line) {
  if (listedFonts.empty()) return {kFixedCellSizes[line].width, kFixedCellSizes[line].height};
  const FONTMETRICS& font = listedFonts[line];
  return {font.lAveCharWidth, font.lMaxBaselineExt + font.lExternalLeading};
}

// The line of the font that draws the cells now (the cell size granted);
// the line selected last when no line has that size.
SHORT LineInUse() {
  for (std::size_t line = 0; line < ListedLines(); ++line) {
    const LineCell cell = CellOfLine(line);
    if (cell.width == editor.cellWidth && cell.height == editor.cellHeight) return static_cast<SHORT>(line);
  }
  return rememberedLine;
}

void InsertLine(HWND dialog, const std::string& line) {
  // LIT_END keeps the list in insertion order, so line n is element n of the table shown, as
  // TakeSelectedFont expects. The message is sent, not posted, so the string outlives its use.
  WinSendDlgItemMsg(dialog, ID_FONT_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(line.c_str()));
}

void OpenFonts(HWND dialog) {
  TrimSystemMenu(dialog, false);
  QueryVioFonts();
  if (!listedFonts.empty()) {
    for (const FONTMETRICS& font : listedFonts) InsertLine(dialog, FontLine(font));
  } else {
    for (const CellSize& size : kFixedCellSizes) {
      InsertLine(dialog, std::string(kVioFace) + " - " + std::to_string(size.width) + " X " +
                             std::to_string(size.height));
    }
  }
  WinSendDlgItemMsg(dialog, ID_FONT_LIST, LM_SELECTITEM, MPFROMSHORT(LineInUse()), MPFROMSHORT(TRUE));
}

// "Select", Enter or a double click: the selected line's cell size; false
// when no line is selected.
bool TakeSelectedFont(HWND dialog) {
  const SHORT line = SHORT1FROMMR(
      WinSendDlgItemMsg(dialog, ID_FONT_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
  if (line < 0 || static_cast<std::size_t>(line) >= ListedLines()) return false;
  rememberedLine = line;
  const LineCell cell = CellOfLine(static_cast<std::size_t>(line));
  editor.fontCellHeight = static_cast<ULONG>(cell.height);
  editor.fontCellWidth = static_cast<ULONG>(cell.width);
  return true;
}

// Gives the font memory back before dismissing; clear alone would keep the vector's capacity.
void CloseFonts(HWND dialog, ULONG result) {
  listedFonts.clear();
  listedFonts.shrink_to_fit();
  WinDismissDlg(dialog, result);
}

// The selection has to be read before CloseFonts, which empties listedFonts: afterwards the line
// number would be looked up in the fixed table.
void FontChosen(HWND dialog) {
  if (!TakeSelectedFont(dialog)) return;  // nothing selected: the dialog stays
  CloseFonts(dialog, 1);
  WinInvalidateRect(editor.frameWindow, nullptr, TRUE);
  SaveOptions();
}

MRESULT EXPENTRY FontProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      OpenFonts(dialog);
      return MRFROMSHORT(FALSE);
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == ID_FONT_LIST && SHORT2FROMMP(mp1) == LN_ENTER) FontChosen(dialog);
      return MRFROMSHORT(0);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == ID_FONT_SELECT) {
        FontChosen(dialog);
      } else {
        CloseFonts(dialog, 0);
      }
      return MRFROMSHORT(TRUE);
    case WM_CLOSE:
      CloseFonts(dialog, 0);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

}  // namespace

std::string FontLine(const FONTMETRICS& font) {
  // The bounded length covers a face name that fills the whole field without a terminator.
  std::string line(font.szFacename, strnlen(font.szFacename, FACESIZE));
  // An outline font scales, so it has no one cell size to show.
  if (!(font.fsDefn & FM_DEFN_OUTLINE)) {
    line += " - " + std::to_string(font.lAveCharWidth) + " X " + std::to_string(font.lMaxBaselineExt);
  }
  return line;
}

void ChooseFont() {
  if (WinDlgBox(HWND_DESKTOP, editor.frameWindow, FontProcedure, NULLHANDLE, IDD_AVAILABLE_FONTS, nullptr) != 1) {
    return;
  }
  SaveOptions();
  SizeMainWindow();
}

void ForgetFontDialog() { rememberedLine = 0; }

void ChooseColours() {
  if (IsDisabled(IDM_COLOR)) return;
  if (WinDlgBox(HWND_DESKTOP, editor.frameWindow, ColourProcedure, NULLHANDLE, IDD_SET_COLORS, nullptr) != 1) {
    return;
  }
  // Only the colour byte of each cell changes: the characters stay, and the
  // edit highlights and the marker column's colour give way to the new one.
  if (editor.screenBuffer != nullptr) {
    // A cell takes four bytes with the colour second, so the loop touches offsets 1, 5, 9 and so
    // on.
    for (unsigned at = 1; at < editor.screenBufferLength; at += 4) editor.screenBuffer[at] = editor.textAttribute;
  }
  WinInvalidateRect(editor.clientWindow, nullptr, FALSE);
}

void ForgetColourDialog() {
  // With the flag cleared, the next opening reads the editor's colours again and the zero codes
  // are replaced before use.
  openedBefore = false;
  workingForeground = 0;
  workingBackground = 0;
}

}  // namespace kelvor
