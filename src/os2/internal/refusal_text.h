// A refusal that says its own reason: the next text of its return code asked
// for on the same thread (DosGetMessage) is that reason, once; later it is the
// code's own text again. Any area of the layer notes one; dos hands it out.
#pragma once

#include <optional>
#include <string>

#include "os2.h"

namespace os2 {

// Returns `code`, and makes the next text of that code asked for on this
// thread `text`.
APIRET WithText(APIRET code, const std::string& text);

// Forgets a reason noted for `code` that has not been asked for yet.
void ForgetText(APIRET code);

// The reason noted for `number`, taken away; nothing when none is noted.
std::optional<std::string> TakeText(ULONG number);

}  // namespace os2
