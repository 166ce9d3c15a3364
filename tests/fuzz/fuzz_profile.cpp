// The profile file: any text parsed, queried, changed and written again. What
// is written parses back to the same records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "os2/prf/profile_document.h"

// Parses the input, sets one known value, then writes and parses again to compare applications,
// keys and values. The known value is erased last, after the comparison that needs it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  os2::prf::ProfileDocument document = os2::prf::ProfileDocument::Parse(text);
  for (const std::string& application : document.Applications()) {
    for (const std::string& key : document.Keys(application)) {
      if (document.Find(application, key) == nullptr) __builtin_trap();
    }
  }
  // The length is given because the value holds a zero byte; a plain C string would end after the
  // first byte.
  document.Set("KELVOR", "OPTIONS", std::string_view("\x01\x00\x02", 3));
  const std::string written = document.Format();
  const os2::prf::ProfileDocument again = os2::prf::ProfileDocument::Parse(written);
  if (again.Applications() != document.Applications()) __builtin_trap();
  for (const std::string& application : document.Applications()) {
    if (again.Keys(application) != document.Keys(application)) __builtin_trap();
    for (const std::string& key : document.Keys(application)) {
      const std::string* before = document.Find(application, key);
      const std::string* after = again.Find(application, key);
      // The null tests come first, since the comparison reads both strings.
      if (before == nullptr || after == nullptr || *before != *after) __builtin_trap();
    }
  }
  // The key was set above, so erasing it must succeed whatever the input held.
  if (!document.Erase("KELVOR", "OPTIONS")) __builtin_trap();
  // The input may have brought other keys under this application, so its result is not checked.
  document.EraseApplication("KELVOR");
  (void)document.Format();
  return 0;
}
