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

}  // namespace tavrel
