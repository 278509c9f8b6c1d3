#include "settings/checked_alloc.h"

#include "platform/memory.h"
#include "platform/message_box.h"
#include "settings/settings_hooks.h"

namespace tavrel {

void ReportOutOfMemory() {
    ReleaseMemoryReserve();  // so that the message and the settings write can allocate
    ShowMessageBox(nullptr, "There is not enough memory, aborting", "Error", kMbIconError);
    ShutdownAfterAllocFailure();
}

void* CheckedAlloc(std::size_t size) {
    void* p = RtAlloc(size);
    if (p == nullptr) ReportOutOfMemory();
    return p;
}

}  // namespace tavrel
