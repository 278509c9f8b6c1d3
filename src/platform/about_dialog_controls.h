// Controls of the About dialog (layout resources/dialog_layout.h): the owner-drawn link button,
// its font, its text, its size and the cursor over it.
//
// The host sends the dialog procedure kWmInitDialog once the controls exist, kWmDrawItem
// (lParam: an AboutDrawItem*) whenever the owner-drawn button must be painted, and WM_COMMAND
// with the button's id when it is pressed. Whenever the mouse enters or moves over the button,
// the host calls the reader's hover function (LinkButtonEvents); without one it shows the arrow.
#pragma once

#include <cstdint>
#include <string>

#include "platform/handles.h"
#include "platform/window_host.h"

namespace tavrel {

// What an owner-drawn control is painted with: a surface over the control, valid only during
// the message, and the control's rectangle in it.
struct AboutDrawItem {
    int controlId;
    WindowHandle control;
    SurfaceHandle surface;
    Rect item;
};

// A font's description, enough to make a variant of it.
struct FontDescription {
    std::u16string face;
    std::int32_t height;  // as in fonts.h: negative = em size, positive = cell height, 0 = default
    std::int32_t weight;
    bool underline;
};

// The child control with this id, or null.
WindowHandle AboutControl(WindowHandle dialog, int id);
// A surface on the control for measuring (release with ReleaseDC).
SurfaceHandle AboutControlDC(WindowHandle control);
// The font the control draws its text in; null when it has none of its own.
FontHandle AboutControlFont(WindowHandle control);
// The control draws in `font` from now on (not owned; repainted when `redraw`).
void AboutSetControlFont(WindowHandle control, FontHandle font, bool redraw);
// The control's text, at most `limit` units.
std::u16string AboutControlText(WindowHandle control, int limit);
// Resizes the control, keeping its place and stacking order, and shows it.
void AboutResizeControl(WindowHandle control, std::int32_t width, std::int32_t height);

bool DescribeFont(FontHandle font, FontDescription* out);
// Null when the font cannot be made.
FontHandle CreateFontFrom(const FontDescription& description);

// The widths of a three-dimensional edge (SM_CXEDGE, SM_CYEDGE).
std::int32_t EdgeWidth();
std::int32_t EdgeHeight();

// The reader's functions for what happens over the link button.
struct LinkButtonEvents {
    // The mouse entered or moved over the button; the function sets the cursor.
    void (*hover)(WindowHandle button);
};
// The button calls `events` from now on (until the dialog closes).
void SetLinkButtonEvents(WindowHandle control, const LinkButtonEvents& events);
// Shows the hand cursor while the mouse is over `control`.
void SetHandCursor(WindowHandle control);

}  // namespace tavrel
