#include "resources/file_dialog16_ids.h"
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
    // The title suffixes of the file dialogs, the system's and the 16-bit
    // build's own.
    {IDS_SAVE_TITLE, " - Save As"},
    {IDS_OPEN_TITLE, " - Open"},
    {IDS_NOTHING_PRINTED, "Nothing was printed: the print queue %s did not take the job."},
    {IDS_PRINT_ABANDONED,
     "The print job for the queue %s got no answer from the printer in time and was abandoned at exit; it may not "
     "be printed."},
    {IDS_GO_TO_OFFSET_TITLE, "Go to a byte offset"},
    {IDS_OFFSET_ON_DISK, "Byte offset on the disk:"},
    {IDS_OFFSET_IN_VOLUME, "Byte offset from the volume start:"},
    {IDS_OFFSET_IN_FILE, "Byte offset from the file start:"},
#ifdef KELVOR16
    // The file dialogs of the 16-bit build.
    {IDS_SAVE_NOT_READY, "Drive is not ready.  Insert the correct diskette and close the drive.  Select OK when ready."},
    {IDS_SAVE_NOT_READY_OTHER,
     "Drive is not ready.  Insert the correct diskette and close the drive.  Select OK when ready, or select Cancel "
     "to change to another drive."},
    {IDS_SAVE_BAD_PATH,
     "File path is not valid.  Retype the path name using subdirectory names and drive identifiers that are present "
     "on your system."},
    {IDS_SAVE_OVERWRITE, "The required file already exists in this directory, do you wish to overwrite it ?"},
    {IDS_SAVE_DOS_ERROR, "There was an unexpected return code from a Dos file call - "},
    {IDS_SAVE_NO_MEMORY,
     "Not enough memory to complete task, terminate one or more other jobs. Select OK when ready, or select Cancel "
     "to terminate."},
    {IDS_SAVE_NO_HELP, "There is no help for this panel."},
    {IDS_SAVE_PATTERN, "*"},
    {IDS_OPEN_PATTERN, "*"},
    {IDS_OPEN_NOT_FOUND, "The requested file could not be found."},
    {IDS_OPEN_NOT_READY, "Drive is not ready.  Insert the correct diskette and close the drive.  Select OK when ready."},
    {IDS_OPEN_NOT_READY_OTHER,
     "Drive is not ready.  Insert the correct diskette and close the drive.  Select OK when ready, or select Cancel "
     "to change to another drive."},
    {IDS_OPEN_BAD_PATH,
     "File path is not valid,or no file in this path.  Retype the path name using subdirectory names and drive "
     "identifiers that are present on your system."},
    {IDS_OPEN_NO_NAME, "Enter a file specification in the Filename box."},
    {IDS_OPEN_DOS_ERROR, "There was an unexpected return code from a Dos file call - "},
    {IDS_OPEN_NO_MEMORY,
     "Not enough memory to complete task, terminate one or more other jobs. Select OK when ready, or select Cancel "
     "to terminate."},
    {IDS_OPEN_NO_HELP, "There is no help for this panel."},
#endif
};
// Taken from the array itself, so it follows the conditional entries: 9 without KELVOR16, 28 with
// it.
const ULONG stringResourceCount = KVR_COUNT(stringResources);

}  // namespace kelvor
