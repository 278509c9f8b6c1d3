// Choose Section dialog controls: what the chooser's handlers need from their dialog beyond the
// dialog runner (platform/dialog.h) and the window placement (platform/window_placement.h): the
// surface of the list area, the dialog's own vertical scroll bar and the width such a bar takes.
//
// The dialog's whole client area is the owner-drawn list; resizing, the list's keys, the scroll
// bar (and the wheel, a line a notch) and clicks come to the dialog's handlers.
#pragma once

#include "platform/handles.h"

namespace tavrel {

// The width of a vertical scroll bar (SM_CXVSCROLL).
int GetVerticalScrollBarWidth();

// The surface the list measures and draws on; what is drawn shows at once. Given back with
// ReleaseChooserSurface when the dialog goes.
SurfaceHandle GetChooserSurface(WindowHandle dialog);
void ReleaseChooserSurface(WindowHandle dialog, SurfaceHandle surface);

// The dialog's vertical scroll bar: range and thumb position (no page size).
void SetChooserScrollInfo(WindowHandle dialog, int minimum, int maximum, int position, bool redraw);

}  // namespace tavrel
