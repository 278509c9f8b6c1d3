// Rendering: the rows of a TextView that fit its text area, the search highlight, the title box,
// scrolling by rows, and the text-run primitives the index list shares.
//
// RenderView draws from topRow (or startLine when printing) until a line no longer fits, records
// where each link line was drawn (linkSpots) for HitTestLink, and draws the highlight over it.
// Everything goes through the view's own surface; fonts come from the view's cache and are
// switched only when the key changes. A render writes rowsShown, linkSpots, nextLine and, when it
// was out of range, topRow; nothing else.
#pragma once

#include <cstdint>

#include "platform/surface.h"
#include "view/text_view.h"

namespace tavrel {

// A title-box part (FindTitles): the item's text, its length and attribute, and the width it was
// measured at.
struct TitleRecord {
    std::int32_t length;
    std::int32_t width;
    std::uint8_t attr;
    const std::uint8_t* bytes;
};

// How far a link's rounded box reaches beyond its caption lines, in screen pixels (ScreenPixels):
// left and right, above the first line and below the last. A box drawn at the text area's edge
// stands in the gutter by this much.
inline constexpr std::int32_t kLinkBoxSide = 10;
inline constexpr std::int32_t kLinkBoxAbove = 2;
inline constexpr std::int32_t kLinkBoxBelow = 3;

// 0, -1 when the view has no text or no table, or RenderMark's result when a highlight is set
// (nextLine is then left as it was). Erasing fills the text area widened by the link box's reach,
// everything a render may have drawn, so nothing of a line no longer shown stays.
int RenderView(TextView* view, bool erase);
// Draws only the highlighted parts over what RenderView drew. 0, or -1 as RenderView.
int RenderMark(TextView* view);
// The link number of the link line under (x, y), with a margin of 10 pixels left and right, 2 above
// and 3 below; 0 when none.
std::uint16_t HitTestLink(const TextView* view, std::int32_t x, std::int32_t y);

// A gap or padding of n screen pixels (96 DPI) in the pixels of `dc`: the same on screen, scaled to
// a printer's resolution so the printed page keeps the screen's proportions (a link box's 10
// pixels on either side of its caption, the 5 pixels between the text and the header and footer).
std::int32_t ScreenPixels(SurfaceHandle dc, std::int32_t n);
// Moves topRow by delta rows. -1 without a view, 1 when nothing changed (nothing is drawn), 3 when
// it moved without redraw, else RenderView's result (with erasing).
int ScrollRows(TextView* view, std::int32_t delta, bool redraw, bool clamp);

// `count` bytes converted with the shared buffer, `letterBase` and `reverse` (ConvertRun), drawn
// centred in the box (x, y, w, h) on one line; returns the text height drawn.
std::int32_t DrawRun(SurfaceHandle dc, const std::uint8_t* bytes, std::int32_t count,
                     std::int32_t letterBase, bool reverse, std::int32_t x, std::int32_t y,
                     std::int32_t w, std::int32_t h);
// DrawRun in the given colours; the surface's colours are restored after.
std::int32_t DrawRunColored(SurfaceHandle dc, const std::uint8_t* bytes, std::int32_t count,
                            std::int32_t letterBase, bool reverse, std::int32_t x, std::int32_t y,
                            std::int32_t w, std::int32_t h, ColorRef textColour,
                            ColorRef backColour);
// n nested one-pixel rectangles in `colour`, each filled with the selected brush; the box shrinks
// by n on every side (also when the pen cannot be made and nothing is drawn).
void DrawFrame(SurfaceHandle dc, Rect& box, ColorRef colour, int n);
// Fills the box with a solid colour (white with the stock brush).
void FillWithColour(SurfaceHandle dc, const Rect& box, ColorRef colour);
// Fills the box (left, top, width, height) with a stock brush.
void FillViewRect(SurfaceHandle dc, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height, StockBrush brush);

// The article's title (first item, ItemAttr 0xCC or 0xDC) and subtitle (the item after the
// title, or the first item without one, ItemAttr 0xC1 or 0xD1); absent parts are all zero.
void FindTitles(const std::uint8_t* text, TitleRecord* title, TitleRecord* subtitle);
// The framed title box at the bottom of the text area: red on yellow in a red, white and blue
// frame. 0 when the article has no title items (or there is no view), else 1.
int DrawTitleBox(TextView* view);

}  // namespace tavrel
