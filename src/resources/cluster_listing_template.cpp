// Template of the cluster listing: the title is set when it opens.
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kLineStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;

// From the top down: icon with two text lines beside it, the list from y 28 to 144, then the
// buttons. The name and note start empty, like the title. BS_DEFAULT makes Enter act as Ok.
const KVRCONTROL clusterListingControls[] = {
    {WC_STATIC, ID_LISTING_ICON, "#4196", WS_VISIBLE | SS_ICON, 8, 150, 20, 20},
    {WC_STATIC, ID_LISTING_NAME, "", kLineStyle, 34, 160, 150, 10},
    {WC_STATIC, ID_LISTING_NOTE, "", kLineStyle, 34, 148, 150, 10},
    {WC_LISTBOX, ID_LISTING_LIST, "", WS_VISIBLE | WS_TABSTOP, 8, 28, 176, 116},
    {WC_BUTTON, ID_LISTING_OK, "~Ok", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 34, 6, 50, 14},
    {WC_BUTTON, ID_LISTING_SECTORS, "~Sectors", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 6, 50, 14},
};

}  // namespace

// The width of 192 leaves 8 units on either side of the list (8 + 176 = 184). The count follows
// the table when a control is added.
const KVRDLGTEMPLATE clusterListingTemplate = {
    IDD_CLUSTER_LISTING,
    "",
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    40,
    20,
    192,
    176,
    clusterListingControls,
    KVR_COUNT(clusterListingControls)};

}  // namespace kelvor
