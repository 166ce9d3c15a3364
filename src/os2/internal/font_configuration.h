// The desktop's font configuration (fontconfig's files and caches), which Qt
// loads the first time it measures text: loaded on a thread of its own while
// Qt starts, so that the first menu bar and dialog need not wait for it.
#pragma once

namespace os2::config {

// Starts loading it; Qt later finds it loaded (or, if it asks first, loads it
// itself as it always does). Call after the last change to the environment.
void StartLoadingFontConfiguration();

}  // namespace os2::config
