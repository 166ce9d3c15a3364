// Templates of the 16-bit build's file dialogs: Save As (900) and Open (1000).
#include "resources/dialog_templates.h"
#include "resources/file_dialog16_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kLabelStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
// ES_AUTOSCROLL lets the text move sideways while typing, so a path longer than the visible field
// can still be entered.
constexpr ULONG kFieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL;
// LS_NOADJUSTPOS keeps the list box at exactly the given size. Without it the system may reduce
// the height to whole lines, and the list would no longer fill its place.
constexpr ULONG kListStyle = WS_VISIBLE | WS_TABSTOP | LS_NOADJUSTPOS;
constexpr ULONG kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kDialogStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;

// The fixed labels share 0xFFFF, so they cannot be addressed one by one; a text that must change
// at run time needs its own number, as the directory line has. BS_HELP makes the Help button send
// WM_HELP instead of WM_COMMAND.
const KVRCONTROL saveAsControls[] = {
    {WC_STATIC, 0xFFFF, "File name:", kLabelStyle, 8, 142, 60, 8},
    {WC_ENTRYFIELD, ID_SAVE_AS_NAME, "", kFieldStyle, 10, 130, 196, 9},
    {WC_STATIC, 0xFFFF, "Directory is:", kLabelStyle, 8, 116, 60, 8},
    {WC_STATIC, ID_SAVE_AS_DIRECTORY_LINE, "", kLabelStyle, 70, 116, 136, 8},
    {WC_STATIC, 0xFFFF, "Directories:", kLabelStyle, 8, 104, 60, 8},
    {WC_LISTBOX, ID_SAVE_AS_DIRECTORIES, "", kListStyle, 8, 28, 198, 74},
    {WC_BUTTON, ID_SAVE_AS_OK, "~OK", kButtonStyle | BS_DEFAULT, 8, 6, 50, 14},
    {WC_BUTTON, ID_SAVE_AS_CANCEL, "~Cancel", kButtonStyle, 82, 6, 50, 14},
    {WC_BUTTON, ID_SAVE_AS_HELP, "~Help", kButtonStyle | BS_HELP, 156, 6, 50, 14},
};

// Files and directories stand side by side, at x 8 to 140 and 146 to 278. Tab moves in array
// order, from the name to the files, the directories and then the buttons.
const KVRCONTROL openControls[] = {
    {WC_STATIC, 0xFFFF, "File name:", kLabelStyle, 8, 150, 60, 8},
    {WC_ENTRYFIELD, ID_OPEN_NAME, "", kFieldStyle, 10, 138, 266, 9},
    {WC_STATIC, 0xFFFF, "Directory is:", kLabelStyle, 8, 124, 60, 8},
    {WC_STATIC, ID_OPEN_DIRECTORY_LINE, "", kLabelStyle, 70, 124, 206, 8},
    {WC_STATIC, 0xFFFF, "Files:", kLabelStyle, 8, 112, 60, 8},
    {WC_LISTBOX, ID_OPEN_FILES, "", kListStyle, 8, 28, 132, 82},
    {WC_STATIC, 0xFFFF, "Directories:", kLabelStyle, 146, 112, 60, 8},
    {WC_LISTBOX, ID_OPEN_DIRECTORIES, "", kListStyle, 146, 28, 132, 82},
    {WC_BUTTON, ID_OPEN_OK, "~OK", kButtonStyle | BS_DEFAULT, 8, 6, 50, 14},
    {WC_BUTTON, ID_OPEN_CANCEL, "~Cancel", kButtonStyle, 116, 6, 50, 14},
    {WC_BUTTON, ID_OPEN_HELP, "~Help", kButtonStyle | BS_HELP, 226, 6, 50, 14},
};

}  // namespace

// The title is empty here, so the title bar stays blank until the code that opens the dialog sets
// a text.
const KVRDLGTEMPLATE saveAs16Template = {IDD_SAVE_AS16, "", kDialogStyle, kDialogFrame, 40, 30, 214, 156,
                                         saveAsControls, KVR_COUNT(saveAsControls)};

const KVRDLGTEMPLATE open16Template = {IDD_OPEN16, "Select file", kDialogStyle, kDialogFrame, 30, 30, 284, 164,
                                       openControls, KVR_COUNT(openControls)};

}  // namespace kelvor
