// Fake timer family: a clock that moves only when a test advances it, and ticks that fire as it
// passes their times.
#include <map>

#include "platform/fake/fake.h"
#include "platform/timer.h"

namespace tavrel {
namespace {
struct Timer {
    int interval;
    TimerTick tick;
    std::uint64_t due;
};
struct State {
    std::uint64_t now = 1000;
    std::map<int, Timer> timers;
    int nextId = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int StartRepeatingTimer(int intervalMs, TimerTick tick) {
    if (tick == nullptr || intervalMs <= 0) return 0;
    const int id = S().nextId++;
    S().timers[id] = {intervalMs, tick, S().now + std::uint64_t(intervalMs)};
    return id;
}

void StopTimer(int id) {
    S().timers.erase(id);
}

std::uint64_t MonotonicMilliseconds() {
    return S().now;
}

namespace fake {
void AdvanceTime(std::uint64_t ms) {
    const std::uint64_t end = S().now + ms;
    while (true) {
        // The earliest due timer up to `end`; a tick may start or stop timers.
        int next = 0;
        std::uint64_t due = end + 1;
        for (const auto& [id, t] : S().timers)
            if (t.due < due) due = t.due, next = id;
        if (next == 0) break;
        S().now = due;
        Timer& t = S().timers[next];
        t.due += std::uint64_t(t.interval);
        const TimerTick tick = t.tick;  // the tick may stop its own timer
        tick();
    }
    S().now = end;
}
int RunningTimerCount() {
    return int(S().timers.size());
}
void ResetTimers() {
    S() = State{};
}
}  // namespace fake
}  // namespace tavrel
