// Choose Section dialog controls: what the chooser's dialog procedure needs from its window
// beyond the window host (platform/window_host.h) and the window placement
// (platform/window_placement.h): the surface of the list area, the dialog's own vertical scroll
// bar and the width such a bar takes.
//
// The dialog's whole client area is the owner-drawn list; the host sends the procedure
// kWmInitDialog once before the dialog is shown, then kWmSize with the client size left of the
// scroll bar, kWmPaint, kWmEraseBkgnd, kWmKeyDown (virtual keys), kWmVScroll (the bar's
// requests), kWmLButtonDown (client coordinates), kWmCommand with kIdOk (Enter) or kIdCancel (Esc
// and the close box), and kWmDestroy when it goes.
#pragma once

#include "platform/handles.h"
#include "platform/window_host.h"

namespace tavrel {

// The system's WM_ERASEBKGND and WM_INITDIALOG, under names of this family so that it can be
// included beside the other dialog families.

// The width of a vertical scroll bar (SM_CXVSCROLL).
int GetVerticalScrollBarWidth();

// The surface the list measures and draws on; what is drawn shows at once. Given back with
// ReleaseChooserSurface when the dialog goes.
SurfaceHandle GetChooserSurface(WindowHandle dialog);
void ReleaseChooserSurface(WindowHandle dialog, SurfaceHandle surface);

// The dialog's vertical scroll bar: range and thumb position (no page size).
void SetChooserScrollInfo(WindowHandle dialog, int minimum, int maximum, int position, bool redraw);

}  // namespace tavrel
