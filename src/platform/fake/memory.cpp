// Fake memory family: malloc with scripted failures.
#include <cstdlib>

#include "platform/fake/fake.h"
#include "platform/memory.h"

namespace tavrel {
namespace {
struct FailState {
    int skip = 0;
    int count = 0;  // failures still to give; < 0: endless
    std::size_t minSize = 0;
    int asked = 0;
};
FailState& State() {
    static FailState s;
    return s;
}
bool ShouldFail(std::size_t size) {
    FailState& s = State();
    ++s.asked;
    // The size limit comes first and uses up neither skip nor count, so it holds for each large
    // request until the limit is changed.
    if (s.minSize != 0 && size >= s.minSize) return true;
    if (s.count == 0) return false;
    if (s.skip > 0) {
        --s.skip;
        return false;
    }
    // With FailAllocations(2, 1) two requests succeed, the third fails and later ones succeed
    // again. A negative count is not lowered, so those failures go on.
    if (s.count > 0) --s.count;
    return true;
}
}  // namespace

void* RtAlloc(std::size_t size) {
    // A request for 0 bytes asks malloc for 1, so null means failure and not an empty block.
    return ShouldFail(size) ? nullptr : std::malloc(size ? size : 1);
}
void* RtCalloc(std::size_t count, std::size_t size) {
    return ShouldFail(count * size) ? nullptr : std::calloc(count ? count : 1, size ? size : 1);
}
void RtFree(void* p) {
    std::free(p);
}

namespace {
std::size_t g_reserve = 0;
int g_released = 0;
}  // namespace

void HoldMemoryReserve(std::size_t size) {
    // The first hold stays: a later size is ignored until the reserve is released.
    if (g_reserve == 0) g_reserve = size;
}

bool ReleaseMemoryReserve() {
    if (g_reserve == 0) return false;
    g_reserve = 0;
    ++g_released;
    return true;
}

namespace fake {
std::size_t HeldReserve() {
    return g_reserve;
}
int ReserveReleases() {
    return g_released;
}
void FailAllocations(int skip, int count) {
    State().skip = skip;
    State().count = count;
}
void FailAllocationsOfAtLeast(std::size_t size) {
    State().minSize = size;
}
void ResetAllocations() {
    State() = FailState{};
    g_reserve = 0;
    g_released = 0;
}
int AllocationCount() {
    return State().asked;
}
}  // namespace fake
}  // namespace tavrel
