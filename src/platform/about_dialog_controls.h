// Controls of the About dialog (layout resources/dialog_layout.h): the owner-drawn link button,
// its font, its text, its size and the cursor over it.
//
// The dialog runs on platform/dialog.h: the button is painted by the `draw` handler, a press
// comes to `control` with its id, and the mouse over it to `hover` (without one the arrow shows).
#pragma once

#include <cstdint>
#include <string>

#include "platform/handles.h"

namespace tavrel {

// A font's description, enough to make a variant of it.
struct FontDescription {
    std::u16string face;
    std::int32_t height;  // as in fonts.h: negative = em size, positive = cell height, 0 = default
    std::int32_t weight;
    bool underline;
};

// The child control with this id, or null.
WindowHandle AboutControl(WindowHandle dialog, int id);
// A surface on the control for measuring, given back with AboutReleaseControlDC.
SurfaceHandle AboutControlDC(WindowHandle control);
void AboutReleaseControlDC(WindowHandle control, SurfaceHandle surface);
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

// Shows the hand cursor while the mouse is over `control`.
void SetHandCursor(WindowHandle control);

}  // namespace tavrel
