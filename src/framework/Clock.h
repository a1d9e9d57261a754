#pragma once

#include <cstdint>

// The one clock of the program. In the program it is the machine's steady
// clock; tests switch it to virtual time and advance it themselves, and due
// timers then fire in order on the test's thread.

// Sixtieths of a second. Starts at a large offset and never reads 0, so a
// stored 0 always means "never".
int32_t Ticks();

// Microseconds on the same clock.
double Microseconds();

// Waits until n ticks have passed, without serving events. Under virtual
// time it moves the clock on instead; timers that fall due meanwhile fire
// at the next Clock::Advance, as they would after a real busy wait.
void WaitTicks(int32_t n);

namespace Clock {

constexpr int32_t kTickOffset = 1000000;

void UseVirtualTime();
void UseRealTime();
bool IsVirtual();

// Virtual time only: moves the clock on and fires every timer that falls
// due on the way, earliest first.
void Advance(int64_t milliseconds);
void AdvanceMicroseconds(int64_t microseconds);
void AdvanceTicks(int32_t ticks);

// Fires the timers already due without moving the clock.
void RunDueTimers();

// Virtual time only: every timer fires this long after it falls due, as on
// a busy event loop. Until the next RestartForTests.
void SetTimerLatenessForTests(int64_t microseconds);

// Current time in microseconds since the clock started.
int64_t NowMicros();

// Tests start each test like a program just started: every timer stops and
// virtual time begins again at 0.
void RestartForTests();

}  // namespace Clock
