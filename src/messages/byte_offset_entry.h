// The value entry of Select > "~Go to offset...": the value-entry dialog
// (template 4727) with its own title and prompt, reading a byte offset of the
// current target by the 0X rule and checking it against the target's size.
// Offsets go beyond 32 bits: a disk of 2^32 sectors holds 2^41 bytes.
#pragma once

#include "os2.h"

namespace kelvor {

struct ByteOffsetOffer {
  unsigned long long first;  // the offset shown first
  unsigned long long last;   // the last byte of the target
  USHORT prompt;             // the string resource of the prompt line
};

// Runs the dialog modally, owned by `owner`. True after an OK whose text
// reads as an offset within 0 ... offer.last, with it in `offset`; false
// after Cancel. Outside the range the range message is shown and the dialog
// stays.
bool EnterByteOffset(HWND owner, const ByteOffsetOffer& offer, unsigned long long& offset);

}  // namespace kelvor
