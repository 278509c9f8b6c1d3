#include "settings/settings_hooks.h"

namespace tavrel {
namespace {
ShutdownHook g_shutdownHook = nullptr;
}

void SetShutdownHook(ShutdownHook hook) { g_shutdownHook = hook; }
void ShutdownAfterAllocFailure() {
    if (g_shutdownHook) g_shutdownHook();
}

}  // namespace tavrel
