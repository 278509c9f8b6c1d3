// Fake chooser controls: the dialog is a window of the fake host made by RunDialog, its surface
// the window's one surface and its scroll bar the window's recorded scroll bar
// (fake::ScrollBarOf).
#include "platform/chooser_controls.h"

#include "platform/fake/fake.h"

namespace tavrel {

int GetVerticalScrollBarWidth() {
    return fake::kScrollBarWidth;
}

SurfaceHandle GetChooserSurface(WindowHandle dialog) {
    return fake::TakeControlSurface(dialog);
}

void ReleaseChooserSurface(WindowHandle, SurfaceHandle surface) {
    fake::GiveBackControlSurface(surface);
}

void SetChooserScrollInfo(WindowHandle dialog, int minimum, int maximum, int position,
                          bool redraw) {
    SetVerticalScrollInfo(dialog, minimum, maximum, position, redraw);
}

}  // namespace tavrel
