// The shell's start state.
#pragma once

namespace kelvor {

// clean, nothing shown, Idle; the commands that need a target and the
// navigation buttons off; the assistant closed; the presentation space blank
// in the display colours. Then the start-up drive check, the frame shown, the
// drive survey, and Edit > File posted when a file argument was given.
void ResetToStartState();

}  // namespace kelvor
