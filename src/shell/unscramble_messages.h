// Start-up step: makes the message-text table plain.
#pragma once

namespace kelvor {

// Deciphers all 296 texts of textTable in place, in table order, with one
// running key. The table stays plain for the rest of the run; a second call
// changes nothing.
void UnscrambleMessages();

}  // namespace kelvor
