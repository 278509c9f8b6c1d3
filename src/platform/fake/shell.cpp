// Fake shell family.
#include "platform/shell.h"
#include "platform/fake/fake.h"

namespace tavrel {
namespace {
int g_platformId = 2;
bool g_failOpen = false;
std::vector<std::string>& Opened() {
    static std::vector<std::string> v;
    return v;
}
}  // namespace

bool OpenAddress(const char* address) {
    // Refused opens return before the list is touched, so what a test reads back holds successful
    // opens only.
    if (g_failOpen || address == nullptr) return false;
    Opened().emplace_back(address);
    return true;
}

int PlatformId() {
    return g_platformId;
}

namespace fake {
void SetPlatformId(int id) {
    g_platformId = id;
}
const std::vector<std::string>& OpenedAddresses() {
    return Opened();
}
void FailOpenAddress(bool fail) {
    g_failOpen = fail;
}
// Empties the list in place, so a reference taken earlier from OpenedAddresses stays valid and
// then shows no entries.
void ResetShell() {
    g_platformId = 2;
    g_failOpen = false;
    Opened().clear();
}
}  // namespace fake
}  // namespace tavrel
