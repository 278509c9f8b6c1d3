// Fake accessibility family: remembers the sources and a settable Shift key.
#include <map>

#include "platform/fake/fake_accessibility.h"

namespace tavrel {
namespace {
std::map<WindowHandle, const AccessibleViewSource*> g_sources;
}  // namespace

void SetAccessibleViewSource(WindowHandle window, const AccessibleViewSource* source) {
    if (source)
        g_sources[window] = source;
    else
        g_sources.erase(window);
}

namespace fake {

const AccessibleViewSource* AccessibleSourceOf(WindowHandle window) {
    auto it = g_sources.find(window);
    return it == g_sources.end() ? nullptr : it->second;
}

void ResetAccessibility() {
    g_sources.clear();
}

}  // namespace fake
}  // namespace tavrel
