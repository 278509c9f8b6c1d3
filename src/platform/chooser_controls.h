// Choose Section dialog controls: what the chooser's dialog procedure needs from its window
// beyond the window host (platform/window_host.h) and the window placement
// (platform/window_placement.h): the surface of the list area, the dialog's own vertical scroll
// bar and the width such a bar takes.
//
// The dialog's whole client area is the owner-drawn list; the host sends the procedure
// kWmInitDialog once before the dialog is shown, then kWmPaint, kWmEraseBkgnd, kWmCommand with
// kIdOk (Enter) or kIdCancel (Esc and the close box), and kWmDestroy when it goes. Resizing,
// keys, the scroll bar and clicks come to the list's events below, one reader function for each.
#pragma once

#include "platform/handles.h"
#include "platform/window_host.h"

namespace tavrel {

// The width of a vertical scroll bar (SM_CXVSCROLL).
int GetVerticalScrollBarWidth();

// The surface the list measures and draws on; what is drawn shows at once. Given back with
// ReleaseChooserSurface when the dialog goes.
SurfaceHandle GetChooserSurface(WindowHandle dialog);
void ReleaseChooserSurface(WindowHandle dialog, SurfaceHandle surface);

// The reader's functions for what happens to the list.
struct ChooserEvents {
    void (*size)(WindowHandle dialog, int width, int height);  // the client size left of the bar
    bool (*key)(WindowHandle dialog, unsigned virtualKey);     // false: not one of the list's
    void (*scroll)(WindowHandle dialog, unsigned request, int position);  // a kSb request
    void (*click)(WindowHandle dialog, int x, int y);  // a left click, in client coordinates
};
// The dialog calls `events` from now on (null functions: nothing happens).
void SetChooserEvents(WindowHandle dialog, const ChooserEvents& events);

// The dialog's vertical scroll bar: range and thumb position (no page size).
void SetChooserScrollInfo(WindowHandle dialog, int minimum, int maximum, int position, bool redraw);

}  // namespace tavrel
