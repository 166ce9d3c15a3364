// Template of the start-up drive-check dialog: three rows of choices, the
// help button, the program's lines and the frame the picture grows in.
#include "resources/dialog_templates.h"
#include "resources/drive_check_ids.h"
#include "resources/program_version.h"

namespace kelvor {
namespace {

// Tab stops at these buttons only. The wide button of a row leaves out WS_TABSTOP, so the keyboard
// meets each choice once.
constexpr ULONG kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Without a border the wide button reads as the text of its row, yet it can be clicked.
// BS_NOPOINTERFOCUS keeps the focus where it was when the mouse presses it.
constexpr ULONG kWideStyle = WS_VISIBLE | BS_PUSHBUTTON | BS_NOBORDER | BS_NOPOINTERFOCUS;
constexpr ULONG kLineStyle = WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER;

// Positions count up from the bottom left corner, so the rows at y 62, 44 and 26 run down the
// dialog, 18 units apart for buttons 14 high. The caution line (14 to 318 across, 89 to 101 up)
// has to stay inside the group box, which spans 8 to 324 and 84 to 108. BS_DEFAULT stands on one
// button only, the one Enter presses at first.
const KVRCONTROL driveCheckControls[] = {
    {WC_STATIC, ID_DRIVE_CHECK_PICTURE, "", WS_VISIBLE | SS_FGNDFRAME, 8, 116, 168, 82},
    {WC_STATIC, ID_DRIVE_CHECK_ICON, "#4196", WS_VISIBLE | SS_ICON, 186, 176, 20, 20},
    {WC_STATIC, ID_DRIVE_CHECK_NAME, "KELVOR - File System Editor", kLineStyle, 180, 164, 144, 10},
    {WC_STATIC, ID_DRIVE_CHECK_VERSION, kVersionLine, kLineStyle, 180, 152, 144, 10},
    {WC_STATIC, ID_DRIVE_CHECK_LINE_1, "", kLineStyle | DT_WORDBREAK, 180, 130, 144, 20},
    {WC_STATIC, ID_DRIVE_CHECK_LINE_2, "", kLineStyle | DT_WORDBREAK, 180, 108, 144, 20},
    {WC_STATIC, ID_DRIVE_CHECK_FRAME, "", WS_VISIBLE | SS_GROUPBOX, 8, 84, 316, 24},
    {WC_STATIC, ID_DRIVE_CHECK_CAUTION, "Caution: Another process can modify the disk !", kLineStyle, 14, 89, 304,
     12},
    {WC_BUTTON, ID_DRIVE_CHECK_A, "~Ok", kButtonStyle | BS_DEFAULT, 8, 62, 36, 14},
    {WC_BUTTON, ID_DRIVE_CHECK_A_WIDE, "Check volumes on A diskette and Hard drives", kWideStyle, 50, 62, 220, 14},
    {WC_BUTTON, ID_DRIVE_CHECK_ALL, "~B", kButtonStyle, 8, 44, 36, 14},
    {WC_BUTTON, ID_DRIVE_CHECK_ALL_WIDE, "Check volumes on every drives", kWideStyle, 50, 44, 220, 14},
    {WC_BUTTON, ID_DRIVE_CHECK_HARD, "~H", kButtonStyle, 8, 26, 36, 14},
    {WC_BUTTON, ID_DRIVE_CHECK_HARD_WIDE, "Check Hard and external drive only", kWideStyle, 50, 26, 220, 14},
    {WC_BUTTON, ID_DRIVE_CHECK_HELP, "H~elp", kButtonStyle, 276, 26, 48, 14},
};

}  // namespace

// No title bar: the dialog is the program's greeting as much as a question.
const KVRDLGTEMPLATE driveCheckTemplate = {
    IDD_DRIVE_CHECK, "KELVOR", WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER, FCF_DLGBORDER, 40, 40,
    332, 204, driveCheckControls, KVR_COUNT(driveCheckControls)};

}  // namespace kelvor
