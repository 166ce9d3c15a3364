// The resources of KELVOR's main window: menu, accelerator table and program
// pointer (all number 4196), and the string resources. programResources
// (program_resources.h) binds them with the dialog templates.
#pragma once

#include "os2.h"

namespace kelvor {

// The title the desktop gives the main frame (its task-list title).
inline constexpr const char kProgramTitle[] = "KELVOR - File System Editor";

extern const KVRMENU mainMenu;
extern const KVRACCELTABLE mainAccelerators;
extern const KVRSTRING stringResources[];
extern const ULONG stringResourceCount;
extern const KVRPOINTER programPointer;

}  // namespace kelvor
