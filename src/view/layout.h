// Line layout: an article's items broken into the view's LineRecord table.
//
// LayoutText walks the items (content/article_format.h), picks each item's font through the
// view's cache, measures with MeasureFit, breaks at spaces and after hyphens, places each line by
// its alignment, indent and hanging marker, and counts rows (a line, plus a gap row after a
// paragraph with the gap bit). It never draws and never changes topRow.
//
// Hebrew items are stored in visual order: the bytes read first to last run left to right as on
// screen. To break them the layout reverses the item into reading order, breaks that copy, and
// maps each line back to the stored bytes. Example, width for seven characters, stored item
// "dddd ccccc" (ten bytes at offset 100; reading order "ccccc dddd"): the first line in reading
// order is "ccccc" (positions 0-4 of the copy), stored at 100 + 10 - 0 - 5 = 105, length 5; the
// second is "dddd" (positions 6-9), stored at 100 + 10 - 6 - 4 = 100, length 4. Each line's stored
// bytes are then drawn left to right and the first line ends at the right edge.
//
// Choices of this implementation: when not even one character fits the width, the line takes one
// character, so a layout always ends; spaces left after an item's last line belong to no line and
// do not keep that line from ending the item (its gap row stays); Hebrew runs are measured with the
// FontAsciiBase setting (g_app.font) as their letter base, other runs with no mapping.
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "view/text_view.h"

namespace tavrel {

inline constexpr int kLayoutNoText = 2;
inline constexpr int kLayoutRefused = 0xFFFC;
inline constexpr int kLayoutNoMemory = 0xFFFE;
inline constexpr std::uint16_t kLineTableStep = 128;

// Lays `text` out for the view's width and fonts. 0 success, 2 no text, 0xFFFC refused (the view
// keeps its old text and lines): a text IsAcceptableText rejects, or one longer than
// kArticleTextMax (65,535 bytes, end mark and its two zeros included); 0xFFFE out of memory (the
// table ends where it stopped), -1 no view. With replace the view takes the text over and frees its
// previous one (also when the layout then runs out of memory); otherwise `text` is stored as the
// view's text and the caller keeps owning it. Clears the highlight; rowCount and maxTopRow are
// recomputed.
int LayoutText(TextView* view, std::uint8_t* text, bool replace);

// Makes room for entry `index`: when index reaches lineCapacity the table gets 128 more entries.
// 0, or -2 when memory runs out (the entry at `index` is then cleared, ending the table there).
int GrowLineTable(TextView* view, std::uint16_t index);

// How many of `count` bytes, converted with the shared buffer and `letterBase`, fit `extent`
// pixels on `dc` with its selected font: out `count` = the fit, `extent` = its width. The fit
// counts from the run's start as stored, so the Reverse option plays no part.
void MeasureFit(SurfaceHandle dc, const std::uint8_t* bytes, std::int32_t letterBase,
                std::int32_t& extent, std::int32_t& count);

}  // namespace tavrel
