// Templates of the "Set Colors" and "Available Fonts" dialogs.
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

// BS_AUTORADIOBUTTON makes the button check itself when clicked and uncheck the others of its
// group, so the dialog code need not move the mark.
constexpr ULONG kRadioStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
// WS_GROUP opens a new group that runs until the next control with this style. Both Black buttons
// carry it, which keeps the foreground choice independent of the background choice.
constexpr ULONG kFirstRadioStyle = kRadioStyle | WS_GROUP;

// The y values count up from the bottom edge, so Black at 90 is the top row and Red at 42 the
// lowest, 12 units apart. The order here is also the tab and group order. OK carries WS_GROUP to
// end the background group before the push buttons.
const KVRCONTROL setColorsControls[] = {
    {WC_STATIC, ID_COLOR_FOREGROUND_GROUP, "Foreground", WS_VISIBLE | SS_GROUPBOX, 8, 30, 88, 84},
    {WC_BUTTON, ID_FOREGROUND_BLACK, "Black", kFirstRadioStyle, 16, 90, 72, 10},
    {WC_BUTTON, ID_FOREGROUND_WHITE, "White", kRadioStyle, 16, 78, 72, 10},
    {WC_BUTTON, ID_FOREGROUND_BLUE, "Blue ", kRadioStyle, 16, 66, 72, 10},
    {WC_BUTTON, ID_FOREGROUND_GREEN, "Green", kRadioStyle, 16, 54, 72, 10},
    {WC_BUTTON, ID_FOREGROUND_RED, "Red", kRadioStyle, 16, 42, 72, 10},
    {WC_STATIC, ID_COLOR_BACKGROUND_GROUP, "Background", WS_VISIBLE | SS_GROUPBOX, 104, 30, 88, 84},
    {WC_BUTTON, ID_BACKGROUND_BLACK, "Black", kFirstRadioStyle, 112, 90, 72, 10},
    {WC_BUTTON, ID_BACKGROUND_WHITE, "White", kRadioStyle, 112, 78, 72, 10},
    {WC_BUTTON, ID_BACKGROUND_BLUE, "Blue", kRadioStyle, 112, 66, 72, 10},
    {WC_BUTTON, ID_BACKGROUND_GREEN, "Green", kRadioStyle, 112, 54, 72, 10},
    {WC_BUTTON, ID_BACKGROUND_RED, "Red", kRadioStyle, 112, 42, 72, 10},
    {WC_BUTTON, ID_COLOR_OK, "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 44, 8, 48, 14},
    {WC_BUTTON, ID_COLOR_CANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 8, 48, 14},
};

// Select is the default button, so Enter takes the highlighted face name. The list spans y 28 to
// 114, just below the caption at 116.
const KVRCONTROL availableFontsControls[] = {
    {WC_STATIC, ID_FONT_CAPTION, "Select a Face Name", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 116, 144, 10},
    {WC_LISTBOX, ID_FONT_LIST, "", WS_VISIBLE | WS_TABSTOP, 8, 28, 144, 86},
    {WC_BUTTON, ID_FONT_SELECT, "Select", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 16, 6, 56, 14},
    {WC_BUTTON, ID_FONT_CANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 88, 6, 56, 14},
};

}  // namespace

const KVRDLGTEMPLATE availableFontsTemplate = {
    IDD_AVAILABLE_FONTS,
    "Available Fonts",
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    60,
    40,
    160,
    132,
    availableFontsControls,
    KVR_COUNT(availableFontsControls)};

// The two group boxes span x 8 to 96 and 104 to 192, leaving an 8-unit margin on both sides of the
// 200-unit width.
const KVRDLGTEMPLATE setColorsTemplate = {
    IDD_SET_COLORS,
    "Set Colors",
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    60,
    60,
    200,
    122,
    setColorsControls,
    KVR_COUNT(setColorsControls)};

}  // namespace kelvor
