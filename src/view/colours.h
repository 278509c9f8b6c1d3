// The page's colours: one small scheme for the text view and the index list, light or dark.
//
// The light scheme is the reader's own, black and blue on white; the dark one draws the same
// parts light on a dark ground. Every colour the view and the index list draw in comes from the
// scheme of the view (TextView::colours, IndexView::colours; null is the light scheme), so that
// printing, whose view has none, stays black on white whatever the screen shows. The copied RTF
// carries its own fixed colours and is not drawn from here.
//
// Which scheme the screen gets is the reader's stored choice (PageColours): follow the desktop
// (dark when the desktop's palette is), always light, or always dark.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace tavrel {

struct ColourScheme {
    ColorRef page;        // the erased text area, and the ground of every text cell
    ColorRef text;        // ordinary text and rules
    ColorRef large;       // large bold text (key bits 2 and 3)
    ColorRef small;       // small text and link captions (key bit 1)
    ColorRef linkBox;     // the rounded box around a link caption
    ColorRef focusRing;   // the keyboard's ring around a link or an index entry
    ColorRef markText;    // the search highlight: its text,
    ColorRef markGround;  // its ground,
    ColorRef markEdge;    // and the line around it, which sets it off from the page
    ColorRef titleText;   // the title box: its text and ground, and its frame outside in
    ColorRef titleGround;
    ColorRef titleFrame[3];
};

extern const ColourScheme kLightColours;
extern const ColourScheme kDarkColours;

// The stored choice, the PageColours setting.
enum PageColours : std::uint32_t {
    kPageFollowDesktop = 0,
    kPageLight = 1,
    kPageDark = 2,
};

// The scheme for `choice` on a desktop whose palette is dark or not; an unknown stored value
// follows the desktop.
const ColourScheme& SchemeFor(std::uint32_t choice, bool desktopDark);
// The scheme of a view: its own, or the light one without.
inline const ColourScheme& SchemeOr(const ColourScheme* colours) {
    return colours ? *colours : kLightColours;
}

// The scheme the screen gets now: g_app.PageColours on the desktop as it is.
const ColourScheme& ScreenColours();

// WCAG contrast ratio of two colours (1 to 21), for the choices above and their tests.
double ContrastRatio(ColorRef a, ColorRef b);

}  // namespace tavrel
