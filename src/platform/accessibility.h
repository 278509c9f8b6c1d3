// Accessibility family: what the reader tells a screen reader about the views it draws itself.
//
// The main text view, the index list and the like are pictures on a surface; a screen reader
// needs their text, where each character is drawn and a way to act on them. The reader hands the
// platform a source for a window: a table of functions that answer from the reader's own state
// when the platform asks (texts stay valid until the source's generation changes). While an
// assistive program listens, the platform asks whenever the event loop is about to wait and
// whenever the program queries, and announces to it what changed: a new generation (another
// article: its title is announced), another top row (the visible range moves) or another focused
// link.
//
// Offsets count UTF-16 units of the reading-order text; rectangles are client coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/handles.h"

namespace tavrel {

struct AccessibleLinkInfo {
    int start, end;                   // the caption's range in the text, end exclusive
    std::u16string_view name;         // what the link is called
    std::u16string_view description;  // where it leads
};

struct AccessibleViewSource {
    // Changes whenever the text, the title or the links change (an article switch).
    std::uint32_t (*generation)();
    // Changes whenever the shown part moves (the top row), or the focused link.
    std::uint32_t (*viewStamp)();
    std::u16string_view (*text)();
    std::u16string_view (*title)();
    int (*linkCount)();
    bool (*link)(int index, AccessibleLinkInfo* info);
    // The box of the link as drawn; false when it is not in the shown part.
    bool (*linkRect)(int index, Rect* box);
    // The link with the keyboard focus ring, or -1.
    int (*focusedLink)();
    // Follows the link as a click on it would.
    void (*openLink)(int index);
    // The character's box as drawn; false when it is not in the shown part.
    bool (*characterRect)(int offset, Rect* box);
    // The character drawn at (x, y), or -1.
    int (*offsetAt)(int x, int y);
    // The range of the text drawn in the shown part, end exclusive (empty when nothing shows).
    void (*visibleRange)(int* start, int* end);
    // Scrolls so that the line holding `offset` is at the top.
    void (*scrollTo)(int offset);
    // Where the caret stands: the start of the line being read (the first line shown, until the
    // user steps through the lines).
    int (*caret)();
    // The line of the view holding `offset` as drawn, [start, end) in the text; false when the
    // text is empty. The lines cover the text in order.
    bool (*lineAt)(int offset, int* start, int* end);
    // The part of the text the user selected, end exclusive; both 0 when nothing is selected.
    void (*selection)(int* start, int* end);
};

// One entry of a list shown as a tree (the index): its title in reading order, its depth, and
// whether it is a group heading (expandable), expanded, drawn in the list now, selected (the
// current article), bookmarked and focused (the keyboard's entry).
struct AccessibleTreeItem {
    std::u16string_view name;
    int level;
    bool group, expanded, shown, selected, bookmarked, focused;
};

struct AccessibleTreeSource {
    // Changes whenever the items change (a group opened or closed) or the list scrolls.
    std::uint32_t (*generation)();
    int (*count)();
    bool (*item)(int index, AccessibleTreeItem* info);
    // The item's box in the dialog's client area; false when it is not drawn.
    bool (*itemRect)(int index, Rect* box);
    // What a click on the item does: an article is chosen (the dialog ends), a group toggles.
    void (*activate)(int index);
    // The item with the keyboard focus, or -1.
    int (*focused)();
};

// The source for the tree in `dialog` (null forgets it), for as long as the dialog lives.
void SetAccessibleTreeSource(WindowHandle dialog, const AccessibleTreeSource* source);

// How the reader turns a text drawn left to right into reading order, in place. The platform
// tells a screen reader the texts of boxes it draws from the reader's drawn order (the search
// box, the font preview) in this order; until the reader hands it one, as drawn.
using ReadingOrderFunction = void (*)(char16_t* text, std::size_t length);
void SetAccessibleReadingOrder(ReadingOrderFunction toReadingOrder);

// The source for `window`'s text view (null forgets it). The source must live as long as the
// window.
void SetAccessibleViewSource(WindowHandle window, const AccessibleViewSource* source);

}  // namespace tavrel
