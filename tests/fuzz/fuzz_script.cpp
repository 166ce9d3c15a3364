// The statements of a --script file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "os2/automation/script.h"

// The error starts empty, so after a refusal any text in it came from the parser; an accepted
// script is not examined further.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  os2::automation::Script script;
  std::string error;
  if (!os2::automation::ParseScript(text, script, error) && error.empty()) __builtin_trap();
  return 0;
}
