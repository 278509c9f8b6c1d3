// Selection and marked passages of the main view; see selection.h.
//
// Sections: items and lines - hit testing - the selection - passages as text - drawing.
#include "view/selection.h"

#include <algorithm>
#include <cstdlib>

#include "content/article_format.h"
#include "content/reading_order.h"
#include "settings/app_state.h"
#include "view/link_focus.h"
#include "view/render.h"

namespace tavrel {
namespace {

constexpr std::int32_t kUnicodeBase = 0x5D0;

Selection g_selection;
bool g_selected = false;
std::vector<PassageMark> g_marks;
PassageSource g_source = nullptr;
std::uint16_t g_marksArticle = 0;  // the article g_marks belong to; 0: ask again

// ---- items and lines ---------------------------------------------------------------------------

// The item a text line belongs to: where its text starts and how long it is.
struct ItemSpan {
    std::uint16_t start = 0;
    std::uint16_t length = 0;
    bool hebrew = false;
};

bool ItemOfLine(const std::uint8_t* text, const LineRecord& line, ItemSpan* span) {
    std::size_t pos = 0;
    ArticleItem item;
    while (NextItem(text, pos, item)) {
        const auto start = static_cast<std::size_t>(item.text - text);
        if (line.offset >= start && line.offset <= start + item.length) {
            span->start = static_cast<std::uint16_t>(start);
            span->length = static_cast<std::uint16_t>(item.length);
            span->hebrew = (item.attr & kAttrHebrew) != 0;
            return true;
        }
    }
    return false;
}

bool IsTextLine(const LineRecord& line) {
    return !IsSpecialItem(line.attr) && line.length > 0;
}

// A text line's characters as drawn, in its font, for measuring prefixes. Selects the line's
// font for its life and the previous one back after.
class MeasuredLine {
  public:
    MeasuredLine(TextView* view, const LineRecord& line) : dc_(view->dc) {
        old_ = SelectViewFont(view, static_cast<std::uint16_t>(line.attr & 0x1F));
        hebrew_ = (line.attr & kAttrHebrew) != 0;
        reversed_ = hebrew_ && (g_app.Flags & kFlagReverse) != 0;
        const char16_t* chars =
            ConvertRun(view->text + line.offset, nullptr, &g_convBuffer, line.length,
                       hebrew_ ? g_app.font.FontAsciiBase : kNoMapping, reversed_);
        if (chars != nullptr) chars_.assign(chars, chars + line.length);
    }
    ~MeasuredLine() { SelectFont(dc_, old_); }
    MeasuredLine(const MeasuredLine&) = delete;
    MeasuredLine& operator=(const MeasuredLine&) = delete;

    // Width of the first n characters drawn from the left.
    std::int32_t Extent(std::int32_t n) const {
        Size s{};
        if (n <= 0 || n > static_cast<std::int32_t>(chars_.size())) return 0;
        return MeasureText(dc_, chars_.data(), n, &s) ? s.cx : 0;
    }
    bool reversed() const { return reversed_; }
    bool hebrew() const { return hebrew_; }

  private:
    SurfaceHandle dc_;
    FontHandle old_;
    std::u16string chars_;
    bool hebrew_ = false, reversed_ = false;
};

// The reading position of the boundary `b` characters from a line's left end.
std::uint16_t PositionOfBoundary(const LineRecord& line, const ItemSpan& item, bool reversed,
                                 std::int32_t b) {
    if (!item.hebrew) return static_cast<std::uint16_t>(line.offset + b);
    // Stored (visual) order: the left end is the line's last character in reading order.
    // Reading index of stored byte s is start + length - 1 - s.
    const std::int32_t end = 2 * item.start + item.length - line.offset;
    return static_cast<std::uint16_t>(reversed ? end - line.length + b : end - b);
}

}  // namespace

StoredSpan StoredBytesOf(ReadingRange range, std::uint16_t itemStart, std::uint16_t itemLength,
                         bool hebrew) {
    const std::int32_t a = std::max<std::int32_t>(range.start, itemStart);
    const std::int32_t b = std::min<std::int32_t>(range.end, itemStart + itemLength);
    if (a >= b) return {0, 0};
    if (!hebrew) return {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)};
    const std::int32_t mirror = 2 * itemStart + itemLength;
    return {static_cast<std::uint16_t>(mirror - b), static_cast<std::uint16_t>(mirror - a)};
}

std::vector<StoredSpan> PassageSpans(const std::uint8_t* text, ReadingRange range) {
    std::vector<StoredSpan> out;
    if (text == nullptr || range.empty()) return out;
    std::size_t pos = 0;
    ArticleItem item;
    while (NextItem(text, pos, item)) {
        if (IsSpecialItem(item.attr)) continue;
        const auto start = static_cast<std::uint16_t>(item.text - text);
        if (start >= range.end) break;
        const StoredSpan span = StoredBytesOf(range, start, static_cast<std::uint16_t>(item.length),
                                              (item.attr & kAttrHebrew) != 0);
        if (span.first != span.last) out.push_back(span);
    }
    return out;
}

// ---- hit testing -------------------------------------------------------------------------------

int ReadingPositionAt(const TextView* view, std::int32_t x, std::int32_t y) {
    if (view == nullptr || view->text == nullptr) return -1;
    const ShownLine* best = nullptr;
    std::int32_t bestDistance = 0;
    const std::vector<ShownLine> shown = ShownLines(view, view->topRow);
    for (const ShownLine& s : shown) {
        if (!IsTextLine(*s.line)) continue;
        const std::int32_t top = s.y, bottom = s.y + s.line->height;
        const std::int32_t distance = y < top ? top - y : (y >= bottom ? y - bottom + 1 : 0);
        if (best == nullptr || distance < bestDistance) {
            best = &s;
            bestDistance = distance;
        }
        if (distance == 0) break;
    }
    if (best == nullptr) return -1;
    const LineRecord& line = *best->line;
    ItemSpan item;
    if (!ItemOfLine(view->text, line, &item)) return -1;
    MeasuredLine measured(const_cast<TextView*>(view), line);
    // The boundary nearest to x: half a character decides.
    std::int32_t b = 0;
    std::int32_t previous = 0;
    for (std::int32_t i = 1; i <= line.length; ++i) {
        const std::int32_t extent = measured.Extent(i);
        if (x < line.x + (previous + extent) / 2) break;
        b = i;
        previous = extent;
    }
    return PositionOfBoundary(line, item, measured.reversed(), b);
}

// ---- the selection -----------------------------------------------------------------------------

ReadingRange SelectedRange() {
    if (!g_selected) return {};
    return {std::min(g_selection.anchor, g_selection.focus),
            std::max(g_selection.anchor, g_selection.focus)};
}

bool HasSelection() {
    return !SelectedRange().empty();
}

void SetSelection(std::uint16_t anchor, std::uint16_t focus) {
    g_selection = {anchor, focus};
    g_selected = true;
}

void ExtendSelection(std::uint16_t focus) {
    if (!g_selected) g_selection.anchor = focus;
    g_selection.focus = focus;
    g_selected = true;
}

bool ClearSelection() {
    const bool had = HasSelection();
    g_selection = {};
    g_selected = false;
    return had;
}

// ---- passages as text --------------------------------------------------------------------------

std::vector<std::uint8_t> PassageArticle(const std::uint8_t* text, ReadingRange range) {
    std::vector<std::uint8_t> out;
    if (text == nullptr || range.empty()) return out;
    std::size_t pos = 0;
    std::size_t lastAttr = 0;
    bool any = false;
    ArticleItem item;
    while (NextItem(text, pos, item)) {
        const auto start = static_cast<std::uint16_t>(item.text - text);
        const auto length = static_cast<std::uint16_t>(item.length);
        std::uint8_t param = item.param;
        const std::uint8_t* bytes = item.text;
        std::size_t count = item.length;
        if (IsSpecialItem(item.attr)) {
            // A rule or a link comes along only when the passage holds it whole.
            if (!(range.start <= start && start + length < range.end)) continue;
        } else {
            const StoredSpan span =
                StoredBytesOf(range, start, length, (item.attr & kAttrHebrew) != 0);
            if (span.first == span.last) continue;
            if (span.last - span.first != length) param &= 0xC0;  // a part: no indent
            bytes = text + span.first;
            count = span.last - span.first;
        }
        lastAttr = out.size();
        out.push_back(item.attr);
        out.push_back(param);
        out.insert(out.end(), bytes, bytes + count);
        out.push_back(0);
        any = true;
    }
    if (!any) return {};
    out[lastAttr] &= static_cast<std::uint8_t>(~kAttrGap);
    out.insert(out.end(), 4, 0);  // the end mark and the walkers' spare zeros
    return out;
}

std::u16string PassageText(const std::uint8_t* text, ReadingRange range) {
    std::u16string out;
    const std::vector<std::uint8_t> passage = PassageArticle(text, range);
    if (passage.empty()) return out;
    std::size_t pos = 0;
    ArticleItem item;
    bool first = true;
    while (NextItem(passage.data(), pos, item)) {
        if (IsSpecialItem(item.attr)) continue;
        const bool hebrew = (item.attr & kAttrHebrew) != 0;
        const char16_t* chars =
            ConvertRun(item.text, nullptr, &g_convBuffer, static_cast<std::int32_t>(item.length),
                       hebrew ? kUnicodeBase : kNoMapping, false);
        if (chars == nullptr) continue;
        std::u16string line(chars, item.length);
        if (hebrew) ToReadingOrder(line.data(), line.size());
        if (!first) out += u'\n';
        out += line;
        first = false;
    }
    return out;
}

// ---- marks and drawing -------------------------------------------------------------------------

void SetPassageSource(PassageSource source) {
    g_source = source;
    InvalidatePassageMarks();
}

void InvalidatePassageMarks() {
    g_marksArticle = 0;
    g_marks.clear();
}

const std::vector<PassageMark>& PassageMarks() {
    if (g_marksArticle != g_app.Lesson) {
        g_marks = g_source ? g_source(g_app.Lesson) : std::vector<PassageMark>{};
        g_marksArticle = g_app.Lesson;
    }
    return g_marks;
}

namespace {

// Stands for "the line's own colour" in DrawRange.
constexpr ColorRef kNotedInk = 0xFF000000u;

// A shown text line with its item, worked out once per draw or hit test.
struct ShownTextLine {
    ShownLine shown;
    ItemSpan item;
};

std::vector<ShownTextLine> ShownTextLines(const TextView* view) {
    std::vector<ShownTextLine> out;
    for (const ShownLine& s : ShownLines(view, view->topRow)) {
        ItemSpan item;
        if (IsTextLine(*s.line) && ItemOfLine(view->text, *s.line, &item)) out.push_back({s, item});
    }
    return out;
}

// The box of the note mark beside a line: in the gutter right of the text area, halfway down.
Rect MarkBox(const TextView* view, const ShownLine& s) {
    const std::int32_t size = ScreenPixels(view->dc, kNoteMarkSize);
    const std::int32_t left = view->left + view->width + ScreenPixels(view->dc, 2);
    const std::int32_t top = s.y + (s.line->height - size) / 2;
    return Rect{left, top, left + size, top + size};
}

// The stored bytes of `range` on the line, [first, last); empty when it has none.
StoredSpan OnLine(const ShownTextLine& l, ReadingRange range) {
    const StoredSpan span = StoredBytesOf(range, l.item.start, l.item.length, l.item.hebrew);
    const LineRecord& line = *l.shown.line;
    const auto first = std::max<std::uint16_t>(span.first, line.offset);
    const auto last =
        std::min<std::uint16_t>(span.last, static_cast<std::uint16_t>(line.offset + line.length));
    return first < last ? StoredSpan{first, last} : StoredSpan{0, 0};
}

// The index of the first shown text line holding part of `range`, or -1.
int FirstLineOf(const std::vector<ShownTextLine>& lines, ReadingRange range) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines run in reading order: past the range's end nothing further holds it.
        if (lines[i].item.start >= range.end) break;
        const StoredSpan span = OnLine(lines[i], range);
        if (span.first != span.last) return static_cast<int>(i);
    }
    return -1;
}

// Paints the part of `range` on one shown line in the given colours.
void DrawRangeOnLine(TextView* view, const ShownTextLine& l, ReadingRange range, ColorRef text,
                     ColorRef back) {
    // A noted passage keeps the colour its line is drawn in (blue headings, navy small text).
    if (text == kNotedInk) {
        const std::uint8_t key = l.shown.line->attr;
        text = (key & kAttrLarge) && (key & kAttrBold) ? kColourBlue
               : (key & kAttrSmall)                    ? kColourNavy
                                                       : kColourBlack;
    }
    const StoredSpan span = OnLine(l, range);
    if (span.first == span.last) return;
    const LineRecord& line = *l.shown.line;
    const std::int32_t first = span.first, last = span.last;
    MeasuredLine measured(view, line);
    // Drawn from the left: stored order, or back to front when Reverse turns Hebrew runs.
    const std::int32_t before =
        measured.reversed() ? line.offset + line.length - last : first - line.offset;
    const std::int32_t skip = measured.Extent(before);
    const std::int32_t width = measured.Extent(before + last - first) - skip;
    DrawRunColored(view->dc, view->text + first, last - first,
                   measured.hebrew() ? g_app.font.FontAsciiBase : kNoMapping, measured.reversed(),
                   line.x + skip, l.shown.y, width, line.height, text, back);
}

void DrawRange(TextView* view, const std::vector<ShownTextLine>& lines, ReadingRange range,
               ColorRef text, ColorRef back) {
    for (const ShownTextLine& l : lines) DrawRangeOnLine(view, l, range, text, back);
}

// The marks' passages as few ranges as cover them: overlapping notes are drawn once.
std::vector<ReadingRange> Merged(const std::vector<PassageMark>& marks) {
    std::vector<ReadingRange> ranges;
    for (const PassageMark& m : marks) ranges.push_back(m.range);
    std::sort(ranges.begin(), ranges.end(),
              [](ReadingRange a, ReadingRange b) { return a.start < b.start; });
    std::vector<ReadingRange> out;
    for (ReadingRange r : ranges) {
        if (!out.empty() && r.start <= out.back().end)
            out.back().end = std::max(out.back().end, r.end);
        else
            out.push_back(r);
    }
    return out;
}

}  // namespace

std::int64_t HitTestPassageMark(const TextView* view, std::int32_t x, std::int32_t y) {
    if (view == nullptr || view->text == nullptr || PassageMarks().empty()) return 0;
    const std::vector<ShownTextLine> lines = ShownTextLines(view);
    for (const PassageMark& mark : PassageMarks()) {
        const int at = FirstLineOf(lines, mark.range);
        if (at < 0) continue;
        const Rect box = MarkBox(view, lines[static_cast<std::size_t>(at)].shown);
        // One pixel of slack around a small target.
        if (x >= box.left - 1 && x <= box.right && y >= box.top - 1 && y <= box.bottom)
            return mark.id;
    }
    return 0;
}

void DrawPassages(TextView* view) {
    if (view == nullptr || view != g_app.view || view->text == nullptr) return;
    const std::vector<PassageMark>& marks = PassageMarks();
    if (marks.empty() && !HasSelection()) return;
    const std::vector<ShownTextLine> lines = ShownTextLines(view);
    const ColorRef ink = GetTextColor(view->dc);
    for (ReadingRange r : Merged(marks)) DrawRange(view, lines, r, kNotedInk, kNotedBack);
    std::vector<bool> marked(lines.size(), false);
    for (const PassageMark& mark : marks)
        if (const int at = FirstLineOf(lines, mark.range); at >= 0)
            marked[static_cast<std::size_t>(at)] = true;
    BrushHandle brush = nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!marked[i]) continue;
        if (brush == nullptr) brush = CreateSolidBrush(kNoteMarkColour);
        if (brush != nullptr) FillRect(view->dc, MarkBox(view, lines[i].shown), brush);
    }
    if (brush != nullptr) DeleteBrush(brush);
    if (HasSelection()) DrawRange(view, lines, SelectedRange(), kSelectionText, kSelectionBack);
    SetTextColor(view->dc, ink);
}

}  // namespace tavrel
