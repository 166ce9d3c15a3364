// Placeholder until the script driver lands; replaced by the real area.
#include "os2/internal/seams.h"
namespace os2::automation {
bool StartScript(const std::string&, std::string& error) {
  error = "--script is not available yet";
  return false;
}
}
