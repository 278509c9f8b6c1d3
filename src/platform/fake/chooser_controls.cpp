// Fake chooser controls: the dialog is a window of the fake host (fake::MakeChildWindow), its
// surface the window's one surface and its scroll bar the window's recorded scroll bar
// (fake::ScrollBarOf); the reader's list events are kept per dialog (fake::ChooserEventsOf).
#include "platform/chooser_controls.h"

#include <map>

#include "platform/fake/fake.h"

namespace tavrel {
namespace {

std::map<WindowHandle, ChooserEvents>& Events() {
    static std::map<WindowHandle, ChooserEvents> events;
    return events;
}

}  // namespace

int GetVerticalScrollBarWidth() {
    return fake::kScrollBarWidth;
}

SurfaceHandle GetChooserSurface(WindowHandle dialog) {
    return GetDC(dialog);
}

void ReleaseChooserSurface(WindowHandle dialog, SurfaceHandle surface) {
    ReleaseDC(dialog, surface);
}

void SetChooserEvents(WindowHandle dialog, const ChooserEvents& events) {
    Events()[dialog] = events;
}

void SetChooserScrollInfo(WindowHandle dialog, int minimum, int maximum, int position,
                          bool redraw) {
    SetVerticalScrollInfo(dialog, minimum, maximum, position, redraw);
}

namespace fake {

ChooserEvents ChooserEventsOf(WindowHandle dialog) {
    const auto it = Events().find(dialog);
    return it == Events().end() ? ChooserEvents{} : it->second;
}

void ResetChooserControls() {
    Events().clear();
}

}  // namespace fake
}  // namespace tavrel
