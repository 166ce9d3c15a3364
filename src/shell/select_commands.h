// Select > absolute ~Sector..., absolute ~Cylinder... and ~Head...: a typed
// position on the physical disk being edited.
#pragma once

#include "os2.h"

namespace kelvor {

// Each acts in Disk0-Disk3 (absolute Sector also in PartitionView): the disk's
// geometry is read again, the value entry of its kind runs when the command's
// menu item is enabled, and the disk is shown at the accepted position. In the
// other modes the sector display is only drawn again. A position accepted
// while the buffer holds unsaved changes is taken only after the question
// that drops them; otherwise the view stays where it was.
void SelectAbsoluteSector(HWND client);
void SelectAbsoluteCylinder(HWND client);
void SelectHead(HWND client);

}  // namespace kelvor
