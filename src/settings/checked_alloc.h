// CheckedAlloc: the allocator that gives up the whole program when memory runs out.
//
// On failure it shows "There is not enough memory, aborting" (caption "Error", error icon, no
// owner), then runs the shutdown path that writes the settings and ends the message loop. The
// operation that asked gets null and abandons itself. Memory is returned with RtFree.
#pragma once

#include <cstddef>

namespace tavrel {

void* CheckedAlloc(std::size_t size);

// CheckedAlloc's failure path, for an operation that found memory short by other means (the
// decoder, which uses the run-time allocator): the reserve given back, the message, the shutdown.
void ReportOutOfMemory();

}  // namespace tavrel
