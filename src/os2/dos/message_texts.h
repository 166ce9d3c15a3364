// Our texts for the system messages (the numbers are OS/2's return codes).
#pragma once

#include "os2.h"

namespace os2::dos {

// The text of a message, with %1-%9 where insertion texts go; nullptr when
// there is none. A refusal's own reason (internal/refusal_text.h) comes first.
const char* SystemMessageText(ULONG number);

}  // namespace os2::dos
