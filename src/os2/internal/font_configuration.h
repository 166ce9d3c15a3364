// The desktop's font configuration (fontconfig's files and caches), which Qt
// loads the first time it measures text: loaded on a thread of its own while
// Qt starts, so that the first menu bar and dialog need not wait for it.
#pragma once

namespace os2::config {

// Starts loading it; Qt later finds it loaded. Call after the last change to
// the environment.
void StartLoadingFontConfiguration();

// Waits until the load started above has ended (at once when none was
// started). fontconfig does not wait for a load that runs on another thread:
// a second user meanwhile loads the whole configuration once more, so Qt's
// first use of fonts comes after this.
void WaitForFontConfiguration();

}  // namespace os2::config
