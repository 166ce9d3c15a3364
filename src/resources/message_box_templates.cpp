// Templates of the three message boxes and of the error-mode dialog.
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

// WS_SAVEBITS has the system keep the screen area under the box, so closing it can restore the
// picture without repainting the windows below.
constexpr ULONG kBoxStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
// The boxes are sized to their texts when they open; they have only a close button.
constexpr ULONG kBoxFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
// Holds the same flags as kBoxFrame, but is used by the error-mode dialog alone, so the frames can
// be changed separately.
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
// DT_WORDBREAK lets a message run over several lines. Vertical centring works for a single line
// only, which is why DT_VCENTER appears in kLineStyle and not here.
constexpr ULONG kTextStyle = WS_VISIBLE | SS_TEXT | DT_CENTER | DT_WORDBREAK;
constexpr ULONG kLineStyle = WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER;

// A warning or a notice: the push button covers the whole box, so a click
// anywhere closes it; its text sits in the middle, under the message.
#define INFORMATION_BOX_CONTROLS(systemIcon)                                                              \
  {WC_BUTTON, ID_BOX_WHOLE_BUTTON, "", WS_VISIBLE | BS_PUSHBUTTON | BS_DEFAULT | BS_NOBORDER, 0, 0, 220, 152}, \
  {WC_STATIC, ID_BOX_PROGRAM_ICON, "#4196", WS_VISIBLE | SS_ICON, 8, 126, 20, 20},                       \
  {WC_STATIC, ID_BOX_SYSTEM_ICON, systemIcon, WS_VISIBLE | SS_SYSICON, 192, 126, 20, 20},                \
  {WC_STATIC, ID_BOX_UPPER_TEXT, "", kTextStyle, 32, 126, 156, 22},                                     \
  {WC_STATIC, ID_BOX_LOWER_TEXT, "", kTextStyle, 8, 84, 204, 40},                                       \
  {WC_STATIC, ID_BOX_KEY_LINE, "Click or Press any key.", kLineStyle, 8, 6, 204, 10}

// The warning and notice boxes differ only in the system icon. All control numbers and positions
// come from the same macro, so code that fills one box also fits the other.
const KVRCONTROL warningControls[] = {INFORMATION_BOX_CONTROLS("#14")};
const KVRCONTROL noticeControls[] = {INFORMATION_BOX_CONTROLS("#11")};
#undef INFORMATION_BOX_CONTROLS

// No is the default, so Enter alone never confirms the question. The icons and the two texts keep
// the numbers of the information boxes, but there is no whole-box button and no key line here;
// code shared between the boxes must allow for their absence.
const KVRCONTROL questionControls[] = {
    {WC_STATIC, ID_BOX_PROGRAM_ICON, "#4196", WS_VISIBLE | SS_ICON, 8, 84, 20, 20},
    {WC_STATIC, ID_BOX_SYSTEM_ICON, "#14", WS_VISIBLE | SS_SYSICON, 192, 84, 20, 20},
    {WC_STATIC, ID_BOX_UPPER_TEXT, "", kTextStyle, 32, 80, 156, 24},
    {WC_STATIC, ID_BOX_LOWER_TEXT, "", kTextStyle, 8, 32, 204, 44},
    {WC_BUTTON, ID_BOX_YES, "~Yes", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 54, 8, 46, 14},
    {WC_BUTTON, ID_BOX_NO, "~No", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 120, 8, 46, 14},
};

// The three choices are stacked 18 units apart, at y 76, 58 and 40. Display is the default, so a
// hasty Enter neither hides further errors nor ends the program.
const KVRCONTROL errorModeControls[] = {
    {WC_STATIC, ID_ERROR_MODE_LINE, "More than two errors displayed", kLineStyle, 8, 98, 184, 10},
    {WC_BUTTON, ID_ERROR_MODE_IGNORE, "Ignore errors and continue", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
     30, 76, 140, 14},
    {WC_BUTTON, ID_ERROR_MODE_CANCEL, "Cancel KELVOR", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 30, 58, 140,
     14},
    {WC_BUTTON, ID_ERROR_MODE_DISPLAY, "Display errors and continue",
     WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 30, 40, 140, 14},
    {WC_STATIC, ID_ERROR_MODE_ICON, "#4196", WS_VISIBLE | SS_ICON, 8, 6, 20, 20},
    {WC_STATIC, ID_ERROR_MODE_FOOTER, "KELVOR error mode menu", kLineStyle, 32, 10, 160, 10},
};

}  // namespace

// The size 220 x 152 must equal that of the whole-box button in the control list. If only one of
// them changes, part of the box no longer reacts to a click.
const KVRDLGTEMPLATE warningBoxTemplate = {
    IDD_WARNING_BOX, "KELVOR", kBoxStyle, kBoxFrame, 60, 60, 220, 152, warningControls,
    KVR_COUNT(warningControls)};
const KVRDLGTEMPLATE noticeBoxTemplate = {
    IDD_NOTICE_BOX, "KELVOR", kBoxStyle, kBoxFrame, 60, 60, 220, 152, noticeControls,
    KVR_COUNT(noticeControls)};
// This box is lower than the other two, 110 units instead of 152, so its icons sit at y 84 rather
// than 126.
const KVRDLGTEMPLATE questionBoxTemplate = {
    IDD_QUESTION_BOX, "KELVOR", kBoxStyle, kBoxFrame, 60, 60, 220, 110, questionControls,
    KVR_COUNT(questionControls)};
const KVRDLGTEMPLATE errorModeTemplate = {
    IDD_ERROR_MODE, "KELVOR error mode option menu", kBoxStyle, kDialogFrame, 60, 60, 200, 114,
    errorModeControls, KVR_COUNT(errorModeControls)};

}  // namespace kelvor
