// Template of the "Set Colors" dialog.
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kRadioStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
// WS_GROUP on the first button of each colour list starts a new group. Automatic radio buttons
// clear the others of their own group, so without it on the background's "Black" both lists would
// share a single choice.
constexpr ULONG kFirstRadioStyle = kRadioStyle | WS_GROUP;

// The order matters: a group lasts until the next WS_GROUP, so a new colour must stand among its
// own list. OK carries the style as well, which ends the background group. Buttons are 12 units
// apart, from y 90 down to 42, inside boxes that span 30 to 114.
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

}  // namespace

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
