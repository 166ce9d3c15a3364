#include "os2/internal/font_configuration.h"

#ifdef KELVOR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <future>
#endif

namespace os2::config {

#ifdef KELVOR_HAVE_FONTCONFIG

void StartLoadingFontConfiguration() {
  // Waited for at the end of the process, so that no load is cut off in the middle.
  static std::future<void> loading = std::async(std::launch::async, [] { FcInit(); });
}

#else

void StartLoadingFontConfiguration() {}

#endif

}  // namespace os2::config
