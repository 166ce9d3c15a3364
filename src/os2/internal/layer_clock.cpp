/*
 * Reads time through one atomic function pointer, null for the steady clock; the millisecond count
 * follows it too.
 */
#include "os2/internal/layer_clock.h"

#include <atomic>

namespace os2::clock {
namespace {
std::atomic<Source> installed{nullptr};
}  // namespace

TimePoint Now() {
  // Loaded once: a second load after the test could find null.
  const Source source = installed.load(std::memory_order_acquire);
  return source != nullptr ? source() : std::chrono::steady_clock::now();
}

unsigned long MillisecondsCount() {
  const auto since = Now().time_since_epoch();
  // Wraps to 0 after 4294967295, about 49.7 days.
  return static_cast<unsigned long>(
      static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) &
      0xFFFFFFFFull);
}

void SetSource(Source source) { installed.store(source, std::memory_order_release); }

}  // namespace os2::clock
