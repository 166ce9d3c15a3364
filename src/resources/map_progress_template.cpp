// The template of the progress window of a FAT32 volume's map.
#include "resources/dialog_templates.h"
#include "resources/map_progress_ids.h"

namespace kelvor {
namespace {

// Positions count up from the lower left corner, so the line at y 32 stands above the button at y
// 8. The button is centred: 100 units on either side of its 64 make 264, the window's width.
const KVRCONTROL mapProgressControls[] = {
    {WC_STATIC, ID_MAP_PROGRESS_LINE, "", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 32, 248, 10},
    {WC_BUTTON, DID_CANCEL, "~Stop", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 100, 8, 64, 14},
};

}  // namespace

// The count is taken from the array, so a control added there needs no change here.
const KVRDLGTEMPLATE mapProgressTemplate = {IDD_MAP_PROGRESS,
                                            "KELVOR map",
                                            WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
                                            FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
                                            80,
                                            80,
                                            264,
                                            52,
                                            mapProgressControls,
                                            KVR_COUNT(mapProgressControls)};

}  // namespace kelvor
