// Link focus: the article's links reached from the keyboard.
//
// Tab and Shift+Tab move a focus ring from link to link (Tab down the article, Shift+Tab up, each
// wrapping around at the ends), scrolling the main view just as far as the new link needs to be
// shown whole; Space follows the focused link as a click on it would. The ring is a one-pixel red
// frame inside the link's rounded box, drawn after every render of the main view from the view's
// own line geometry. The focus is kept as the link's number among the links shown (so that a new
// layout at another width keeps it) and is dropped on every article switch.
//
// A link is a run of consecutive caption lines with the same link number (the lines the render
// draws one box around); a back link that the view hides is no link here.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handles.h"
#include "view/text_view.h"

namespace tavrel {

// A line a render from `topRow` draws, and the y of its top.
struct ShownLine {
    const LineRecord* line;
    std::int32_t y;
};
// The lines a render of `view` from `topRow` (clamped as the render clamps it) draws, in drawing
// order; hidden back links are left out, as the render leaves them out.
std::vector<ShownLine> ShownLines(const TextView* view, std::uint16_t topRow);

// The first line of each link of the view, in article order.
std::vector<const LineRecord*> ViewLinks(const TextView* view);
// The box the render draws around link `first` (its first line) when it is shown whole from the
// current top row; false otherwise.
bool LinkBox(const TextView* view, const LineRecord* first, Rect* box);

// The focused link's index in ViewLinks, or -1.
int FocusedLink();
// Focuses link `index` (or none with -1) without scrolling or drawing.
void SetFocusedLink(int index);
// Drops the focus; called on every article switch, before the new article is drawn.
void ClearLinkFocus();
// Changes on every article switch (for the accessibility source).
std::uint32_t ArticleGeneration();

// Tab (forward) or Shift+Tab on the main view: focuses the next (previous) link, scrolls as far
// as needed to show it whole and repaints. Without a focus, Tab takes the first link of the
// shown part (else the first below it, else the first of the article) and Shift+Tab the last.
// false when the article has no link.
bool MoveLinkFocus(WindowHandle window, bool forward);
// Space: follows the focused link (the back link through the history); false without a focus.
bool OpenFocusedLink(WindowHandle window);
// Follows link `index` of ViewLinks as a click on it would; false when there is none.
bool OpenLink(WindowHandle window, int index);
// The ring around the focused link, when it is shown; after every render of the main view.
void DrawLinkFocusRing(TextView* view);

}  // namespace tavrel
