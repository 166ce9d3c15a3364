#include "os2/internal/font_configuration.h"

#ifdef KELVOR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <future>
#endif

namespace os2::config {

#ifdef KELVOR_HAVE_FONTCONFIG

namespace {
// Waited for at the end of the process at the latest, so that no load is cut off in the middle.
std::future<void> loading;
}  // namespace

void StartLoadingFontConfiguration() {
  if (!loading.valid()) loading = std::async(std::launch::async, [] { FcInit(); });
}

void WaitForFontConfiguration() {
  if (loading.valid()) loading.wait();
}

#else

void StartLoadingFontConfiguration() {}
void WaitForFontConfiguration() {}

#endif

}  // namespace os2::config
