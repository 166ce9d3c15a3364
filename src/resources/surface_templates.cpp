// Templates of the surface-analysis dialogs. Their titles and button texts
// come from the text table when they open.
#include "resources/dialog_templates.h"
#include "resources/surface_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kTextStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
// ES_MARGIN draws the frame around the field, outside its text area.
constexpr ULONG kFieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN;
constexpr ULONG kDialogStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;

// Coordinates are dialog units from the lower left corner, so the "From" row at y 64 stands above
// the "To" row at 46 and the buttons at 8. The maximum has no text here, while the minimum is
// fixed at 0.
const KVRCONTROL rangeControls[] = {
    {WC_STATIC, ID_SURFACE_FROM_LABEL, "From cylinder", kTextStyle, 8, 64, 80, 10},
    {WC_ENTRYFIELD, ID_SURFACE_FROM, "", kFieldStyle, 92, 64, 48, 10},
    {WC_STATIC, ID_SURFACE_MINIMUM, "Minimum = 0", kTextStyle, 148, 64, 88, 10},
    {WC_STATIC, ID_SURFACE_TO_LABEL, "To cylinder", kTextStyle, 8, 46, 80, 10},
    {WC_ENTRYFIELD, ID_SURFACE_TO, "", kFieldStyle, 92, 46, 48, 10},
    {WC_STATIC, ID_SURFACE_MAXIMUM, "", kTextStyle, 148, 46, 88, 10},
    {WC_BUTTON, DID_OK, "", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 40, 8, 72, 14},
    {WC_BUTTON, DID_CANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 132, 8, 72, 14},
};

// "#4196" names the icon by resource number and repeats kMainResources as text, so the two must
// change together. LS_NOADJUSTPOS keeps the list at 72 units high instead of letting it shrink to
// whole lines.
const KVRCONTROL progressControls[] = {
    {WC_STATIC, ID_SURFACE_ICON, "#4196", WS_VISIBLE | SS_ICON, 8, 124, 20, 20},
    {WC_STATIC, ID_SURFACE_PROGRESS_LINE, "", kTextStyle, 36, 130, 180, 10},
    {WC_STATIC, ID_SURFACE_ERROR_CAPTION, "Error list", kTextStyle, 8, 110, 120, 10},
    {WC_LISTBOX, ID_SURFACE_ERROR_LIST, "", WS_VISIBLE | WS_TABSTOP | LS_NOADJUSTPOS, 8, 36, 208, 72},
    {WC_STATIC, ID_SURFACE_EMPTY_LINE, "", kTextStyle, 8, 26, 208, 8},
    {WC_BUTTON, DID_OK, "", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 62, 6, 100, 14},
};

}  // namespace

const KVRDLGTEMPLATE surfaceRangeTemplate = {
    IDD_SURFACE_RANGE, "", kDialogStyle, kDialogFrame, 60, 60, 244, 84, rangeControls, KVR_COUNT(rangeControls)};

// The height of 148 leaves 4 units above the icon, whose top is at 124 + 20 = 144.
const KVRDLGTEMPLATE surfaceProgressTemplate = {
    IDD_SURFACE_PROGRESS, "",     kDialogStyle,     kDialogFrame, 40, 40, 224, 148,
    progressControls,     KVR_COUNT(progressControls)};

}  // namespace kelvor
