// Fake single-instance family: the running reader is whatever the test scripted.
#include "platform/fake/fake_single_instance.h"

namespace tavrel {
namespace {
RunningReader g_running = RunningReader::kNone;
WindowHandle g_listening = nullptr;
int g_bringForward = 0;
std::vector<unsigned>& Sent() {
    static std::vector<unsigned> v;
    return v;
}
}  // namespace

RunningReader FindRunningReader(const char*, const char*) {
    return g_running;
}

bool SendCommandToRunningReader(unsigned command) {
    if (g_running == RunningReader::kNone) return false;
    Sent().push_back(command);
    return true;
}

bool BringRunningReaderForward() {
    if (g_running == RunningReader::kNone) return false;
    ++g_bringForward;
    return true;
}

bool ListenForOtherStarts(WindowHandle mainWindow, const char*) {
    g_listening = mainWindow;
    return true;
}

namespace fake {
void SetRunningReader(RunningReader answer) {
    g_running = answer;
}
const std::vector<unsigned>& CommandsSentToRunningReader() {
    return Sent();
}
int BringForwardRequests() {
    return g_bringForward;
}
WindowHandle ListeningWindow() {
    return g_listening;
}
void ResetSingleInstance() {
    g_running = RunningReader::kNone;
    g_listening = nullptr;
    g_bringForward = 0;
    Sent().clear();
}
}  // namespace fake
}  // namespace tavrel
