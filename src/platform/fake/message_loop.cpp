/*
 * Keeps a quit flag with its code and a first-in, first-out list of tasks, which run only when
 * RunPostedTasks is called.
 */
#include "platform/message_loop.h"
#include "platform/fake/fake.h"

#include <vector>

namespace tavrel {
namespace {
bool g_posted = false;
int g_code = 0;
std::vector<void (*)()>& Tasks() {
    static std::vector<void (*)()> tasks;
    return tasks;
}
}  // namespace

void PostTask(void (*task)()) {
    Tasks().push_back(task);
}

void PostQuitMessage(int exitCode) {
    g_posted = true;
    g_code = exitCode;
}

namespace fake {
bool QuitPosted() {
    return g_posted;
}
int QuitExitCode() {
    return g_code;
}
int RunPostedTasks() {
    int ran = 0;
    while (!Tasks().empty()) {
        auto task = Tasks().front();
        // Removed before it runs, so a task may post others; those run in this same call and are
        // counted too.
        Tasks().erase(Tasks().begin());
        task();
        ++ran;
    }
    return ran;
}
void ResetMessageLoop() {
    g_posted = false, g_code = 0;
    Tasks().clear();
}
}  // namespace fake
}  // namespace tavrel
