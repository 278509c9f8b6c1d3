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

namespace {
void* g_reserve = nullptr;
}

void HoldMemoryReserve(std::size_t size) {
    if (g_reserve != nullptr) return;
    // Left untouched: the block counts against the address-space limit and the commit charge,
    // which is what makes an allocation fail, without costing resident memory at rest (4 MB
    // touched was most of the reader's excess over a bare window). Touched pages would not help
    // against the out-of-memory killer either, which ends a process without a failed allocation.
    g_reserve = std::malloc(size);
}

bool ReleaseMemoryReserve() {
    if (g_reserve == nullptr) return false;
    std::free(g_reserve);
    g_reserve = nullptr;
    return true;
}

}  // namespace tavrel
