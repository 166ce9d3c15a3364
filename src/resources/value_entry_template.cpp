// Template of the value-entry dialog: its title and prompt are set per kind.
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kLineStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;

// Tab follows the order of these rows: field, Ok, Cancel. Enter presses Ok through BS_DEFAULT. The
// icon text "#4196" is kMainResources written as a string and must follow it if that number
// changes.
const KVRCONTROL valueEntryControls[] = {
    {WC_STATIC, ID_VALUE_ICON, "#4196", WS_VISIBLE | SS_ICON, 8, 58, 20, 20},
    {WC_STATIC, ID_VALUE_HEX_NOTE, "prefix HEX numbers with 0X", kLineStyle, 34, 66, 150, 10},
    {WC_STATIC, ID_VALUE_PROMPT, "", kLineStyle, 34, 50, 150, 10},
    {WC_ENTRYFIELD, ID_VALUE_FIELD, "", WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN, 36, 32, 120, 10},
    {WC_BUTTON, ID_VALUE_OK, "~Ok", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 34, 8, 50, 14},
    {WC_BUTTON, ID_VALUE_CANCEL, "~Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 8, 50, 14},
};

}  // namespace

// The prompt and the hex note end at 34 + 150 = 184, which leaves 8 units to the right edge at
// 192.
const KVRDLGTEMPLATE valueEntryTemplate = {
    IDD_VALUE_ENTRY,
    "",
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    60,
    60,
    192,
    84,
    valueEntryControls,
    KVR_COUNT(valueEntryControls)};

}  // namespace kelvor
