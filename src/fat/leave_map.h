// Leaving the volume map.
#pragma once

namespace kelvor {

// Does nothing unless the map is shown. Hides the return bar, blanks the text
// window, and returns to the view the map was entered from when the drive is
// still the same (mode, buttons, sector), else to Idle with every button off.
// In both cases the menus and buttons of the map display come back.
void LeaveMap();

}  // namespace kelvor
