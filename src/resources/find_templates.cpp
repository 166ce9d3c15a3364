// Templates of the Find dialog and of the search's progress window.
#include "resources/dialog_templates.h"
#include "resources/find_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kTextStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ULONG kDialogStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
// Auto radio buttons clear the others of their group themselves, so the groups marked in the table
// decide which buttons exclude each other.
constexpr ULONG kRadioStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr ULONG kCheckStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

// WS_GROUP on "~Hex" opens the radio group and WS_GROUP on "~Ignore case" ends it; without the
// second, the check boxes would join the group of the radio buttons. The entry field runs from 10
// to 222, two units inside the prompt's 8 to 224, beside the border that ES_MARGIN draws.
const KVRCONTROL findControls[] = {
    {WC_STATIC, ID_FIND_PROMPT, "Bytes (hex pairs such as 55 AA) or text", kTextStyle, 8, 82, 216, 10},
    {WC_ENTRYFIELD, ID_FIND_BYTES, "", WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN, 10, 66, 212, 10},
    {WC_BUTTON, ID_FIND_HEX, "~Hex", kRadioStyle | WS_GROUP, 8, 48, 56, 10},
    {WC_BUTTON, ID_FIND_TEXT, "~Text", kRadioStyle, 68, 48, 56, 10},
    {WC_BUTTON, ID_FIND_IGNORE_CASE, "~Ignore case", kCheckStyle | WS_GROUP, 128, 48, 96, 10},
    {WC_BUTTON, ID_FIND_BACKWARD, "~Backward", kCheckStyle, 8, 32, 96, 10},
    {WC_BUTTON, DID_OK, "~Find", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 40, 8, 64, 14},
    {WC_BUTTON, DID_CANCEL, "~Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 128, 8, 64, 14},
};

// "~Stop" carries DID_CANCEL, so Escape sends the same command as the button, and as the default
// button it answers Enter too.
const KVRCONTROL findProgressControls[] = {
    {WC_STATIC, ID_FIND_PROGRESS_LINE, "", kTextStyle, 8, 32, 168, 10},
    {WC_BUTTON, DID_CANCEL, "~Stop", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 60, 8, 64, 14},
};

}  // namespace

// 232 units wide: the two buttons cover 40 to 104 and 128 to 192, which leaves 40 free on either
// side.
const KVRDLGTEMPLATE findTemplate = {IDD_FIND, "KELVOR find", kDialogStyle, kDialogFrame, 60,
                                     60,       232,           100,          findControls, KVR_COUNT(findControls)};

// The button spans 60 to 124 of the 184 units and is thus centred; a new width needs a new x for
// it.
const KVRDLGTEMPLATE findProgressTemplate = {IDD_FIND_PROGRESS,
                                             "KELVOR searching",
                                             kDialogStyle,
                                             kDialogFrame,
                                             80,
                                             80,
                                             184,
                                             52,
                                             findProgressControls,
                                             KVR_COUNT(findProgressControls)};

}  // namespace kelvor
