#include "settings/settings_hooks.h"

#include "settings/settings_store.h"

namespace tavrel {
namespace {
ShutdownHook g_shutdownHook = nullptr;
}

void SetShutdownHook(ShutdownHook hook) {
    g_shutdownHook = hook;
}
// Without a hook of its own, the shutdown is the exit sequence itself.
void ShutdownAfterAllocFailure() {
    if (g_shutdownHook)
        g_shutdownHook();
    else
        SaveSettings();
}

}  // namespace tavrel
