// Options > "~1st Buffer" / "~2nd Buffer": which of the two sector buffers is
// the active one.
#pragma once

namespace kelvor {

// Only when the other buffer is in use, and after the question "Are you sure
// you want to use the 1st (2nd) buffer ?": checks the chosen item, saves the
// options, makes that buffer the active one, enables "~Write back sector",
// clears the text window and draws the buffer. The changes of the buffer left
// behind stay in it.
void ChooseBuffer(bool second);

}  // namespace kelvor
