// The layer's clock: every place in the layer that asks how much time has
// passed (message times, timers, the script's waits, QSV_MS_COUNT, the
// desktop's bursts of geometry changes) reads it here. It is the steady
// clock, unless a test has put a source of its own in (to hold time back, or
// to move it on, without waiting). Timers fire when this clock reaches their
// due time, whatever the Qt timer that wakes them says.
#pragma once

#include <chrono>

namespace os2::clock {

using TimePoint = std::chrono::steady_clock::time_point;
using Source = TimePoint (*)();

TimePoint Now();

// Milliseconds of this clock since the steady clock's epoch, cut to 32 bits
// (QSV_MS_COUNT; message times count from the layer's start instead).
unsigned long MillisecondsCount();

// A test's source of Now(); nullptr puts the steady clock back. Any thread
// may read the clock while this runs.
void SetSource(Source source);

}  // namespace os2::clock
