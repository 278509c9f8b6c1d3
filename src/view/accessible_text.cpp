// Accessible text of the main view; see accessible_text.h.
#include "view/accessible_text.h"

#include <algorithm>

#include "content/article_format.h"
#include "content/reading_order.h"
#include "content/records.h"
#include "platform/memory.h"
#include "platform/surface.h"
#include "settings/app_state.h"
#include "view/link_focus.h"
#include "view/render.h"
#include "view/selection.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

// Turns the current article's stored bytes into plain reading-order text for a screen reader and
// answers its questions about place, lines, links, selection and scrolling. BuildAccessibleText
// makes a model whose `stored` array gives the stored byte behind each text unit; the other
// functions go from text offset to byte to line record, or back again. The Source functions at the
// end apply this to g_app.view through a cached model, rebuilt when the article generation, text
// pointer or options change. The reading line is kept apart in g_readingLine and holds only while
// the view stays as it was when recorded.
constexpr std::int32_t kUnicodeBase = 0x5D0;

// `count` stored bytes as the reader reads them: a Hebrew run in Unicode letters and reading
// order, another run unit for byte. `map` gets the stored offset (from `offset`) of each unit.
std::u16string ReadingText(const std::uint8_t* bytes, std::size_t count, bool hebrew,
                           std::size_t offset, std::vector<std::uint16_t>* map) {
    // Not reversed here: the turn below is the only one.
    const char16_t* chars =
        ConvertRun(bytes, nullptr, &g_convBuffer, static_cast<std::int32_t>(count),
                   hebrew ? kUnicodeBase : kNoMapping, false);
    // Returns before `map` is touched, so a failed conversion adds neither units nor offsets and
    // the caller's text and map stay equally long.
    if (chars == nullptr) return {};
    // The units are copied because the conversion is given the shared g_convBuffer, which the next
    // ConvertRun may reuse.
    std::u16string s(chars, count);
    std::vector<std::uint16_t> m(count);
    for (std::size_t i = 0; i < count; ++i) m[i] = static_cast<std::uint16_t>(offset + i);
    // The offsets go through the turn together with the letters, so m[i] still names the byte of
    // s[i] afterwards. Later searches of the map therefore cannot assume rising offsets.
    if (hebrew) ToReadingOrder(s.data(), s.size(), m.data());
    if (map) map->insert(map->end(), m.begin(), m.end());
    return s;
}

// Digits come out lowest first and are each put at the front: 305 gives "5", "05", "305". The test
// stands at the end of the loop so that 0 gives "0" and not an empty string.
std::u16string Number(unsigned n) {
    std::u16string s;
    do {
        s.insert(s.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n != 0);
    return s;
}

std::u16string TitleOf(const std::uint8_t* text) {
    TitleRecord title{}, subtitle{};
    if (text == nullptr) return {};
    FindTitles(text, &title, &subtitle);
    // The subtitle stands in when the title is empty; when both are empty the result is an empty
    // string.
    const TitleRecord& t = title.length > 0 ? title : subtitle;
    if (t.length <= 0) return {};
    return ReadingText(t.bytes, static_cast<std::size_t>(t.length), (t.attr & kAttrHebrew) != 0, 0,
                       nullptr);
}

std::u16string TitleOfArticle(std::uint16_t number) {
    std::uint8_t* text = LoadRecord(number, nullptr);
    // The title is a string of its own, so the record can be released before it is returned.
    std::u16string title = TitleOf(text);
    RtFree(text);
    return title;
}

// The shown line holding stored byte `b`, or null.
const ShownLine* LineHolding(const std::vector<ShownLine>& shown, std::uint16_t b) {
    // Ranges are half-open: a line with offset 100 and length 20 holds bytes 100 to 119. Lines of
    // length 0 hold no byte and are passed over.
    for (const ShownLine& s : shown)
        if (s.line->length > 0 && b >= s.line->offset && b < s.line->offset + s.line->length)
            return &s;
    return nullptr;
}

// The line of the table holding stored byte `b`, or null.
const LineRecord* RecordHolding(const TextView* view, std::uint16_t b) {
    if (view->lines == nullptr) return nullptr;
    // The table ends at the first record whose attr is 0, so the walk needs that end record and
    // does not look at lineCount.
    for (const LineRecord* l = view->lines; l->attr != 0; ++l)
        if (l->length > 0 && b >= l->offset && b < l->offset + l->length) return l;
    return nullptr;
}

// A line with kAttrGap takes up twice its height, the second half being the empty row below it.
// LinePlace needs this to add up the distance between two lines.
std::int32_t RowsHeight(const LineRecord& l) {
    return l.height * ((l.attr & kAttrGap) ? 2 : 1);
}

// The y `line` is drawn at from the current top row; a line outside the shown part gets the y it
// would have above or below the text area (as a screen reader's review of what is shown expects:
// nothing outside is inside the area). False when nothing is shown.
bool LinePlace(const TextView* view, const LineRecord* line, std::int32_t* y) {
    const std::vector<ShownLine> shown = ShownLines(view, view->topRow);
    if (shown.empty()) return false;
    // A line that is shown has its drawn y already. The callers pass lines found by RecordHolding,
    // which have a length above 0, so LineHolding can find them by their first byte.
    if (const ShownLine* s = LineHolding(shown, line->offset); s && s->line == line) {
        *y = s->y;
        return true;
    }
    // Both pointers lie in the same line table, so comparing them tells which line comes first.
    // The heights from `line` up to the first shown line are taken off that line's y, and the
    // limit keeps the whole box above the area: with top 40 and height 20, y is at most 20.
    if (line < shown.front().line) {
        std::int32_t at = shown.front().y;
        for (const LineRecord* l = line; l < shown.front().line; ++l) at -= RowsHeight(*l);
        *y = std::min(at, view->top - line->height);
    } else {
        // The sum starts with the last shown line's own rows, as its y is its upper edge. The
        // limit then keeps the result at or below the bottom of the text area.
        std::int32_t at = shown.back().y;
        for (const LineRecord* l = shown.back().line; l < line; ++l) at += RowsHeight(*l);
        *y = std::max(at, view->top + view->height);
    }
    return true;
}

// The characters of `line` as drawn, in its font, on the view's surface. The caller measures,
// then calls Done.
struct DrawnLine {
    // Selects the line's font into the view's surface and converts its bytes as the drawing needs
    // them, with FontAsciiBase and not the Unicode letters of the model, so that the measured
    // widths are those on screen. The font stays selected for the life of the object, so measure
    // while it exists. The units come from the shared g_convBuffer: do not convert another run in
    // the meantime.
    DrawnLine(const TextView* view, const LineRecord& line) : dc(view->dc) {
        const bool link = IsSpecialItem(line.attr);
        const auto key =
            static_cast<std::uint16_t>(link ? (line.attr & kAttrHebrew) + 2 : line.attr & 0x1F);
        oldFont = SelectViewFont(const_cast<TextView*>(view), key);
        hebrew = (line.attr & kAttrHebrew) != 0;
        reversed = hebrew && (g_app.Flags & kFlagReverse) != 0;
        chars = ConvertRun(view->text + line.offset, nullptr, &g_convBuffer, line.length,
                           hebrew ? g_app.font.FontAsciiBase : kNoMapping,
                           (g_app.Flags & kFlagReverse) != 0);
    }
    // Puts back the font that was selected before, on every way out of the measuring function.
    ~DrawnLine() { SelectFont(dc, oldFont); }
    // The width of the first n drawn units, which is also the distance from the line's left edge
    // to unit n. Gives 0 for n of 0 or less, for a failed conversion and for a failed measurement.
    std::int32_t Extent(std::int32_t n) const {
        Size s;
        if (n <= 0 || chars == nullptr || !MeasureText(dc, chars, n, &s)) return 0;
        return s.cx;
    }
    SurfaceHandle dc;
    FontHandle oldFont;
    const char16_t* chars = nullptr;
    bool hebrew = false, reversed = false;
};

}  // namespace

// Walks the stored items once, adding one paragraph for each kept item, and then builds the links
// from ViewLinks. Text and `stored` must always grow by the same number of units, since every
// later lookup uses one index for both. A null view or text leaves an empty model.
void BuildAccessibleText(const TextView* view, AccessibleText* out) {
    *out = AccessibleText{};
    if (view == nullptr || view->text == nullptr) return;
    std::size_t pos = 0;
    ArticleItem item;
    struct Paragraph {
        int start, end;
        std::size_t from, to;  // stored bytes
        std::uint16_t link;
    };
    std::vector<Paragraph> paragraphs;
    while (NextItem(view->text, pos, item)) {
        const std::uint8_t* bytes = item.text;
        std::size_t count = item.length;
        std::uint16_t link = 0;
        if (IsSpecialItem(item.attr)) {
            if (item.param == 0 || count == 0) continue;  // skipped, or a rule
            const LinkInfo info = ParseLink(item.text, item.length);
            if (info.number == 0) continue;
            // The link back is part of the text only when the view's options show it, which is why
            // the options belong to the cache key in Model.
            if (info.number == kBackLink && !(view->options & kViewShowBackLinks)) continue;
            link = info.number;
            // Steps over the stored article number so that only the caption is read out. `from` is
            // worked out after this step and so points at the caption's first byte.
            bytes += info.numberBytes;
            count -= info.numberBytes;
        }
        const auto from = static_cast<std::size_t>(bytes - view->text);
        // The separator goes between paragraphs, not after the last. It has no byte in the
        // article, so its place in `stored` is marked kNotStored.
        if (!out->text.empty()) {
            out->text.push_back(u'\n');
            out->stored.push_back(kNotStored);
        }
        const int start = static_cast<int>(out->text.size());
        out->text += ReadingText(bytes, count, (item.attr & kAttrHebrew) != 0, from, &out->stored);
        paragraphs.push_back({start, static_cast<int>(out->text.size()), from, from + count, link});
    }
    out->title = TitleOf(view->text);

    // One entry is added for each line ViewLinks returns, even if no paragraph matches and the
    // range stays 0 to 0. SourceLinkRect uses the same index into ViewLinks, so leaving one out
    // would shift the links after it.
    for (const LineRecord* first : ViewLinks(view)) {
        AccessibleTextLink l{0, 0, first->link, {}, {}};
        // The number alone is not enough, as two links may lead to the same article; the offset
        // tells them apart. The upper limit is included so that an empty caption, where from
        // equals to, still matches.
        for (const Paragraph& p : paragraphs)
            if (p.link == first->link && first->offset >= p.from && first->offset <= p.to) {
                l.start = p.start;
                l.end = p.end;
                break;
            }
        if (first->link == kBackLink) {
            const std::uint16_t back = g_app.PreviousLesson;
            l.name = u"Back to " + (back ? TitleOfArticle(back) : std::u16string());
            l.description = u"Returns to article " + Number(back);
        } else {
            l.name = out->text.substr(static_cast<std::size_t>(l.start),
                                      static_cast<std::size_t>(l.end - l.start));
            // The caption is stored after a space, which the turn puts at its end.
            while (!l.name.empty() && l.name.back() == u' ') l.name.pop_back();
            while (!l.name.empty() && l.name.front() == u' ') l.name.erase(l.name.begin());
            // Each link's target article is loaded here just for its title, which makes building
            // the model costly and is a reason to go through the cache.
            l.description =
                u"Opens article " + Number(first->link) + u": " + TitleOfArticle(first->link);
        }
        out->links.push_back(std::move(l));
    }
}

// Finds the unit's stored byte, the line holding it and that line's y, then measures up to both
// edges of the unit. False for an offset outside the model, a byte no line holds, or a view
// showing no lines; the box is then not set.
bool AccessibleCharacterRect(const TextView* view, const AccessibleText& model, int offset,
                             Rect* box) {
    if (view == nullptr || offset < 0 || offset >= static_cast<int>(model.stored.size()))
        return false;
    const std::uint16_t b = model.stored[static_cast<std::size_t>(offset)];
    if (b == kNotStored) {  // a paragraph end: an empty box where the line before it ends
        // Asks for the unit before, so several paragraph ends in a row lead back to the last real
        // unit. If there is none, the answer is false.
        if (offset == 0 || !AccessibleCharacterRect(view, model, offset - 1, box)) return false;
        box->left = box->right;
        return true;
    }
    const LineRecord* line = RecordHolding(view, b);
    std::int32_t y = 0;
    if (line == nullptr || !LinePlace(view, line, &y)) return false;
    const DrawnLine drawn(view, *line);
    const int k = b - line->offset;
    // In a reversed line the first stored unit is drawn last: with length 10, k = 0 gives d = 9
    // and k = 9 gives d = 0.
    const int d = drawn.reversed ? line->length - 1 - k : k;
    *box = Rect{line->x + drawn.Extent(d), y, line->x + drawn.Extent(d + 1), y + line->height};
    return true;
}

// The reverse of AccessibleCharacterRect: finds the shown line under the point, then the drawn
// unit, its stored byte and its text offset. Gives -1 when no text line is under the point or
// measuring fails.
int AccessibleOffsetAt(const TextView* view, const AccessibleText& model, int x, int y) {
    if (view == nullptr) return -1;
    for (const ShownLine& s : ShownLines(view, view->topRow)) {
        const LineRecord& l = *s.line;
        if (l.length == 0 || y < s.y || y >= s.y + l.height || x < l.x || x >= l.x + l.width)
            continue;
        const DrawnLine drawn(view, l);
        std::int32_t fit = 0;
        if (drawn.chars == nullptr ||
            !MeasureTextFit(view->dc, drawn.chars, l.length, x - l.x, &fit, nullptr))
            return -1;
        // `fit` counts the units that end before x, so it is also the index of the unit under x:
        // if two fit, the point is in unit 2, counted from 0. The limit keeps a point at the right
        // edge on the last unit.
        const int d = std::min<int>(fit, l.length - 1);
        const auto b =
            static_cast<std::uint16_t>(l.offset + (drawn.reversed ? l.length - 1 - d : d));
        // A plain search, because Hebrew runs leave the offsets out of order. A byte the model
        // left out, such as one of a link's number, gives -1.
        const auto it = std::find(model.stored.begin(), model.stored.end(), b);
        return it == model.stored.end() ? -1 : static_cast<int>(it - model.stored.begin());
    }
    return -1;
}

// Marks the bytes of the shown lines, then takes the first and last text units that have a marked
// byte. The result is one range, so where reading order differs from stored order it can take in
// units that are not shown. It is 0 to 0 when nothing matches.
void AccessibleVisibleRange(const TextView* view, const AccessibleText& model, int* start,
                            int* end) {
    *start = *end = 0;
    if (view == nullptr) return;
    // One flag for each value a 16-bit offset can have, so any stored offset can be looked up
    // without a range check.
    std::vector<bool> shownByte(0x10000, false);
    for (const ShownLine& s : ShownLines(view, view->topRow))
        for (int i = 0; i < s.line->length; ++i) shownByte[s.line->offset + i] = true;
    bool any = false;
    for (std::size_t i = 0; i < model.stored.size(); ++i) {
        const std::uint16_t b = model.stored[i];
        if (b == kNotStored || !shownByte[b]) continue;
        if (!any) *start = static_cast<int>(i);
        *end = static_cast<int>(i) + 1;
        any = true;
    }
}

// Cuts the text into lines as the view breaks them: each byte is given its line record, each
// record its first text unit, and each line then runs up to the start of the next. Records with no
// unit in the model get no line.
std::vector<AccessibleLine> AccessibleLines(const TextView* view, const AccessibleText& model) {
    std::vector<AccessibleLine> lines;
    if (view == nullptr || view->lines == nullptr || model.text.empty()) return lines;
    std::vector<int> recordOfByte;
    for (int r = 0; r < view->lineCount && view->lines[r].attr != 0; ++r) {
        const LineRecord& l = view->lines[r];
        if (l.length == 0) continue;
        const std::size_t end = std::size_t{l.offset} + l.length;
        if (recordOfByte.size() < end) recordOfByte.resize(end, -1);
        std::fill(recordOfByte.begin() + l.offset, recordOfByte.begin() + end, r);
    }
    // Each line starts at the first unit read of it.
    std::vector<int> firstUnit(view->lineCount, -1);
    for (std::size_t u = 0; u < model.stored.size(); ++u) {
        const std::uint16_t b = model.stored[u];
        if (b == kNotStored || b >= recordOfByte.size() || recordOfByte[b] < 0) continue;
        int& first = firstUnit[static_cast<std::size_t>(recordOfByte[b])];
        if (first < 0) first = static_cast<int>(u);
    }
    for (int r = 0; r < view->lineCount; ++r)
        if (firstUnit[static_cast<std::size_t>(r)] >= 0)
            lines.push_back({firstUnit[static_cast<std::size_t>(r)], 0, r});
    if (lines.empty()) return lines;
    // Table order need not be reading order, while the ends set below and the search in
    // AccessibleLineIndex both need rising starts.
    std::stable_sort(
        lines.begin(), lines.end(),
        [](const AccessibleLine& a, const AccessibleLine& b) { return a.start < b.start; });
    // Makes the lines cover the whole text without holes, a paragraph end going to the line before
    // it. Starts 3, 20 and 45 in a text of 60 units become 0-20, 20-45 and 45-60.
    lines.front().start = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) lines[i].end = lines[i + 1].start;
    lines.back().end = static_cast<int>(model.text.size());
    return lines;
}

int AccessibleLineIndex(const std::vector<AccessibleLine>& lines, int offset) {
    if (lines.empty()) return -1;
    const auto after = std::upper_bound(lines.begin(), lines.end(), offset,
                                        [](int o, const AccessibleLine& l) { return o < l.start; });
    return after == lines.begin() ? 0 : static_cast<int>(after - lines.begin()) - 1;
}

namespace {

// Where the last Down or Up left the reading line, and the view it was left in.
struct ReadingLineState {
    const TextView* view = nullptr;
    const LineRecord* lines = nullptr;
    std::uint32_t generation = 0;
    std::uint16_t topRow = 0, lineCount = 0;
    std::int32_t width = 0;
    // An index into the view's line table; -1 means that no reading line is recorded.
    int record = -1;
};
ReadingLineState g_readingLine;

// The table indices of the text lines shown from `topRow`, top to bottom.
std::vector<int> ShownTextLines(const TextView* view, std::uint16_t topRow) {
    std::vector<int> out;
    for (const ShownLine& s : ShownLines(view, topRow))
        if (s.line->length > 0) out.push_back(static_cast<int>(s.line - view->lines));
    return out;
}

// The recorded line counts only while everything that could change its meaning is the same. A
// scroll, a new layout or another article makes it stale, and ReadingLine then falls back to the
// first shown text line.
bool SameView(const ReadingLineState& r, const TextView* view) {
    return r.record >= 0 && r.view == view && r.lines == view->lines &&
           r.generation == ArticleGeneration() && r.topRow == view->topRow &&
           r.lineCount == view->lineCount && r.width == view->width;
}

}  // namespace

int ReadingLine(const TextView* view) {
    if (view == nullptr) return -1;
    if (SameView(g_readingLine, view)) return g_readingLine.record;
    const std::vector<int> shown = ShownTextLines(view, view->topRow);
    return shown.empty() ? -1 : shown.front();
}

// Goes into SourceGeneration, so that a new match changes that value even when the article and its
// text stay the same.
std::uint32_t g_matchesShown = 0;

// Makes the line of the match the reading line, but only if it is among the shown lines. Call it
// once the view has scrolled to the match, since the current top row is recorded with it.
void ReadSearchMatch(const TextView* view) {
    ++g_matchesShown;
    g_readingLine = ReadingLineState{};
    if (view == nullptr || view->lines == nullptr) return;
    const LineRecord* line = RecordHolding(view, view->markStart);
    if (line == nullptr) return;
    const int record = static_cast<int>(line - view->lines);
    for (int shown : ShownTextLines(view, view->topRow))
        if (shown == record)
            g_readingLine = {view,         view->lines,     ArticleGeneration(),
                             view->topRow, view->lineCount, view->width,
                             record};
}

void StepReadingLine(const TextView* view, int before, int delta) {
    g_readingLine = ReadingLineState{};
    if (view == nullptr) return;
    const std::vector<int> shown = ShownTextLines(view, view->topRow);
    if (shown.empty()) return;
    int target = -1;
    if (delta > 0) {
        const auto next = std::upper_bound(shown.begin(), shown.end(), before);
        target = next == shown.end() ? shown.back() : *next;
    } else {
        const auto at = std::lower_bound(shown.begin(), shown.end(), before);
        if (at != shown.begin()) {
            target = *(at - 1);
        } else {
            target = shown.front();
            // The top row is the gap below the line above: that line is the one stepped to.
            if (view->topRow > 0) {
                // Looks at the view as if it were one row higher, without scrolling. The line
                // found may lie outside the shown part, and ReadingLine still returns it while the
                // view is unchanged.
                const std::vector<int> higher = ShownTextLines(view, view->topRow - 1);
                const auto h = std::lower_bound(higher.begin(), higher.end(), before);
                if (h != higher.begin()) target = *(h - 1);
            }
        }
    }
    g_readingLine = {view,        view->lines, ArticleGeneration(), view->topRow, view->lineCount,
                     view->width, target};
}

// ---- the main view's source --------------------------------------------------------------------

namespace {

struct Cache {
    AccessibleText model;
    std::uint32_t generation = 0;
    const std::uint8_t* text = nullptr;
    std::uint16_t options = 0;
    // Tells an empty cache from one built for no view, whose other key fields can be zero as well.
    bool built = false;
};
Cache g_cache;

// Everything a caller gets from here points into the one cached model. The next call that finds a
// changed key rebuilds it in place, so references and string views must not be kept across a
// change of article or options.
const AccessibleText& Model() {
    const TextView* view = g_app.view;
    const std::uint8_t* text = view ? view->text : nullptr;
    const std::uint16_t options = view ? view->options : 0;
    if (!g_cache.built || g_cache.generation != ArticleGeneration() || g_cache.text != text ||
        g_cache.options != options) {
        BuildAccessibleText(view, &g_cache.model);
        g_cache.generation = ArticleGeneration();
        g_cache.text = text;
        g_cache.options = options;
        g_cache.built = true;
    }
    return g_cache.model;
}

// Cheap: what the model is built from, without building it (no screen reader may be asking).
std::uint32_t SourceGeneration() {
    const TextView* view = g_app.view;
    const auto text = reinterpret_cast<std::uintptr_t>(view ? view->text : nullptr);
    const std::uint32_t options = view ? view->options : 0;
    return ((ArticleGeneration() + g_matchesShown * 40503u) * 2654435761u) ^
           static_cast<std::uint32_t>(text) ^ static_cast<std::uint32_t>(text >> 32) ^
           (options << 30);
}

// Changes with the top row, the focused link or the reading line, without building the model. The
// added 1 turns ReadingLine's -1 for no line into 0.
std::uint32_t SourceViewStamp() {
    const std::uint32_t top = g_app.view ? g_app.view->topRow : 0;
    const auto line = static_cast<std::uint32_t>(ReadingLine(g_app.view) + 1);
    const auto focus = static_cast<std::uint32_t>(FocusedLink() + 1);
    return ((top * 1000003u) ^ focus) * 1000003u ^ line;
}

// The view points into the cached model and holds only until that is rebuilt.
std::u16string_view SourceText() {
    return Model().text;
}
std::u16string_view SourceTitle() {
    return Model().title;
}
int SourceLinkCount() {
    return static_cast<int>(Model().links.size());
}
bool SourceLink(int index, AccessibleLinkInfo* info) {
    const AccessibleText& m = Model();
    if (index < 0 || index >= static_cast<int>(m.links.size())) return false;
    const AccessibleTextLink& l = m.links[static_cast<std::size_t>(index)];
    *info = AccessibleLinkInfo{l.start, l.end, l.name, l.description};
    return true;
}
bool SourceLinkRect(int index, Rect* box) {
    const std::vector<const LineRecord*> links = ViewLinks(g_app.view);
    if (index < 0 || index >= static_cast<int>(links.size())) return false;
    return LinkBox(g_app.view, links[static_cast<std::size_t>(index)], box);
}
void SourceOpenLink(int index) {
    OpenLink(g_app.mainWindow, index);
}
bool SourceCharacterRect(int offset, Rect* box) {
    return AccessibleCharacterRect(g_app.view, Model(), offset, box);
}
int SourceOffsetAt(int x, int y) {
    return AccessibleOffsetAt(g_app.view, Model(), x, y);
}
void SourceVisibleRange(int* start, int* end) {
    AccessibleVisibleRange(g_app.view, Model(), start, end);
}
void SourceScrollTo(int offset) {
    const AccessibleText& m = Model();
    if (g_app.view == nullptr || offset < 0 || offset >= static_cast<int>(m.stored.size())) return;
    std::uint16_t b = m.stored[static_cast<std::size_t>(offset)];
    // A paragraph end has no place of its own, so the unit before it is scrolled to instead. If
    // that is a paragraph end too, nothing happens.
    if (b == kNotStored && offset > 0) b = m.stored[static_cast<std::size_t>(offset) - 1];
    if (b == kNotStored || !ScrollToOffset(g_app.view, b)) return;
    RepaintView(g_app.mainWindow, kPaintEraseAll);
}

void SourceSelection(int* start, int* end) {
    const ReadingRange range = SelectedRange();
    AccessibleSelection(g_app.view, Model(), range.start, range.end, start, end);
}

// The caret is put at the start of the reading line. When that line has no text in the model, it
// goes to the first visible unit, or to 0 if there is none.
int SourceCaret() {
    const TextView* view = g_app.view;
    const int record = ReadingLine(view);
    for (const AccessibleLine& l : AccessibleLines(view, Model()))
        if (l.record == record) return l.start;
    int start = 0, end = 0;
    SourceVisibleRange(&start, &end);
    return start;
}
bool SourceLineAt(int offset, int* start, int* end) {
    const std::vector<AccessibleLine> lines = AccessibleLines(g_app.view, Model());
    const int i = AccessibleLineIndex(lines, offset);
    if (i < 0) return false;
    *start = lines[static_cast<std::size_t>(i)].start;
    *end = lines[static_cast<std::size_t>(i)].end;
    return true;
}

// The entries are matched by position, so their order must follow AccessibleViewSource. Some have
// the same signature, such as SourceText and SourceTitle, and swapping those would still compile.
const AccessibleViewSource kSource = {
    SourceGeneration, SourceViewStamp,     SourceText,     SourceTitle,
    SourceLinkCount,  SourceLink,          SourceLinkRect, FocusedLink,
    SourceOpenLink,   SourceCharacterRect, SourceOffsetAt, SourceVisibleRange,
    SourceScrollTo,   SourceCaret,         SourceLineAt,   SourceSelection,
};

}  // namespace

// Turns a range of reading positions into stored spans and then into the text range from the first
// to the last unit inside any of them. If `stored` holds 102, 101, 100 and a span covers bytes 100
// and 101, units 1 and 2 match, giving 1 to 3. An empty range, or one with no unit in the model,
// gives 0 to 0.
void AccessibleSelection(const TextView* view, const AccessibleText& model, int rangeStart,
                         int rangeEnd, int* start, int* end) {
    *start = *end = 0;
    if (view == nullptr || view->text == nullptr || rangeStart >= rangeEnd) return;
    const std::vector<StoredSpan> spans = PassageSpans(
        view->text, {static_cast<std::uint16_t>(rangeStart), static_cast<std::uint16_t>(rangeEnd)});
    int first = -1, last = -1;
    for (std::size_t u = 0; u < model.stored.size(); ++u) {
        const std::uint16_t b = model.stored[u];
        if (b == kNotStored) continue;
        for (const StoredSpan& span : spans) {
            if (b < span.first || b >= span.last) continue;
            if (first < 0) first = static_cast<int>(u);
            last = static_cast<int>(u);
            break;
        }
    }
    if (first < 0) return;
    *start = first;
    *end = last + 1;
}

// The table is static, so the pointer stays valid for the whole run and the caller does not
// release it.
const AccessibleViewSource* MainViewAccessibleSource() {
    return &kSource;
}

}  // namespace tavrel
