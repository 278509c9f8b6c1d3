// Memory family: the C run-time allocator.
#include "platform/memory.h"

#include <cstdlib>

namespace tavrel {

void* RtAlloc(std::size_t size) {
    return std::malloc(size ? size : 1);
}
void* RtCalloc(std::size_t count, std::size_t size) {
    return std::calloc(count ? count : 1, size ? size : 1);
}
void RtFree(void* p) {
    std::free(p);
}

}  // namespace tavrel
