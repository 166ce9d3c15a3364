#include "resources/main_resources.h"
#include "resources/string_ids.h"

namespace kelvor {

const KVRSTRING stringResources[] = {
    {IDS_ALL_FILES, "*"},
    {IDS_TITLE_SEPARATOR, " - "},
    {IDS_UNSAVED_EXIT, "Unsaved changes will be lost, do you still wish to exit ?"},
    {IDS_SAME_COLOURS, "Foreground = BackGround .. Is this correct ?"},
    {IDS_PRINT_IN_PROGRESS, "Print in Progress - Repeat Request"},
    {IDS_UNSAVED_CONTINUE, "Unsaved changes will be lost, do you still wish to continue ?"},
    {IDS_NOT_YET_IMPLEMENTED, "Not Yet Implemented"},
    {IDS_QUIT_NOW, "Do you want to quit now ?"},
    {IDS_DRIVE_CHECK_HELP,
     "You may want to ignore the B drive or both diskette drives.Press the corresponding button."
     "Default is A drive and hard files."},
};
const ULONG stringResourceCount = KVR_COUNT(stringResources);

}  // namespace kelvor
