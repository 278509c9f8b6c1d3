// Fake accessibility family: remembers the sources and a settable Shift key.
#include <map>

#include "platform/fake/fake_accessibility.h"

namespace tavrel {
namespace {
std::map<WindowHandle, const AccessibleViewSource*> g_sources;
std::map<WindowHandle, const AccessibleTreeSource*> g_trees;
}  // namespace

void SetAccessibleViewSource(WindowHandle window, const AccessibleViewSource* source) {
    if (source)
        g_sources[window] = source;
    else
        g_sources.erase(window);
}

void SetAccessibleReadingOrder(ReadingOrderFunction) {
    // The fake tells no screen reader anything.
}

void SetAccessibleTreeSource(WindowHandle dialog, const AccessibleTreeSource* source) {
    if (source)
        g_trees[dialog] = source;
    else
        g_trees.erase(dialog);
}

namespace fake {

const AccessibleTreeSource* AccessibleTreeOf(WindowHandle dialog) {
    auto it = g_trees.find(dialog);
    return it == g_trees.end() ? nullptr : it->second;
}

const AccessibleViewSource* AccessibleSourceOf(WindowHandle window) {
    auto it = g_sources.find(window);
    return it == g_sources.end() ? nullptr : it->second;
}

void ResetAccessibility() {
    g_sources.clear();
    g_trees.clear();
}

}  // namespace fake
}  // namespace tavrel
