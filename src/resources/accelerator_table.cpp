#include "resources/find_ids.h"
#include "resources/main_resources.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

constexpr USHORT kCtrlChar = AF_CHAR | AF_CONTROL;

// The navigation buttons and the map's return bar on Ctrl + a lower-case
// letter (the button texts show the letters), and Exit on F3. Go to offset,
// Undo and Redo typing on Ctrl+G, Ctrl+Z and Ctrl+Y.
const ACCEL kAccelerators[] = {
    {kCtrlChar, 'n', ID_BUTTON_NEXT_SECTOR},
    {kCtrlChar, 'p', ID_BUTTON_PREVIOUS_SECTOR},
    {kCtrlChar, 'c', ID_BUTTON_NEXT_CLUSTER},
    {kCtrlChar, 'l', ID_BUTTON_PREVIOUS_CLUSTER},
    {kCtrlChar, 'x', ID_BUTTON_NEXT_ENTRY},
    {kCtrlChar, 'v', ID_BUTTON_PREVIOUS_ENTRY},
    {kCtrlChar, 'o', ID_BUTTON_ROOT},
    {kCtrlChar, 'm', ID_BUTTON_MAP},
    {kCtrlChar, 'a', ID_BUTTON_ASSIST},
    {kCtrlChar, 's', ID_BUTTON_SELECT},
    {kCtrlChar, 't', ID_BUTTON_CTRL_T},
    {kCtrlChar, 'b', ID_RETURN_BAR},
    {AF_VIRTUALKEY, VK_F3, IDM_EXIT},
    {kCtrlChar, 'g', IDM_GO_TO_OFFSET},
    {kCtrlChar, 'z', IDM_UNDO_TYPING},
    {kCtrlChar, 'y', IDM_REDO_TYPING},
    {kCtrlChar, 'f', IDM_FIND},
    {AF_VIRTUALKEY, VK_F4, IDM_FIND_NEXT},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F4, IDM_FIND_PREVIOUS},
};

}  // namespace

const KVRACCELTABLE mainAccelerators = {kMainResources, kAccelerators, KVR_COUNT(kAccelerators)};

}  // namespace kelvor
