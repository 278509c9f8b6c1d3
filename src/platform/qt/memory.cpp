// Memory family: the C run-time allocator.
#include "platform/memory.h"

#include <cstdlib>
#include <cstring>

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
    g_reserve = std::malloc(size);
    // Touched, so that the pages are really ours and not only promised.
    if (g_reserve != nullptr) std::memset(g_reserve, 0xA5, size);
}

bool ReleaseMemoryReserve() {
    if (g_reserve == nullptr) return false;
    std::free(g_reserve);
    g_reserve = nullptr;
    return true;
}

}  // namespace tavrel
