// Fake appearance family: a desktop whose darkness a test sets.
#include "platform/appearance.h"
#include "platform/fake/fake.h"

namespace tavrel {
namespace {
bool g_dark = false;
}

bool DesktopIsDark() {
    return g_dark;
}

namespace fake {
void SetDesktopDark(bool dark) {
    g_dark = dark;
}
}  // namespace fake
}  // namespace tavrel
