// The index list: layout, fonts, painting, icons and scrolling, then the group and click
// operations on the laid-out lines.
//
// Sections: helpers | fonts | layout | painting | scrolling | groups and clicks | expansion
#include "chooser/index_view.h"

#include <algorithm>
#include <cstring>

#include "content/article_format.h"
#include "content/index_data.h"
#include "platform/fonts.h"
#include "platform/memory.h"
#include "settings/checked_alloc.h"
#include "view/colours.h"
#include "view/layout.h"
#include "view/render.h"

namespace tavrel {
namespace {

// ---- helpers -----------------------------------------------------------------------------------

bool Visible(const IndexLine& line) {
    return (line.kind & kIndexVisible) != 0;
}

// Undoes the right alignment of LayoutIndex, where x = left + width - w - indent. With left 0,
// width 200, a text 60 wide and an indent of 26, x is 114, and 200 - 114 - 60 gives 26 back.
std::int32_t IndentOf(const IndexView* view, const IndexLine& line) {
    return view->left + view->width - line.x - line.width;
}

// The first line after the `topLine` visible lines scrolled past (the end entry when there are
// not that many).
IndexLine* FirstShown(IndexView* view) {
    // The walk stops just past the last visible line it counted, so the result can itself be a
    // hidden line. PaintIndex and HitTestIndex therefore still test visibility from here on.
    IndexLine* p = view->lines;
    for (std::uint16_t passed = 0; passed < view->topLine && p->kind != 0; ++p)
        if (Visible(*p)) ++passed;
    return p;
}

// Makes room for line `i`; false (entry i cleared) when memory runs out.
bool GrowIndexTable(IndexView* view, std::uint16_t i) {
    // The table has lineCapacity + 1 entries, so index lineCapacity is a real slot, kept for the
    // end entry. That is why the failure paths below can still clear entry i.
    if (i < view->lineCapacity) return true;
    // Room for 128 more lines plus the end entry: capacity 128 asks for 257 entries and becomes
    // 256. The new capacity, count - 1, must fit the 16-bit lineCapacity.
    const std::size_t count = std::size_t(view->lineCapacity) + 129;
    if (count - 1 > 0xFFFF) {
        view->lines[i] = IndexLine{};
        return false;
    }
    auto* grown = static_cast<IndexLine*>(CheckedAlloc(count * sizeof(IndexLine)));
    if (grown == nullptr) {
        view->lines[i] = IndexLine{};
        return false;
    }
    // Only the lines are copied; the end entry is written when the layout finishes. The old table
    // goes after the copy, so pointers and references into it are dead once this returns true.
    std::memcpy(grown, view->lines, std::size_t(view->lineCapacity) * sizeof(IndexLine));
    RtFree(view->lines);
    view->lines = grown;
    view->lineCapacity = static_cast<std::uint16_t>(view->lineCapacity + 128);
    return true;
}

}  // namespace

// ---- fonts -------------------------------------------------------------------------------------

FontHandle SelectIndexFont(IndexView* view, std::uint16_t key) {
    if (view == nullptr) return nullptr;
    // Only the low five bits pick a font, so a line's visible, expanded and live bits do not
    // create extra cache entries.
    const std::uint16_t fontKey = key & 0x1F;
    FontNode* node = view->fontCache;
    while (node != nullptr && node->key != fontKey) node = node->next;
    if (node == nullptr) {
        // Large is tested before small and wins if both bits are set. From a size of 16, large
        // gives 16 * 5 / 4 = 20 and small 16 * 6 / 8 = 12; a size of 0 gets the fixed 20 or 14.
        const std::int32_t size = view->font.FontSize;
        std::int32_t height = size;
        if (fontKey & 0x04)
            height = size != 0 ? size * 5 / 4 : 20;
        else if (fontKey & 0x02)
            height = size != 0 ? size * 6 / 8 : 14;
        const std::int32_t weight = (fontKey & 0x08) ? kFontWeightBold : kFontWeightNormal;
        FontHandle font = CreateFont(view->font.FontName, height, weight);
        auto* made = static_cast<FontNode*>(CheckedAlloc(sizeof(FontNode)));
        // A font that cannot be put in the cache would have no owner to delete it later, so it is
        // deleted at once and nothing is selected.
        if (made == nullptr) {
            DeleteFont(font);
            return nullptr;
        }
        *made = FontNode{view->fontCache, font, fontKey};
        view->fontCache = made;
        node = made;
    }
    // Tests the full key, not fontKey, because the colour request is bit 8. Both bold and large
    // must be set for the large-title colour.
    if (key & kIndexFontSetColour)
        SetTextColor(view->dc, (key & 0x0C) == 0x0C ? SchemeOr(view->colours).large
                                                    : SchemeOr(view->colours).text);
    return SelectFont(view->dc, node->font);
}

// ---- layout ------------------------------------------------------------------------------------

IndexView* CreateIndexView(SurfaceHandle dc, const Rect* rect, const FontSpec& font,
                           std::uint16_t capacity) {
    if (dc == nullptr) return nullptr;
    auto* view = static_cast<IndexView*>(CheckedAlloc(sizeof(IndexView)));
    if (view == nullptr) return nullptr;
    *view = IndexView{};
    view->dc = dc;
    view->font = font;
    if (rect != nullptr) {
        view->left = rect->left;
        view->top = rect->top;
        view->width = rect->right - rect->left;
        view->height = rect->bottom - rect->top;
    }
    if (capacity != 0) {
        // One entry more than the capacity, for the end mark. If this allocation fails, the view
        // is still returned with capacity 0, and LayoutIndex makes a table itself.
        view->lines =
            static_cast<IndexLine*>(CheckedAlloc((std::size_t(capacity) + 1) * sizeof(IndexLine)));
        if (view->lines != nullptr) {
            view->lines[0] = IndexLine{};
            view->lineCapacity = capacity;
        }
    }
    return view;
}

// Wraps each title into lines in reading order, then records where each line's bytes lie in the
// stored, reversed title. The text itself is not copied into the view: lines hold offsets into
// data, so data must live as long as the table.
int LayoutIndex(IndexView* view, std::uint8_t* data, bool replace) {
    if (view == nullptr) return -1;
    view->visibleCount = 0;
    view->maxTopLine = 0;
    if (data == nullptr) {
        if (replace) {
            RtFree(view->text);
            view->text = nullptr;
        }
        return kIndexNoData;
    }
    std::size_t pos = 0;
    IndexEntry entry{};
    // Only the first entry is checked. On this return the view has not taken the data, so it still
    // belongs to the caller.
    if (!NextIndexEntry(data, pos, entry) || entry.titleLength == 0) return kIndexRejected;
    // When the view's own text is laid out again, releasing it here would free the data about to
    // be read.
    if (replace && view->text != data) {
        RtFree(view->text);
        view->text = nullptr;
    }
    // Covers a view whose first table could not be had and one emptied by DestroyIndexView. The
    // size is 128 lines and the end entry.
    if (view->lines == nullptr || view->lineCapacity == 0) {
        RtFree(view->lines);
        view->lineCapacity = 0;
        view->lines = static_cast<IndexLine*>(CheckedAlloc(129 * sizeof(IndexLine)));
        if (view->lines == nullptr) return kIndexNoMemory;
        view->lineCapacity = 128;
    }

    const std::int32_t base = g_app.font.FontAsciiBase;  // the titles are Hebrew
    SurfaceHandle dc = view->dc;
    // Key 1 matches the starting currentKey below, so an entry with the same font bits needs no
    // new selection. The returned font is put back by finish.
    FontHandle previous = SelectIndexFont(view, 1);
    TextMetrics tm{};
    GetTextMetrics(dc, &tm);
    std::int32_t lineHeight = tm.tmHeight;
    std::uint16_t currentKey = 1;
    std::uint16_t i = 0;
    int result = 0;

    // The lines made so far stay usable when memory runs out: the view takes the data and ends
    // its table there, so the list shows what was laid out.
    auto finish = [&]() {
        // Entry i exists even when the table is full or could not grow, thanks to the extra slot.
        // This end mark is what stops the loops that run until kind is 0.
        view->lines[i] = IndexLine{};
        view->lineCount = i;
        view->text = data;
        ComputeMaxTopLine(view);
        SelectFont(dc, previous);
        return result;
    };

    // Starts again from the first entry, since the check above has moved pos past it.
    pos = 0;
    while (NextIndexEntry(data, pos, entry)) {
        std::int32_t indent = entry.level * kIndentPerLevel;
        // An indent as wide as the list would leave no room for text, so such an entry is laid out
        // without one.
        if (indent >= view->width) indent = 0;
        // The line height belongs to the font, so it is read again only when the font bits change.
        if ((entry.kind & 0x1F) != (currentKey & 0x1F)) {
            SelectIndexFont(view, entry.kind);
            GetTextMetrics(dc, &tm);
            lineHeight = tm.tmHeight;
        }
        currentKey = entry.kind;

        const std::size_t length = entry.titleLength;
        auto* copy = static_cast<std::uint8_t*>(CheckedAlloc(length + 1));
        if (copy == nullptr) {
            result = kIndexNoMemory;
            return finish();
        }
        // Turns the stored visual order into reading order, so that wrapping fills the first line
        // with the beginning of the title.
        for (std::size_t k = 0; k < length; ++k) copy[k] = entry.title[length - 1 - k];
        copy[length] = 0;
        const std::size_t titleOffset = std::size_t(entry.title - data);

        std::size_t p = 0;
        std::int32_t remaining = std::int32_t(length);
        while (copy[p] != 0) {
            // Drops the space at which the previous line was broken. Trailing spaces make no line
            // of their own, and a title of spaces alone makes none.
            if (copy[p] == ' ') {
                while (copy[p] == ' ') ++p, --remaining;
                if (copy[p] == 0) break;
            }
            if (!GrowIndexTable(view, i)) {
                RtFree(copy);
                result = kIndexNoMemory;
                return finish();
            }
            const std::int32_t room = view->width - indent;
            std::int32_t w = room;
            std::int32_t n = remaining;
            // w and n go in as the room and the bytes left, and come back as the measured width
            // and the number of bytes that fit.
            MeasureFit(dc, copy + p, base, w, n);
            if (n <= 0) {
                // Not even one letter fits: one letter per line, so that the layout goes on.
                n = 1;
                // A very wide limit lets the single letter be measured although it is wider than
                // the room. The separate count keeps n at 1 whatever the call stores there.
                w = 0x7FFF;
                std::int32_t one = 1;
                MeasureFit(dc, copy + p, base, w, one);
            } else if (copy[p + std::size_t(n)] != 0 && copy[p + std::size_t(n)] != ' ') {
                // The cut fell inside a word, so it moves back to the last space. The text at p is
                // not a space, so m reaching 0 means the word alone is too long, and it is split
                // where it stopped fitting.
                std::int32_t m = n - 1;
                while (m >= 1 && copy[p + std::size_t(m)] != ' ') --m;
                if (m >= 1) {
                    n = m;
                    // The first call replaced w by a measured width, so it must be set to the room
                    // again before the shorter run is measured.
                    w = room;
                    MeasureFit(dc, copy + p, base, w, n);
                }
            }
            // Taken only after GrowIndexTable, which may have moved the table.
            IndexLine& line = view->lines[i];
            // Maps reading order back to stored order. For a title of 10 bytes broken after 6, the
            // first line starts at stored byte 10 - 6 = 4; the next, after one space, has p = 7
            // and n = 3 and starts at byte 0.
            line.offset = static_cast<std::uint16_t>(titleOffset + length - (p + std::size_t(n)));
            line.length = static_cast<std::uint16_t>(n);
            line.width = static_cast<std::uint16_t>(w);
            line.height = static_cast<std::uint16_t>(lineHeight);
            line.id = entry.id;
            // Bit 5 (unused by the data) keeps a line's kind from ever reading 0, the end mark,
            // when its visible and expanded bits are both cleared later (kind 0x80 hidden, 0x40
            // collapsed).
            line.kind = entry.kind | kIndexLineLive;
            // The right edge of the text stays at left + width - indent whatever its width, which
            // is what IndentOf relies on.
            line.x = static_cast<std::uint16_t>(view->left + view->width - w - indent);
            if (Visible(line)) ++view->visibleCount;
            p += std::size_t(n);
            remaining -= n;
            ++i;
        }
        RtFree(copy);
    }
    return finish();
}

// A new width changes the wrapping, so the whole table is built again from the same text.
// Visibility and expansion come from the data anew; changes made by clicks are lost unless saved
// and restored around this call.
int ResizeIndexView(IndexView* view, std::int32_t width, std::int32_t height) {
    if (view == nullptr) return -1;
    view->width = width;
    view->height = height;
    return LayoutIndex(view, view->text, false);
}

int ComputeMaxTopLine(IndexView* view) {
    if (view == nullptr || view->lines == nullptr || view->visibleCount == 0 ||
        view->lineCount == 0)
        return -1;
    std::int32_t room = view->height;
    std::int32_t fit = 0;
    // Counts from the end how many visible lines fill the height; scrolling past the rest puts the
    // last line at the bottom. With 30 visible lines of 16 in a height of 200, 12 fit and
    // maxTopLine is 18.
    for (std::int32_t k = view->lineCount - 1; k >= 0; --k) {
        const IndexLine& line = view->lines[k];
        if (room < line.height) break;
        if (Visible(line)) {
            room -= line.height;
            ++fit;
        }
    }
    view->maxTopLine = static_cast<std::uint16_t>(view->visibleCount - fit);
    return view->maxTopLine;
}

// ---- painting ----------------------------------------------------------------------------------

namespace {
// The icon stands to the right of the title, where the right-aligned text begins. Images are 0 for
// a collapsed group, 1 for an expanded one and 2 for an article.
void DrawEntryIcon(IndexView* view, const IndexLine* line, std::int32_t y) {
    if (view == nullptr || line == nullptr) return;
    int image = 2;
    if (line->id & kIndexGroup) image = (line->kind & kIndexExpanded) ? 1 : 0;
    BitmapHandle bitmap = g_app.chooserImages[image];
    if (bitmap == nullptr) return;
    const std::int32_t x = line->x + line->width + 4;
    // Centres the icon on the line: a height of 16 gives (16 - 9) / 2 = 3. A line lower than the
    // icon gets it at its top edge.
    const std::int32_t d = (std::int32_t(line->height) - kIconSize) / 2;
    // In the text colour on the page (black on white), whatever colour the title is drawn in.
    const ColourScheme& colours = SchemeOr(view->colours);
    const ColorRef text = SetTextColor(view->dc, colours.text);
    const ColorRef back = SetBkColor(view->dc, colours.page);
    DrawBitmap(view->dc, bitmap, x, d > 0 ? y + d : y, kIconSize, kIconSize);
    // The title is drawn after its icon, so its own colours must be back by then.
    SetTextColor(view->dc, text);
    SetBkColor(view->dc, back);
}
}  // namespace

int PaintIndex(IndexView* view, bool erase) {
    if (view == nullptr || view->text == nullptr || view->lines == nullptr) return -1;
    view->linesShown = 0;
    std::int32_t room = view->height;
    std::int32_t y = view->top;
    // Collapsing a group can leave topLine beyond the lines that remain visible.
    if (view->topLine > view->visibleCount) view->topLine = view->maxTopLine;
    IndexLine* p = FirstShown(view);

    SurfaceHandle dc = view->dc;
    const ColourScheme& colours = SchemeOr(view->colours);
    const ColorRef colour = GetTextColor(dc);
    const ColorRef back = SetBkColor(dc, colours.page);  // the ground of the titles' cells
    const std::int32_t base = g_app.font.FontAsciiBase;  // the titles are Hebrew
    FontHandle previous = SelectIndexFont(view, p->kind + kIndexFontSetColour);
    std::uint8_t currentKind = p->kind;
    if (erase)
        FillWithColour(
            dc, Rect{view->left, view->top, view->left + view->width, view->top + view->height},
            colours.page);

    // An icon is drawn at the first drawn line of each entry, so a wrapped entry gets one, even
    // when its first lines are scrolled off.
    std::uint16_t lastId = 0;
    // The focused entry covers the lines from focused up to focusEnd, which share its id. Without
    // a focus both are null and no line falls in the range.
    const IndexLine* focused = view->focusEntry > 0 ? view->lines + view->focusEntry - 1 : nullptr;
    const IndexLine* focusEnd = focused;
    while (focusEnd != nullptr && focusEnd->kind != 0 && focusEnd->id == focused->id) ++focusEnd;
    Rect ring{};
    bool ringed = false;
    // Stops at the first line taller than the room left, so no line is drawn cut off at the
    // bottom. HitTestIndex uses the same limit.
    for (; p->kind != 0 && room >= p->height; ++p) {
        if (!Visible(*p)) continue;
        if (p >= focused && p < focusEnd) {
            // Spans the text, the gap of 4, the icon and 2 pixels on either side. Wrapped lines
            // widen the ring to the widest of those drawn.
            const Rect line{p->x - 2, y, p->x + p->width + 4 + kIconSize + 2, y + p->height};
            if (!ringed) ring = line;
            ring.left = std::min(ring.left, line.left);
            ring.right = std::max(ring.right, line.right);
            ring.bottom = line.bottom;
            ringed = true;
        }
        if ((p->kind & 0x1F) != (currentKind & 0x1F))
            SelectIndexFont(view, p->kind + kIndexFontSetColour);
        currentKind = p->kind;
        if (p->id != lastId) {
            DrawEntryIcon(view, p, y);
            lastId = p->id;
        }
        DrawRun(dc, view->text + p->offset, p->length, base, (g_app.Flags & kFlagReverse) != 0,
                p->x, y, p->width, p->height);
        y += p->height;
        room -= p->height;
        ++view->linesShown;
    }
    if (ringed) {  // the keyboard focus: a frame around the entry's title and icon
        // Drawn after the titles so that their cells do not cover it, and with a hollow brush so
        // that the frame does not fill over them.
        BrushHandle oldBrush = SelectBrush(dc, GetStockBrush(StockBrush::Hollow));
        DrawFrame(dc, ring, colours.large, 1);
        SelectBrush(dc, oldBrush);
    }
    // The surface is borrowed, so its font and colours are left as they were found.
    SelectFont(dc, previous);
    SetTextColor(dc, colour);
    SetBkColor(dc, back);
    return 0;
}

// ---- scrolling ---------------------------------------------------------------------------------

int ScrollIndex(IndexView* view, std::int32_t delta, int mode, bool clamp) {
    if (view == nullptr) return -1;
    // With topLine 5, delta 20, maxTopLine 18 and 30 visible lines, n is 25: clamp brings it to
    // 18, while without clamp 25 stands and the list ends in blank space.
    std::int32_t n = std::int32_t(view->topLine) + delta;
    if (n < 0)
        n = 0;
    else if (clamp || n > view->visibleCount)
        n = n < view->maxTopLine ? n : view->maxTopLine;
    // Mode 1 skips the repaint when the position is unchanged; other modes but 0 paint anyway.
    if (mode == 1 && n == view->topLine) return 1;
    view->topLine = static_cast<std::uint16_t>(n);
    if (mode != 0) return PaintIndex(view, true);
    return 1;
}

void DestroyIndexView(IndexView* view, bool freeSelf) {
    if (view == nullptr) return;
    RtFree(view->text);
    view->text = nullptr;
    RtFree(view->lines);
    view->lines = nullptr;
    for (FontNode* node = view->fontCache; node != nullptr;) {
        // Read before the node that holds it is released.
        FontNode* next = node->next;
        DeleteFont(node->font);
        RtFree(node);
        node = next;
    }
    view->fontCache = nullptr;
    // Without freeSelf the struct remains, with its pointers cleared, and can be laid out again.
    if (freeSelf) RtFree(view);
}

// ---- groups and clicks -------------------------------------------------------------------------

std::int32_t HitTestIndex(IndexView* view, std::int32_t x, std::int32_t y) {
    if (view == nullptr || view->text == nullptr || view->lines == nullptr) return 0;
    if (x < view->left || x > view->left + view->width || y < view->top ||
        y > view->top + view->height)
        return 0;
    IndexLine* p = FirstShown(view);
    if (p->kind == 0) return kHitBelow;
    std::int32_t bottom = view->top;
    std::int32_t room = view->height;
    // Adds up line heights from the top as PaintIndex does, so a point meets the line drawn there.
    // A point exactly on the border between two lines counts for the upper one.
    for (; p->kind != 0; ++p) {
        if (room < p->height) return kHitBelow;
        if (!Visible(*p)) continue;
        bottom += p->height;
        room -= p->height;
        if (y > bottom) continue;
        // The 13 is the gap of 4 plus the icon's 9, so the icon takes clicks like the title.
        if (x >= p->x && x <= p->x + p->width + 13) {
            if (p->id & kIndexArticle) return p->id & kIndexNumberMask;
            return ToggleGroup(view, p);
        }
        // Beyond the title on the left nothing happens. To the right of the icon a group heading
        // still toggles, but an article is not chosen.
        if (x < p->x) return 0;
        return (p->id & kIndexGroup) ? ToggleGroup(view, p) : 0;
    }
    return kHitBelow;
}

std::int32_t ToggleGroup(IndexView* view, IndexLine* heading) {
    if (view == nullptr || view->lines == nullptr || heading == nullptr) return 0;
    // A click may land on any line of a wrapped heading, so its first line and the line after its
    // last are found first. All of them flip together because the icon reads the bit of whichever
    // line it is drawn beside.
    IndexLine* first = heading;
    while (first > view->lines && (first - 1)->id == heading->id) --first;
    IndexLine* f = heading;
    while (f->kind != 0 && f->id == heading->id) ++f;
    const bool wasExpanded = (heading->kind & kIndexExpanded) != 0;
    for (IndexLine* h = first; h < f; ++h) h->kind ^= kIndexExpanded;

    const std::uint16_t before = view->visibleCount;
    if (f->kind != 0) {
        // The first line after the heading sets the indent of the direct members. With members at
        // 13 and deeper ones at 26, collapsing hides both, while expanding shows only those at 13.
        // The run ends at the first line indented less than 13.
        const std::int32_t e = IndentOf(view, *f);
        for (IndexLine* p = f; p->kind != 0 && IndentOf(view, *p) >= e; ++p) {
            if (wasExpanded && Visible(*p)) {
                p->kind &= static_cast<std::uint8_t>(~kIndexVisible);
                --view->visibleCount;
            } else if (!wasExpanded && !Visible(*p) && IndentOf(view, *p) == e) {
                p->kind |= kIndexVisible;
                ++view->visibleCount;
            }
        }
    }
    if (view->visibleCount != before) ComputeMaxTopLine(view);
    PaintIndex(view, true);
    // Negative, so that HitTestIndex's caller can tell a toggled group from a chosen article.
    return -std::int32_t(heading->id & kIndexNumberMask);
}

namespace {
void RevealEntry(IndexView* view, IndexLine* line, int step) {
    if (view == nullptr || view->lines == nullptr || line == nullptr) return;
    const std::uint16_t id = line->id;
    // A signed index lets a backward walk step below 0 and end there. The walk also ends where the
    // id changes, so it covers one entry.
    for (std::ptrdiff_t k = line - view->lines; k >= 0 && k < view->lineCount; k += step) {
        IndexLine& p = view->lines[k];
        if (p.kind == 0 || p.id != id) break;
        if (Visible(p)) continue;
        p.kind |= kIndexVisible;
        ++view->visibleCount;
        // Applies only to headings that were hidden until now; those already visible keep their
        // expanded bit.
        if (p.id & kIndexGroup) p.kind &= static_cast<std::uint8_t>(~kIndexExpanded);
    }
}
}  // namespace

// Shows the article, the entry after it and the headings above it. It updates visibleCount but
// neither maxTopLine nor the screen.
void RevealArticle(IndexView* view, std::uint16_t number) {
    if (view == nullptr || view->text == nullptr || view->lines == nullptr || number == 0 ||
        view->lineCount == 0)
        return;
    // Groups and articles can carry the same number, so group lines are passed over.
    IndexLine* a = view->lines;
    while (a->kind != 0 && ((a->id & kIndexNumberMask) != number || (a->id & kIndexGroup))) ++a;
    if (a->kind == 0 || Visible(*a)) return;
    RevealEntry(view, a, +1);
    IndexLine* next = a;
    while (next->kind != 0 && next->id == a->id) ++next;
    RevealEntry(view, next, +1);
    // Going back from the article, each line indented less than the smallest so far belongs to the
    // next enclosing heading. From an article at 26 this finds the heading at 13, then the one at
    // 0. The walk meets a heading's last line first, hence the step of -1.
    std::int32_t threshold = IndentOf(view, *a);
    for (IndexLine* p = a;; --p) {
        if (IndentOf(view, *p) < threshold) {
            threshold = IndentOf(view, *p);
            RevealEntry(view, p, -1);
        }
        if (p == view->lines) break;
    }
}

// ---- expansion ---------------------------------------------------------------------------------

ExpansionPair* SaveExpansion(const IndexView* view) {
    if (view == nullptr || view->text == nullptr || view->lines == nullptr) return nullptr;
    // Counts the entries with a visible line, so that the array fits them and the ending pair. The
    // filling loop below must use the same test.
    std::size_t count = 0;
    std::uint16_t lastId = 0;
    for (const IndexLine* p = view->lines; p->kind != 0; ++p)
        if (Visible(*p) && p->id != lastId) ++count, lastId = p->id;
    if (count == 0) return nullptr;
    auto* pairs = static_cast<ExpansionPair*>(CheckedAlloc((count + 1) * sizeof(ExpansionPair)));
    if (pairs == nullptr) return nullptr;
    std::size_t k = 0;
    lastId = 0;
    for (const IndexLine* p = view->lines; p->kind != 0; ++p) {
        if (!Visible(*p) || p->id == lastId) continue;
        pairs[k++] = ExpansionPair{p->id, static_cast<std::uint16_t>(p->kind & kIndexExpanded)};
        lastId = p->id;
    }
    pairs[k] = ExpansionPair{0, 0};
    return pairs;
}

int RestoreExpansion(IndexView* view, const ExpansionPair* list) {
    if (view == nullptr || view->text == nullptr || view->lines == nullptr || list == nullptr)
        return -1;
    // The cursor only moves forward, so the pairs must be in table order, as SaveExpansion writes
    // them.
    IndexLine* cursor = view->lines;
    for (const ExpansionPair* pair = list; pair->id != 0; ++pair) {
        while (cursor->kind != 0 && cursor->id != pair->id) ++cursor;
        // An id that is not found leaves the cursor at the end entry, so the remaining pairs are
        // passed over as well.
        if (cursor->kind == 0) continue;
        const std::uint8_t bits = static_cast<std::uint8_t>(kIndexVisible | pair->expanded);
        for (;;) {
            // Bits are only added: a pair with expanded 0 does not collapse a heading, and entries
            // absent from the list stay as they are. The visible count is raised before the bit is
            // set, while the old state can still be read.
            if ((cursor->kind & bits) != bits) {
                if (!Visible(*cursor)) ++view->visibleCount;
                cursor->kind |= bits;
            }
            // Stays on the entry's last line rather than passing it, so the cursor does not run
            // beyond the end entry.
            if ((cursor + 1)->kind == 0 || (cursor + 1)->id != pair->id) break;
            ++cursor;
        }
    }
    ComputeMaxTopLine(view);
    return 0;
}

}  // namespace tavrel
