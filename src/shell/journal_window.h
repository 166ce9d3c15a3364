// File > "~Journal...": the journal of writes, one line a record, newest
// first; "~Undo record" puts back the bytes the chosen record overwrote, with
// the checks and the question of `kelvor --undo N`.
#pragma once

#include "os2.h"

namespace kelvor {

// Runs the journal window, modal, owned by the main frame.
void ShowJournalWindow();

}  // namespace kelvor
