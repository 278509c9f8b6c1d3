#include "platform/message_loop.h"
#include "platform/fake/fake_message_loop.h"

namespace tavrel {
namespace {
bool g_posted = false;
int g_code = 0;
}  // namespace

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
void ResetMessageLoop() {
    g_posted = false, g_code = 0;
}
}  // namespace fake
}  // namespace tavrel
