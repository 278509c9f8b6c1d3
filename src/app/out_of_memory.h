// Running out of memory anywhere ends as CheckedAlloc's failure does: the message "There is not
// enough memory, aborting", then the settings written and the message loop ended.
//
// CheckedAlloc covers the reader's own buffers. Everything else that allocates (operator new in
// our code, the standard containers, the toolkit below us) reaches this module in one of two
// ways:
//   - the new handler: the first failed operator new gives back the reserve and returns, so the
//     allocation is tried again and, as a rule, succeeds; the operation that asked finishes, and
//     the shutdown runs from the message loop right after it;
//   - the terminate handler: a std::bad_alloc nobody catches (the reserve is gone already, the
//     request was larger than the reserve, or the toolkit threw it on a failed malloc) writes the
//     settings at once and ends the process with 0, never with abort. The thrower may hold one
//     of the toolkit's locks, so the message goes to the standard error stream instead of a box.
#pragma once

#include <cstddef>

namespace tavrel {

inline constexpr std::size_t kMemoryReserve = 4u << 20;

// Holds the reserve and installs both handlers. Once, at the start of the process.
void InstallOutOfMemoryHandling();

// The shutdown itself: the reserve given back first, the message, then the exit sequence. Runs
// once; later calls do nothing.
void ShutDownForLackOfMemory();

namespace oom_detail {
// The two handlers, for tests.
void OnNewFailure();
[[noreturn]] void OnTerminate();
// Forgets that the shutdown ran (tests only).
void Reset();
}  // namespace oom_detail

}  // namespace tavrel
