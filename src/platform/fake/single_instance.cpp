// Fake single-instance family: the running reader is whatever the test scripted.
#include "platform/fake/fake.h"

namespace tavrel {
namespace {
// Answers the program's questions about another running reader from values the tests set, and
// records what it asks for. The scripted reader decides whether commands and bring-forward
// requests are accepted; claims look at their own queue first. The state lives in separate
// variables, so ResetSingleInstance has to name each one.
RunningReader g_running = RunningReader::kNone;
// Answers of the next claims, in order; once used up, a running reader means the name is taken.
std::vector<InstanceClaim>& Claims() {
    static std::vector<InstanceClaim> v;
    return v;
}
int g_claims = 0;
WindowHandle g_listening = nullptr;
int g_bringForward = 0;
std::vector<unsigned>& Sent() {
    static std::vector<unsigned> v;
    return v;
}
}  // namespace

InstanceClaim ClaimSingleInstance(const char*) {
    // Counts scripted and unscripted claims alike.
    ++g_claims;
    if (!Claims().empty()) {
        const InstanceClaim answer = Claims().front();
        Claims().erase(Claims().begin());
        return answer;
    }
    // With nothing scripted, the claim agrees with FindRunningReader: no reader means the name is
    // free.
    return g_running == RunningReader::kNone ? InstanceClaim::kClaimed : InstanceClaim::kTaken;
}

RunningReader FindRunningReader(const char*, const char*) {
    return g_running;
}

bool SendCommandToRunningReader(Command command) {
    // Without a running reader the command is refused and not recorded.
    if (g_running == RunningReader::kNone) return false;
    Sent().push_back(CommandNumber(command));
    return true;
}

bool BringRunningReaderForward() {
    if (g_running == RunningReader::kNone) return false;
    ++g_bringForward;
    return true;
}

bool ListenForOtherStarts(WindowHandle mainWindow, const char*) {
    // The latest window replaces an earlier one.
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
void ScriptClaims(std::vector<InstanceClaim> answers) {
    // Replaces answers not yet used rather than adding to them.
    Claims() = std::move(answers);
}
int ClaimCount() {
    return g_claims;
}
void ResetSingleInstance() {
    g_running = RunningReader::kNone;
    // Left-over answers would otherwise decide the claims of the next test.
    Claims().clear();
    g_claims = 0;
    g_listening = nullptr;
    g_bringForward = 0;
    Sent().clear();
}
}  // namespace fake
}  // namespace tavrel
