// TextView: one article laid out for one drawing surface, text area and font choice.
//
// The view owns the article text, its line table, its link spots and the fonts it created; it
// borrows the surface. The main window keeps one view for its whole life; printing makes a second,
// short-lived one that borrows the main view's text. Scrolling counts rows: every line is a row,
// and a line ending a paragraph with the gap bit is followed by a gap row of the same height.
// Offsets, lengths, coordinates and counts inside the laid-out text are 16-bit.
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "settings/app_state.h"

namespace tavrel {

struct ColourScheme;  // view/colours.h

struct LineRecord {
    std::uint16_t offset;       // byte offset in text of the line's first stored character
    std::uint16_t length;       // characters of the line text, without a hanging marker
    std::uint16_t x;            // left x of the line text
    std::uint16_t markerWidth;  // marker zone width on a marked paragraph's first line, else 0
    std::uint16_t width;        // measured width of the line text; for a rule, its length
    std::uint16_t height;       // tmHeight of the line's font; a gap row after it is as high
    std::uint16_t link;         // 0, or the link number of a link caption line
    std::uint8_t attr;  // ItemAttr, bit 7 kept only on the item's last line; 0 ends the table
};

struct FontNode {
    FontNode* next;
    FontHandle font;
    std::uint16_t key;
};

struct LinkSpot {
    LineRecord* line;  // null ends the array
    std::uint16_t y;   // top of the row where the line was drawn
};

struct TextView {
    LineRecord* lines;       // owned; lineCapacity + 1 entries, the one after the last all zero
    SurfaceHandle dc;        // not owned
    std::uint8_t* text;      // owned article text
    std::int32_t rowsShown;  // rows drawn by the last render
    FontSpec font;
    FontNode* fontCache;
    std::int32_t left, top;
    std::int32_t width, height;
    std::uint16_t topRow;
    std::uint16_t rowCount;
    std::uint16_t lineCount;
    std::uint16_t lineCapacity;
    std::uint16_t maxTopRow;
    std::uint16_t markStart, markEnd;  // highlighted byte range, end exclusive; both 0 = none
    LinkSpot* linkSpots;               // owned; filled by each render
    std::uint16_t options;             // bit 0: back links are shown; bit 1: kViewLayoutIncomplete
    LineRecord* startLine;             // when set, a render starts here (print continuation)
    LineRecord* nextLine;              // first line that did not fit the last render
    const ColourScheme* colours;       // the page's colours (view/colours.h); null: light
};

inline constexpr std::uint16_t kViewShowBackLinks = 0x0001;
// The last layout ran out of memory: the table ends early and the row counts are 0. The render
// then draws what there is without moving topRow, so that the place the reader was asked to show
// (and stores at exit) is not lost to a failure nobody chose.
inline constexpr std::uint16_t kViewLayoutIncomplete = 0x0002;

// Font key bits beyond the ItemAttr bits 0-4.
inline constexpr std::uint16_t kFontKeySetColour =
    0x0100;                                                // request only: also set the text colour
inline constexpr std::uint16_t kFontKeyPrint8pt = 0x1000;  // the fixed 8-point print font

// The font key of a request: ItemAttr bits 0-4 plus the print bit.
inline constexpr std::uint16_t kFontKeyMask = 0x101F;

// The light page's colours by name (0x00BBGGRR); the view draws from its scheme (view/colours.h).
inline constexpr ColorRef kColourBlack = Rgb(0, 0, 0);
inline constexpr ColorRef kColourBlue = Rgb(0, 0, 255);      // large bold text, highlight text
inline constexpr ColorRef kColourNavy = Rgb(0, 0, 128);      // small text, link captions
inline constexpr ColorRef kColourYellow = Rgb(255, 255, 0);  // highlight and title box ground
inline constexpr ColorRef kColourRed = Rgb(255, 0, 0);       // title box text and outer frame
inline constexpr ColorRef kColourWhite = Rgb(255, 255, 255);

// A zeroed view on `dc` (null without one) with a copy of `font`; with `rect` its text area is
// that rectangle. A capacity other than 0 makes a line table of capacity + 1 entries; when that
// allocation fails the view comes back without a table (the first layout makes one).
TextView* CreateTextView(SurfaceHandle dc, const Rect* rect, const FontSpec& font,
                         std::uint16_t capacity);
// Frees the text, the line table, the link spots, the fonts and their cache entries, and the
// view itself with freeSelf. A view that borrows its text clears `text` first.
void DestroyTextView(TextView* view, bool freeSelf);
// -1 without a view; -5 (nothing changed) for a width or height of 0 or less; otherwise the new
// size is stored and the view's own text laid out again: LayoutText's result.
int ResizeTextView(TextView* view, std::int32_t width, std::int32_t height);
// With null: releases every cached font (entries stay, without fonts) and returns 0. Otherwise
// takes the new FontSpec, rebuilds every cached font, lays out again (1 when that fails) and
// renders with erasing (its result). -1 without a view.
int SetViewFont(TextView* view, const FontSpec* font);
// Selects the font for `request` (key = request & 0x101F; bit 8 also sets the key's text colour),
// creating and caching it on first use; returns the font selected before. Null without a view.
FontHandle SelectViewFont(TextView* view, std::uint16_t request);
// Puts the line holding byte `offset` (its first to one past its last character) at the top:
// topRow = its row, at most maxTopRow; 1. 0 when no line holds it (nothing changes).
int ScrollToOffset(TextView* view, std::uint16_t offset);

}  // namespace tavrel
