// Timer family: a repeating tick from the message loop, and a clock that never goes back.
//
// The tick runs from the event loop only, between handlers (the main loop's or a modal dialog's),
// never inside one; so what it reads of AppState is never half changed.
#pragma once

#include <cstdint>

namespace tavrel {

using TimerTick = void (*)();

// Calls `tick` every `intervalMs` milliseconds from the message loop until StopTimer. Returns the
// timer's id, never 0; 0 when no timer could be made (no message loop).
int StartRepeatingTimer(int intervalMs, TimerTick tick);

// Ends the timer (an id of 0 or one already stopped is ignored).
void StopTimer(int id);

// Milliseconds since some fixed moment of this process's life; not the time of day.
std::uint64_t MonotonicMilliseconds();

}  // namespace tavrel
