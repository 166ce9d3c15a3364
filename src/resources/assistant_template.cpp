// Template of the directory-entry assistant: the entry's fields, the six
// attribute buttons with their state labels, and the column of moves.
#include <array>

#include "resources/assistant_ids.h"
#include "resources/dialog_templates.h"

namespace kelvor {
namespace {

constexpr ULONG kTextStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
// Presentation Manager breaks lines at words only together with DT_LEFT and DT_TOP, hence the
// separate style for the two longer texts.
constexpr ULONG kWrappedStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK;
constexpr ULONG kFieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN;
constexpr ULONG kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kDialogStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_MINBUTTON;

// One label with its entry field. The field has no position of its own: it follows from the
// label's, so moving or widening a label moves its field too.
struct FieldPlace {
  const char* label;
  LONG x;       // of the label
  LONG y;
  LONG labelWidth;
  LONG fieldWidth;
};
// In the order of the entry fields: name, extension, year, month, day,
// hours, minutes, seconds, starting cluster, size, EA handle.
constexpr FieldPlace kFields[11] = {
    {"Filename", 12, 192, 66, 48},         {"File extension", 136, 192, 56, 24},
    {"Year", 12, 176, 66, 30},             {"Month(s)", 136, 176, 56, 30},
    {"Day(s)", 12, 160, 66, 30},           {"Hour(s)", 136, 160, 56, 30},
    {"Minute(s)", 12, 144, 66, 30},        {"Second(s) ", 136, 144, 56, 30},
    {"Starting Cluster", 12, 128, 66, 44}, {"File Size", 136, 128, 56, 46},
    {"EA's Pointer", 12, 48, 66, 44},
};

// Highest bit first, in the order of the ids from ID_ASSISTANT_ATTRIBUTE upward; a text moved here
// would label another button's bit.
constexpr const char* kAttributeTexts[6] = {"~Archive (0x20)", "~Directory(0x10)", "Volume ~Label(0x08)",
                                            "S~ystem(0x04)",   "~Hidden(0x02)",    "~ReadOnly(0x01)"};

// Entry i belongs to id ID_ASSISTANT_PREVIOUS_ENTRY + i, so this order must match the ids 5255 to
// 5265.
constexpr const char* kColumnTexts[11] = {"Pre~v.entry", "Ne~xt entry", "~Prev Sec", "~Next Sec",
                                          "R~oot",       "Paren~t",     "~Select",   "~Map",
                                          "Ret~urn",     "H~elp",       "~Quit Ass"};

// 56 controls, summed in the order AssistantControls adds them. A control added there needs its
// place here: too small a count writes past the array, too large a one leaves zeroed controls at
// the end.
constexpr unsigned kControlCount = 1 + 3 + 2 + 2 + 1 + 2 * 11 + 2 * 6 + 2 + 11;

std::array<KVRCONTROL, kControlCount> AssistantControls() {
  std::array<KVRCONTROL, kControlCount> controls = {};
  unsigned n = 0;
  controls[n++] = {WC_STATIC, ID_ASSISTANT_STATUS, "YOU are Assuming this sector is a directory", kTextStyle, 6, 222,
                   400, 8};
  // Dialog coordinates grow upward from the bottom left, so the three boxes stack downward: 118 to
  // 218, 40 to 114 and 4 to 38. The last entry field, at y 48, lies inside the attributes box
  // below its buttons.
  controls[n++] = {WC_STATIC, ID_ASSISTANT_NAME_GROUP, "filename", WS_VISIBLE | SS_GROUPBOX, 6, 118, 240, 100};
  controls[n++] = {WC_STATIC, ID_ASSISTANT_ATTRIBUTE_GROUP, "attributes", WS_VISIBLE | SS_GROUPBOX, 6, 40, 240, 74};
  controls[n++] = {WC_STATIC, ID_ASSISTANT_WARNING_GROUP, "Warning", WS_VISIBLE | SS_GROUPBOX, 6, 4, 240, 34};
  controls[n++] = {WC_STATIC, ID_ASSISTANT_WARNING, "WARNING:  Other Process(es) can run and change this sector.",
                   kWrappedStyle, 12, 8, 228, 20};
  controls[n++] = {WC_STATIC, ID_ASSISTANT_HEX_NOTE, "Hexadecimal numbers prefixed by 0x", kWrappedStyle, 252, 186,
                   82, 24};
  controls[n++] = {WC_STATIC, ID_ASSISTANT_BY, "by", kTextStyle, 252, 8, 12, 8};
  controls[n++] = {WC_STATIC, ID_ASSISTANT_BY_TEXT, "", kTextStyle, 266, 8, 140, 8};
  // The text "#4196" names the icon by its resource number.
  controls[n++] = {WC_STATIC, ID_ASSISTANT_ICON, "#4196", WS_VISIBLE | SS_ICON, 282, 140, 20, 20};
  for (unsigned i = 0; i < 11; ++i) {
    const FieldPlace& place = kFields[i];
    controls[n++] = {WC_STATIC, ID_ASSISTANT_FIELD_LABEL + i, place.label, kTextStyle, place.x, place.y,
                     place.labelWidth, 10};
    // The field starts 2 units right of its label: for the year (i = 2), 12 + 66 + 2 = 80, with
    // label id 5232 and field id 5212.
    controls[n++] = {WC_ENTRYFIELD, ID_ASSISTANT_FIELD + i, "", kFieldStyle, place.x + place.labelWidth + 2, place.y,
                     place.fieldWidth, 10};
  }
  for (unsigned i = 0; i < 6; ++i) {
    // Two buttons to a row, even indexes on the left, rows 16 units apart at y 92, 76 and 60.
    // Index 3 lands at x 126, y 76, and its state label at x 216.
    const LONG x = i % 2 == 0 ? 12 : 126;
    const LONG y = 92 - 16 * static_cast<LONG>(i / 2);
    controls[n++] = {WC_BUTTON, ID_ASSISTANT_ATTRIBUTE + i, kAttributeTexts[i], kButtonStyle, x, y, 88, 13};
    controls[n++] = {WC_STATIC, ID_ASSISTANT_ATTRIBUTE_STATE + i, "_", kTextStyle, x + 90, y, 18, 13};
  }
  controls[n++] = {WC_BUTTON, ID_ASSISTANT_CANCEL_CHANGES, "~Cancel Changes", kButtonStyle, 252, 92, 82, 14};
  controls[n++] = {WC_BUTTON, ID_ASSISTANT_WRITE, "~Write to disk(ette)", kButtonStyle, 252, 72, 82, 14};
  for (unsigned i = 0; i < 11; ++i) {
    // The column runs down from y 204 to 204 - 160 = 44, which keeps it above the "by" line at y
    // 8.
    controls[n++] = {WC_BUTTON, ID_ASSISTANT_PREVIOUS_ENTRY + i, kColumnTexts[i], kButtonStyle, 340,
                     204 - 16 * static_cast<LONG>(i), 66, 13};
  }
  return controls;
}

// Kept for the life of the program, because assistantTemplate holds only a pointer to these
// controls.
const std::array<KVRCONTROL, kControlCount> assistantControls = AssistantControls();

}  // namespace

const KVRDLGTEMPLATE assistantTemplate = {IDD_ASSISTANT,
                                          "Sector edited with FAT file system directory structure",
                                          kDialogStyle,
                                          kDialogFrame,
                                          20,
                                          20,
                                          412,
                                          234,
                                          assistantControls.data(),
                                          static_cast<ULONG>(assistantControls.size())};

}  // namespace kelvor
