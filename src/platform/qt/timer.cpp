/*
 * Runs repeating timers known to callers by integer id, and reads a monotonic clock. Starting one
 * stores a running QTimer in a map under a fresh id, and stopping looks that id up and removes the
 * entry. The map and the counter have no lock.
 */
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <map>

#include "platform/timer.h"

namespace tavrel {
namespace {
std::map<int, QTimer*>& Timers() {
    static auto* timers = new std::map<int, QTimer*>;  // never destroyed: ticks may outlive exit
    return *timers;
}
int g_nextId = 1;
}  // namespace

int StartRepeatingTimer(int intervalMs, TimerTick tick) {
    auto* app = QCoreApplication::instance();
    // 0 means no timer was started; real ids count up from 1.
    if (app == nullptr || tick == nullptr) return 0;
    auto* timer = new QTimer(app);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, timer, [tick] { tick(); });
    timer->start();
    const int id = g_nextId++;
    Timers()[id] = timer;
    return id;
}

void StopTimer(int id) {
    auto it = Timers().find(id);
    if (it == Timers().end()) return;
    it->second->stop();
    // Deletion waits for the event loop, so a tick may stop its own timer while that timer is
    // still emitting timeout.
    it->second->deleteLater();
    Timers().erase(it);
}

std::uint64_t MonotonicMilliseconds() {
    using namespace std::chrono;
    return std::uint64_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace tavrel
