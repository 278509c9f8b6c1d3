#include "settings/checked_alloc.h"

#include "platform/memory.h"
#include "platform/message_box.h"
#include "settings/settings_hooks.h"

namespace tavrel {

void* CheckedAlloc(std::size_t size) {
    void* p = RtAlloc(size);
    if (p == nullptr) {
        ReleaseMemoryReserve();  // so that the message and the settings write can allocate
        ShowMessageBox(nullptr, "There is not enough memory, aborting", "Error", kMbIconError);
        ShutdownAfterAllocFailure();
    }
    return p;
}

}  // namespace tavrel
