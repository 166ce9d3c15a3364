// The beeps the layer recorded since the last call, as the dump block writes
// them: "frequency/duration" words, separated by blanks.
#pragma once

#include <string>

#include "os2/dos/dos_seams.h"

namespace harness {

inline std::string TakeBeepWords() {
  std::string text;
  for (const auto& beep : os2::dos::TakeRecordedBeeps()) {
    if (!text.empty()) text += ' ';
    text += std::to_string(beep.frequency) + "/" + std::to_string(beep.duration);
  }
  return text;
}

}  // namespace harness
