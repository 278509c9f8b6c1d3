// Selection: a passage of the main view chosen with the mouse, and the passages drawn with a
// background of their own (the user's notes).
//
// Positions are reading positions: the byte offset of an item's first text byte plus the number
// of characters before the point in reading order. Hebrew items are stored in visual order, so
// for them a reading position counts from the item's stored end; for every other item it is the
// byte offset itself. Reading positions grow in reading order across lines and items, so a range
// of them is one passage however the lines are drawn. The selection lives in this module; the
// view only asks it to draw over a render of the main view (never over a printed page).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "view/text_view.h"

namespace tavrel {

// A passage [start, end) in reading positions; empty when start == end.
struct ReadingRange {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    bool empty() const { return start >= end; }
};

// A passage drawn with its own background, and (on its first shown line) a small mark beside
// the paragraph when `marked`. `id` is the caller's, handed back by HitTestPassageMark.
struct PassageMark {
    ReadingRange range;
    std::int64_t id = 0;
};

// The selection: the point where the drag began and the point it has reached.
struct Selection {
    std::uint16_t anchor = 0;
    std::uint16_t focus = 0;
};

// The stored bytes [first, last) holding a reading range inside one item.
struct StoredSpan {
    std::uint16_t first, last;
};

// The reading position nearest to (x, y) on the lines shown: the line under y (the nearest one
// above or below when y falls between lines or outside them), the boundary between characters
// nearest to x. -1 when no text line is shown.
int ReadingPositionAt(const TextView* view, std::int32_t x, std::int32_t y);
// The stored bytes of the part of `range` that falls in the item whose text starts at `itemStart`
// and has `itemLength` bytes; empty (first == last) when none does.
StoredSpan StoredBytesOf(ReadingRange range, std::uint16_t itemStart, std::uint16_t itemLength,
                         bool hebrew);

// The stored bytes of a passage, item by item in reading order (text items only).
std::vector<StoredSpan> PassageSpans(const std::uint8_t* text, ReadingRange range);

// The current selection of the main view as a range (ordered); empty when nothing is selected.
ReadingRange SelectedRange();
bool HasSelection();
void SetSelection(std::uint16_t anchor, std::uint16_t focus);
// Moves the selection's far end, keeping its anchor (Shift+click, a drag).
void ExtendSelection(std::uint16_t focus);
// Drops the selection; true when there was one (the caller repaints).
bool ClearSelection();

// The article as items again, holding only the passage: partial items keep their attributes
// with the selected bytes alone and no indent, the last item drops its empty line after. Ends
// with the end mark and the zeros every article walker relies on. Empty without text or passage.
std::vector<std::uint8_t> PassageArticle(const std::uint8_t* text, ReadingRange range);
// The passage in reading order, Hebrew in Unicode letters, items joined by '\n'.
std::u16string PassageText(const std::uint8_t* text, ReadingRange range);

// Where the marked passages of an article come from (the notes); null: none. Asked once per
// article shown, and again after InvalidatePassageMarks.
using PassageSource = std::vector<PassageMark> (*)(std::uint16_t article);
void SetPassageSource(PassageSource source);
// The marks changed (a note added, edited or deleted): ask the source again on the next draw.
void InvalidatePassageMarks();
// The marked passages of the article shown (Lesson).
const std::vector<PassageMark>& PassageMarks();
// The id of the passage mark whose box holds (x, y), or 0.
std::int64_t HitTestPassageMark(const TextView* view, std::int32_t x, std::int32_t y);

// Draws the marked passages and the selection over what a render of the main view drew.
void DrawPassages(TextView* view);

// Colours of the selection and of a noted passage (0x00BBGGRR).
inline constexpr ColorRef kSelectionText = Rgb(255, 255, 255);
inline constexpr ColorRef kSelectionBack = Rgb(51, 102, 204);
inline constexpr ColorRef kNotedBack = Rgb(255, 244, 204);
inline constexpr ColorRef kNoteMarkColour = Rgb(230, 140, 0);
// The note mark: a square of this many screen pixels in the gutter beside the first line.
inline constexpr std::int32_t kNoteMarkSize = 7;

}  // namespace tavrel
