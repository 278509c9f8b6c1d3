// Memory family: the run-time allocator the reader uses everywhere.
//
// RtAlloc/RtFree stand for the C run-time allocator (malloc/free). They go through the seam so
// that tests can make a chosen allocation fail (see platform/fake/fake.h); the program's
// implementation is plain malloc/free. Every buffer the reader hands from one part to another is
// released with RtFree.
#pragma once

#include <cstddef>

namespace tavrel {

void* RtAlloc(std::size_t size);                      // null on failure
void* RtCalloc(std::size_t count, std::size_t size);  // zeroed; null on failure
void RtFree(void* p);                                 // accepts null

// The reserve: a block held from start-up and given back when memory first runs out, so that
// the shutdown that follows (its message box, the settings write) can still allocate.
void HoldMemoryReserve(std::size_t size);
bool ReleaseMemoryReserve();  // true when a reserve was held and has now been given back

}  // namespace tavrel
