// IndexView: the index data (content/index_data.h) laid out into lines for the Choose Section
// dialog's list, drawn right-aligned with a 9x9 icon beside each entry, scrolled by whole visible
// lines, and the group and click operations on its lines.
//
// The view owns the index data it was given, its line table and its fonts; it draws on a surface
// it borrows (the dialog's). The index data is never written: a line's visible (bit 7) and
// expanded (bit 6) state lives in the line's own copy of the entry's kind. Titles are stored in
// visual order, so a wrapped title's first line holds its last stored bytes.
//
// Indent of a line = left + width - line x - line width: the same for every line of an entry,
// the entry's indentation in pixels. Groups and reveals compare lines by it.
#pragma once

#include <cstdint>

#include "platform/surface.h"
#include "settings/app_state.h"
#include "view/text_view.h"

namespace tavrel {

struct ColourScheme;  // view/colours.h

// One line of one entry's title. The table ends with an all-zero entry (kind 0).
struct IndexLine {
    std::uint16_t offset;  // in text, of the line's first stored byte
    std::uint16_t length;
    std::uint16_t x;       // left x of the line text
    std::uint16_t width;   // measured width of the line text
    std::uint16_t height;  // tmHeight of the entry's font
    std::uint16_t id;      // the entry's id, shared by all its lines
    std::uint8_t kind;     // the entry's kind and kIndexLineLive; bits 7 and 6 change per line
};

// Set in every laid-out line's kind, so that only the end entry's kind is 0.
inline constexpr std::uint8_t kIndexLineLive = 0x20;

struct IndexView {
    IndexLine* lines;         // lineCapacity + 1 entries
    SurfaceHandle dc;         // not owned
    std::uint8_t* text;       // owned index data
    std::int32_t linesShown;  // lines drawn by the last paint
    FontSpec font;
    FontNode* fontCache;
    std::int32_t left, top, width, height;
    std::uint16_t topLine;       // visible lines scrolled past
    std::uint16_t visibleCount;  // lines with bit 7 set
    std::uint16_t lineCount;
    std::uint16_t lineCapacity;
    std::uint16_t maxTopLine;
    // 1 + the table index of the first line of the entry with the keyboard focus (drawn with a
    // ring by every paint); 0: none.
    std::int32_t focusEntry;
    const ColourScheme* colours;  // the list's colours (view/colours.h); null: light
};

inline constexpr std::int32_t kIndentPerLevel = 13;
inline constexpr std::int32_t kIconSize = 9;
inline constexpr std::uint16_t kIndexFontSetColour = 0x100;
// HitTestIndex below the last line.
inline constexpr std::int32_t kHitBelow = INT32_MIN;

enum : int {
    kIndexNoData = 2,
    kIndexRejected = 0xFFFC,
    kIndexNoMemory = 0xFFFE,
};

// ---- the list ----------------------------------------------------------------------------------

// Null without a surface or memory. `rect` may be null (left, top, width, height stay 0).
IndexView* CreateIndexView(SurfaceHandle dc, const Rect* rect, const FontSpec& font,
                           std::uint16_t capacity);
// 0, kIndexNoData, kIndexRejected, kIndexNoMemory, or -1 without a view. Takes `data` over on
// success; with `replace` the old text is released first.
int LayoutIndex(IndexView* view, std::uint8_t* data, bool replace);
int ResizeIndexView(IndexView* view, std::int32_t width, std::int32_t height);
// 0, or -1 without a view, text or table.
int PaintIndex(IndexView* view, bool erase);
// 1 when nothing moved (mode 1) or nothing is painted (mode 0), else PaintIndex's result.
int ScrollIndex(IndexView* view, std::int32_t delta, int mode, bool clamp);
// maxTopLine, or -1 (left unchanged) when nothing is laid out or visible.
int ComputeMaxTopLine(IndexView* view);
// Selects the font of `key` (kind bits 0-4) and returns the previous one; with 0x100 in key the
// text colour is set too: blue for bold large titles, else black.
FontHandle SelectIndexFont(IndexView* view, std::uint16_t key);
void DestroyIndexView(IndexView* view, bool freeSelf);

// ---- groups and clicks -------------------------------------------------------------------------

struct ExpansionPair {
    std::uint16_t id;        // 0 ends the list
    std::uint16_t expanded;  // 0 or 0x40
};

// > 0 the article chosen; 0 nothing; < 0 a group toggled (-group number) or kHitBelow.
std::int32_t HitTestIndex(IndexView* view, std::int32_t x, std::int32_t y);
std::int32_t ToggleGroup(IndexView* view, IndexLine* heading);
void RevealArticle(IndexView* view, std::uint16_t number);
// The visible entries' {id, expanded} pairs, ended by id 0; null when none. Freed with RtFree.
ExpansionPair* SaveExpansion(const IndexView* view);
int RestoreExpansion(IndexView* view, const ExpansionPair* list);

}  // namespace tavrel
