/*
 * Deciphers the message table behind a once_flag, because the loop rewrites the texts in place and
 * must not process its own output.
 */
#include "shell/unscramble_messages.h"

#include <mutex>

#include "resources/text_cipher.h"
#include "resources/text_table.h"

namespace kelvor {

void UnscrambleMessages() {
  static std::once_flag deciphered;
  std::call_once(deciphered, [] {
    unsigned char key = kTextKeyStart;
    for (int n = 0; n < kTextTableSize; ++n) {
      UnscrambleText(reinterpret_cast<unsigned char*>(textTable[n]), key);
    }
  });
}

}  // namespace kelvor
