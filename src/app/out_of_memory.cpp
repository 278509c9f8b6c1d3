#include "app/out_of_memory.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "settings/settings_hooks.h"

namespace tavrel {
namespace {

constexpr unsigned kTerminateWatchdogSeconds = 10;
bool g_shutDown = false;
bool g_posted = false;
std::terminate_handler g_previousTerminate = nullptr;

}  // namespace

void ShutDownForLackOfMemory() {
    if (g_shutDown) return;
    g_shutDown = true;
    ReleaseMemoryReserve();
    ShowMessageBox(nullptr, "There is not enough memory, aborting", "Error", kMbIconError);
    ShutdownAfterAllocFailure();
}

namespace oom_detail {

void OnNewFailure() {
    if (ReleaseMemoryReserve()) {
        // operator new tries again with the reserve given back; the shutdown follows from the
        // loop, once the operation that asked has finished with what it got.
        if (!g_posted) {
            g_posted = true;
            PostTask(&ShutDownForLackOfMemory);
        }
        return;
    }
    throw std::bad_alloc();
}

void OnTerminate() {
    bool outOfMemory = false;
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        } catch (...) {
        }
    }
    if (outOfMemory) {
        ReleaseMemoryReserve();
        // Whatever was interrupted may hold a lock of the toolkit's, so no dialog can be run from
        // here: the message goes to the standard error stream, and a watchdog ends the process
        // should the settings write hang all the same.
        std::signal(SIGALRM, [](int) { std::_Exit(0); });
        alarm(kTerminateWatchdogSeconds);
        if (!g_shutDown) {
            g_shutDown = true;
            std::fputs("tavrel-33: There is not enough memory, aborting\n", stderr);
            ShutdownAfterAllocFailure();
        }
        // What was interrupted cannot go on; the settings are written, so the process ends as
        // the shutdown's quit message would have ended it.
        std::_Exit(0);
    }
    if (g_previousTerminate != nullptr) g_previousTerminate();
    std::abort();
}

void Reset() {
    g_shutDown = false;
    g_posted = false;
}

}  // namespace oom_detail

void InstallOutOfMemoryHandling() {
    HoldMemoryReserve(kMemoryReserve);
    std::set_new_handler(&oom_detail::OnNewFailure);
    g_previousTerminate = std::set_terminate(&oom_detail::OnTerminate);
}

}  // namespace tavrel
