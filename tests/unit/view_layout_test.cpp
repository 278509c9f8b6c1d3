// Line layout: breaking, placement, rules, links, rows, maxTopRow and the table's growth.
#include <algorithm>
#include <cstring>
#include <utility>

#include "view_fixture.h"

namespace tavrel {
namespace {

using testing::Item;
using testing::ViewTest;

using LayoutTest = ViewTest;

// A line as the bytes it covers, counted from the start of the article, not of the item.
struct Span {
    std::uint16_t offset, length;
    bool operator==(const Span&) const = default;
};
// Walks to the end entry, whose attr is 0, and not to lineCount, so it also depends on the layout
// having terminated the table.
std::vector<Span> Spans(const TextView* v) {
    std::vector<Span> out;
    for (const LineRecord* l = v->lines; l->attr != 0; ++l) out.push_back({l->offset, l->length});
    return out;
}
// Spans are compared as text so that a failing test prints the offsets and lengths.
std::string Show(const std::vector<Span>& spans) {
    std::string s;
    for (const Span& sp : spans)
        s += "(" + std::to_string(sp.offset) + "," + std::to_string(sp.length) + ")";
    return s;
}

TEST_F(LayoutTest, HebrewItemIsBrokenInReadingOrderAndMappedBackToStoredBytes) {
    // Stored (visual) "dddd ccccc" at offset 100; in reading order "ccccc dddd". Seven characters
    // fit.
    MakeView(7 * 8, 400);
    // The first item only pads: it takes 2 + 95 + 1 = 98 bytes and makes no line, and two more for
    // the next item's attr and param put its text at 100. In reading order "ccccc d" fits, the
    // break falls at the space, and the first line is "ccccc", stored at 105.
    ASSERT_EQ(Layout({{0x07, 0, std::string(95, 'x')}, {0xB1, 0, "dddd ccccc"}}), 0);
    ASSERT_EQ(view->text[100], 'd');
    EXPECT_EQ(Show(Spans(view)), Show({{105, 5}, {100, 4}}));
    // Right-aligned: each line ends at the right edge.
    EXPECT_EQ(view->lines[0].x + view->lines[0].width, 56);
    EXPECT_EQ(view->lines[1].x + view->lines[1].width, 56);
    EXPECT_EQ(view->lines[0].attr, 0x31) << "gap bit only on the item's last line";
    EXPECT_EQ(view->lines[1].attr, 0x31) << "the article's last line never keeps the gap bit";
}

TEST_F(LayoutTest, BreaksAtSpacesAndAfterHyphens) {
    // At 56 pixels seven characters fit. In "abc-defghij" these are "abc-def", so the line ends
    // after the hyphen with 4 characters. In "abcdefg hij" the space is the eighth, so the whole
    // word stays and the next line starts behind the space, at 8. At 17 pixels two fit, and "ab
    // cde f" gives "ab", "cd", "e" and "f". Every line takes at least one character, which is why
    // even a zero width comes to an end.
    struct Row {
        const char* name;
        std::int32_t width;
        const char* text;
        std::vector<Span> lines;  // offsets from the item text (which starts at 2)
    } rows[] = {
        {"break at a space", 56, "abc defghij", {{0, 3}, {4, 7}}},
        {"hyphen at position 3 stays on the line", 56, "abc-defghij", {{0, 4}, {4, 7}}},
        {"position 0 is never a break", 56, "-abcdefghij", {{0, 7}, {7, 4}}},
        {"a word longer than the width is cut", 56, "abcdefghijklmnop", {{0, 7}, {7, 7}, {14, 2}}},
        {"exact fit ends the line at the word", 56, "abcdefg hij", {{0, 7}, {8, 3}}},
        {"last space-separated word wins", 56, "ab cd efghij", {{0, 5}, {6, 6}}},
        {"leading spaces belong to no line", 56, "   ab", {{3, 2}}},
        {"narrower than one character: one per line", 5, "abc", {{0, 1}, {1, 1}, {2, 1}}},
        {"zero width still ends", 0, "ab", {{0, 1}, {1, 1}}},
        // Two or three characters a line: narrow lines are fitted from single widths.
        {"two a line, at spaces and cut", 17, "ab cde f", {{0, 2}, {3, 2}, {5, 1}, {7, 1}}},
        {"three a line, after a hyphen", 25, "a-bcd", {{0, 2}, {2, 3}}},
        {"narrow lines, then a word longer than five",
         17,
         "ab abcdefghij",
         {{0, 2}, {3, 2}, {5, 2}, {7, 2}, {9, 2}, {11, 2}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MakeView(r.width, 400);
        view->width = r.width;  // a print view can have no room at all
        ASSERT_EQ(Layout({{0x01, 0, r.text}}), 0);
        std::vector<Span> expected;
        // The sum is an int, and braces do not allow it to narrow to 16 bits without the cast.
        for (Span s : r.lines)
            expected.push_back({static_cast<std::uint16_t>(s.offset + 2), s.length});
        EXPECT_EQ(Show(Spans(view)), Show(expected));
        DestroyTextView(view, true);
        view = nullptr;
    }
}

TEST_F(LayoutTest, LinesOfAThousandCharacters) {
    // 1,000 characters fit; the run is measured in growing pieces and still breaks the same.
    MakeView(1000 * 8, 400);
    std::string text(1500, 'a');
    // The space at 900 is the last break among the first 1,000 characters. The second line starts
    // at 2 + 901 = 903 and holds the remaining 1500 - 901 = 599.
    text[900] = ' ';
    ASSERT_EQ(Layout({{0x01, 0, text}}), 0);
    EXPECT_EQ(Show(Spans(view)), Show({{2, 900}, {903, 599}}));
}

TEST_F(LayoutTest, PlacesLinesByAlignmentIndentAndMarker) {
    // x includes the left edge of 10, and "abcd" is 32 wide. Centring works in the room left by
    // the indent: 10 + 12 + (200 - 12 - 32) / 2 = 100. In param, 0x40 asks for a marker zone of 8,
    // and 0xC4 for one of 16 with an indent of 4.
    struct Row {
        const char* name;
        std::uint8_t attr, param;
        std::int32_t width;
        std::uint16_t x, markerWidth;
    } rows[] = {
        {"left", 0x01, 0, 200, 10, 0},
        {"left with indent", 0x01, 12, 200, 22, 0},
        {"right", 0x21, 0, 200, 10 + 200 - 32, 0},
        {"right with indent", 0x21, 12, 200, 10 + 200 - 32 - 12, 0},
        {"centre with indent 12", 0x41, 12, 200, 10 + 12 + (200 - 12 - 32) / 2, 0},
        {"0x60 is left", 0x61, 0, 200, 10, 0},
        {"indent not below the width counts as 0", 0x01, 60, 56, 10, 0},
        {"marker level 1: zone of one max char width", 0x01, 0x40, 200, 10 + 8, 8},
        {"marker level 3 with indent", 0x01, 0xC4, 200, 10 + 4 + 16, 16},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MakeView(r.width, 400, 10, 0);
        const char* text = r.markerWidth ? "1. abcd" : "abcd";
        ASSERT_EQ(Layout({{r.attr, r.param, text}}), 0);
        EXPECT_EQ(view->lines[0].x, r.x);
        EXPECT_EQ(view->lines[0].width, 32);
        EXPECT_EQ(view->lines[0].markerWidth, r.markerWidth);
        // offset points at the marker, while length and width cover only "abcd" behind it. Code
        // that draws the text has to skip the marker first.
        EXPECT_EQ(view->lines[0].offset, 2) << "a marked line starts at its marker";
        EXPECT_EQ(view->lines[0].length, 4);
        DestroyTextView(view, true);
        view = nullptr;
    }
}

TEST_F(LayoutTest, MarkerIndentationCarriesToLaterLinesAndContinuationItems) {
    MakeView(7 * 8, 400);
    // Marker "1. " in a zone of 8; then six characters fit, backed up to the space.
    ASSERT_EQ(Layout({{0x01, 0x40, "1. abcd efgh"}, {0x01, 0x44, " ijk"}, {0x01, 0x40, "2. z"}}),
              0);
    // The checks below index up to entry 3, so the test stops here if the article gave fewer
    // lines.
    ASSERT_GE(view->lineCount, 4);
    EXPECT_EQ(view->lines[0].x, 8);
    EXPECT_EQ(view->lines[0].length, 4);
    // The text starts at 2, "1. " takes 3 bytes and "abcd " 5, so "efgh" begins at 10. It keeps
    // the indentation of the marked line but has no marker of its own.
    EXPECT_EQ(view->lines[1].offset, 10);  // "efgh"
    EXPECT_EQ(view->lines[1].x, 8);
    EXPECT_EQ(view->lines[1].markerWidth, 0);
    // Continuation: no marker, indentation 8 + 4 - 0.
    EXPECT_EQ(view->lines[2].x, 12);
    EXPECT_EQ(view->lines[2].markerWidth, 0);
    // A new marked item starts over at its own indent.
    EXPECT_EQ(view->lines[3].x, 8);
    EXPECT_EQ(view->lines[3].markerWidth, 8);
}

TEST_F(LayoutTest, HebrewMarkerIsTheFirstWordInReadingOrder) {
    MakeView(200, 400);
    // Stored "bbb a": reading order "a bbb", the marker "a " is the last stored bytes.
    ASSERT_EQ(Layout({{0x11, 0x40, "bbb a"}}), 0);
    // The line is "bbb" at 2 to 4, and its marker lies behind it in memory. In a left-to-right
    // item offset is the marker itself, so the side on which to look depends on the direction of
    // the item.
    EXPECT_EQ(view->lines[0].offset, 2);
    EXPECT_EQ(view->lines[0].length, 3);
    EXPECT_EQ(view->lines[0].markerWidth, 8);
}

TEST_F(LayoutTest, RuleWidths) {
    // Above 160 the param counts steps of 10 pixels: 161 gives 10, 0xAC is 172 and gives 120, and
    // 0xC5 is 197 and gives 370. 160 itself is taken as 160 pixels. 255 would give 950 and is cut
    // to the view's 500.
    struct Row {
        std::uint8_t param;
        std::uint16_t width;
    } rows[] = {{0xD2, 500}, {0xAC, 120}, {0xC5, 370}, {160, 160}, {161, 10}, {255, 500}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.param);
        MakeView(500, 400);
        ASSERT_EQ(Layout({{0xC7, r.param, ""}, {0x01, 0, "a"}}), 0);
        const LineRecord& rule = view->lines[0];
        EXPECT_EQ(rule.width, r.width);
        EXPECT_EQ(rule.x, (500 - r.width) / 2);
        EXPECT_EQ(rule.length, 0);
        EXPECT_EQ(rule.offset, 2);
        EXPECT_EQ(rule.height, 16) << "as high as the current line";
        EXPECT_EQ(view->rowCount, 3) << "the rule and its gap row, then the text line";
        DestroyTextView(view, true);
        view = nullptr;
    }
}

TEST_F(LayoutTest, LinkItems) {
    MakeView(400, 400);
    // Only four of the seven items make a line: the two texts and the two links with both a number
    // and a caption.
    ASSERT_EQ(Layout({{0x01, 0, "t"},
                      {0xC7, 0xA0, "\x05 abc"},     // article 5, caption at the space
                      {0xC7, 0xA0, "\xFF\xFF<<<"},  // the back link
                      {0xC7, 0xA0, "\x06"},         // empty caption: nothing
                      {0xC7, 0xA0, "\x80xyz"},      // number 0: ignored
                      {0x07, 0, "ignored"},         // ItemParam 0: ignored
                      {0x01, 0, "u"}}),
              0);
    ASSERT_EQ(view->lineCount, 4);
    EXPECT_EQ(view->lines[1].link, 5);
    // The first item takes 4 bytes, the link's attr and param 2, and its number and the space 2
    // more, so "abc" starts at 8.
    EXPECT_EQ(view->lines[1].offset, 2 + 2 + 2 + 2) << "caption after the space";
    EXPECT_EQ(view->lines[1].height, 12) << "small font: 9 points at 96 DPI";
    EXPECT_EQ(view->lines[2].link, kBackLink);
    EXPECT_EQ(view->lines[2].length, 3);
    EXPECT_EQ(view->lines[3].link, 0);
    EXPECT_EQ(view->lines[3].height, 16) << "text after a link selects its own font";
    // Layout reserves the link spots, but the first one does not point to a line yet.
    ASSERT_NE(view->linkSpots, nullptr);
    EXPECT_EQ(view->linkSpots[0].line, nullptr);
}

// A link number with nothing after it gives no line, and an article without a usable link has no
// spots at all.
TEST_F(LayoutTest, EmptyLinkCaptionMakesNoSpots) {
    MakeView(400, 400);
    ASSERT_EQ(Layout({{0x01, 0, "t"}, {0xC7, 0xA0, "\x05"}}), 0);
    EXPECT_EQ(view->lineCount, 1);
    EXPECT_EQ(view->linkSpots, nullptr);
}

TEST_F(LayoutTest, RowsCountGapRowsButNotAfterTheLastLine) {
    MakeView(400, 400);
    // Bit 0x80 adds a gap row below an item. "a" and "c" get one, and "d" loses its own because it
    // is last, so 4 lines make 6 rows.
    ASSERT_EQ(Layout({{0xB1, 0, "a"}, {0x31, 0, "b"}, {0xB1, 0, "c"}, {0xB1, 0, "d"}}), 0);
    EXPECT_EQ(view->lineCount, 4);
    EXPECT_EQ(view->rowCount, 4 + 2);
    EXPECT_EQ(view->lines[3].attr & 0x80, 0);
    EXPECT_EQ(view->lines[4].attr, 0) << "end entry";
}

TEST_F(LayoutTest, MaxTopRowFillsTheLastPage) {
    // A view 100 pixels high holds five rows of 20, so the last page starts at rows - 5. With the
    // gap row, the lines take rows 0 to 3, the gap row 4 and the rest 5 to 8, and the last page
    // starts at the gap. An article that fits completely gives 0 and not a negative number.
    struct Row {
        const char* name;
        std::vector<std::uint8_t> attrs;  // one single-line item each, 20 px high
        std::uint16_t rows, maxTopRow;
    } rows[] = {
        {"no gap rows", {1, 1, 1, 1, 1, 1, 1, 1}, 8, 8 - 5},
        {"fifth line from the end has a gap row", {1, 1, 1, 0x81, 1, 1, 1, 1}, 9, 9 - 5},
        {"everything fits", {1, 1}, 2, 0},
    };
    g_app.font.FontSize = 15;  // 20 px at 96 DPI
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MakeView(400, 100);
        std::vector<std::uint8_t> bytes;
        // Built by hand because Layout takes an initializer list, which cannot be made from a
        // vector at run time.
        for (std::uint8_t a : r.attrs) bytes.insert(bytes.end(), {a, 0, 'x', 0});
        bytes.insert(bytes.end(), {0, 0, 0});
        auto* text = static_cast<std::uint8_t*>(RtAlloc(bytes.size()));
        std::memcpy(text, bytes.data(), bytes.size());
        ASSERT_EQ(LayoutText(view, text, true), 0);
        EXPECT_EQ(view->lines[0].height, 20);
        EXPECT_EQ(view->rowCount, r.rows);
        EXPECT_EQ(view->maxTopRow, r.maxTopRow);
        DestroyTextView(view, true);
        view = nullptr;
    }
}

TEST_F(LayoutTest, ResultCodesAndTextOwnership) {
    MakeView(400, 400);
    ASSERT_EQ(Layout({{0x01, 0, "first"}}), 0);
    std::uint8_t* first = view->text;
    // Set to values the calls below must either keep or clear: the marks go back to 0 even when a
    // text is refused, and topRow stays.
    view->topRow = 3;
    view->markStart = 1;
    view->markEnd = 2;

    // The first array begins with the end mark, and the second has an ordinary item with no text.
    // Stack arrays can be passed with replace only because a refused text does not become the
    // view's.
    std::uint8_t empty[] = {0, 0, 0, 0};
    std::uint8_t noText[] = {0x01, 0, 0, 0, 0, 0};
    EXPECT_EQ(LayoutText(view, empty, true), kLayoutRefused);
    EXPECT_EQ(LayoutText(view, noText, true), kLayoutRefused);
    EXPECT_EQ(view->text, first) << "a refused text leaves the old one";
    EXPECT_EQ(view->lineCount, 1);
    EXPECT_EQ(view->markStart, 0);
    EXPECT_EQ(LayoutText(nullptr, first, false), -1);

    // Lays out the view's own text again without replacing it, as after a change of size. topRow
    // stays 3 although the article has a single line, so keeping it in range is up to the caller.
    EXPECT_EQ(LayoutText(view, view->text, false), 0);
    EXPECT_EQ(view->topRow, 3) << "layout never moves topRow";

    // A special first item with no text is fine (a rule).
    EXPECT_EQ(Layout({{0xC7, 0xD2, ""}}), 0);
    EXPECT_NE(view->text, nullptr);
    // Passing null with replace drops the old text and leaves the view without one.
    EXPECT_EQ(LayoutText(view, nullptr, true), kLayoutNoText);
    EXPECT_EQ(view->text, nullptr);
}

// Texts at and past the 16-bit limit: items of `textBytes` letters, the last one shortened so the
// whole text (end mark and its two zeros included) is `total` bytes.
std::vector<std::uint8_t> TextOfSize(std::size_t total, std::size_t textBytes) {
    std::vector<std::uint8_t> bytes;
    while (bytes.size() + 3 < total) {
        const std::size_t room = total - 3 - bytes.size();
        if (room < 4) {  // too little for another item: lengthen the last one
            bytes.insert(bytes.end() - 1, room, 'y');
            break;
        }
        const std::size_t n = std::min(textBytes, room - 3);
        bytes.insert(bytes.end(), {0x81, 0});
        bytes.insert(bytes.end(), n, 'x');
        bytes.push_back(0);
    }
    bytes.insert(bytes.end(), {0, 0, 0});
    return bytes;
}

TEST_F(LayoutTest, ATextPastSixteenBitOffsetsIsRefusedNotLaidOutShort) {
    // A sliver of a view, one character a line: as many lines and rows as the limit allows.
    MakeView(8, 400);
    ASSERT_EQ(Layout({{0x01, 0, "old"}}), 0);
    std::uint8_t* old = view->text;
    const std::uint16_t oldLines = view->lineCount;
    ASSERT_EQ(oldLines, 3);
    for (std::size_t total : {kArticleTextMax + 1, kArticleTextMax + 1000}) {
        SCOPED_TRACE(total);
        std::vector<std::uint8_t> bytes = TextOfSize(total, 40);
        ASSERT_EQ(bytes.size(), total);
        EXPECT_EQ(LayoutText(view, bytes.data(), false), kLayoutRefused);
        EXPECT_EQ(view->text, old) << "the old text and lines stay";
        EXPECT_EQ(view->lineCount, oldLines);
    }

    // At the limit every byte is laid out: the last line ends on the last letter, and the counts
    // are exact (one line a letter, a gap row after each item).
    std::vector<std::uint8_t> bytes = TextOfSize(kArticleTextMax, 40);
    ASSERT_EQ(bytes.size(), kArticleTextMax);
    std::size_t letters = 0, items = 0;
    for (std::size_t pos = 0; bytes[pos] != 0;
         pos += 3 + std::strlen(reinterpret_cast<const char*>(bytes.data() + pos + 2))) {
        letters += std::strlen(reinterpret_cast<const char*>(bytes.data() + pos + 2));
        ++items;
    }
    ASSERT_EQ(LayoutText(view, bytes.data(), false), 0);
    RtFree(old);  // a layout that does not replace leaves the old text to its owner
    EXPECT_EQ(view->lineCount, letters);
    EXPECT_EQ(view->rowCount, letters + items - 1);  // the last gap row is dropped
    const LineRecord& last = view->lines[view->lineCount - 1];
    EXPECT_EQ(last.offset + last.length, kArticleTextMax - 4) << "up to the last letter";
    view->text = nullptr;  // borrowed
}

TEST_F(LayoutTest, LineTableGrowsBy128AndReportsOutOfMemory) {
    MakeView(400, 400);
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 300; ++i) bytes.insert(bytes.end(), {0x01, 0, 'x', 0});
    bytes.insert(bytes.end(), {0, 0, 0});
    // The view takes over each text it is given, so every layout needs its own allocation.
    auto copy = [&] {
        auto* text = static_cast<std::uint8_t*>(RtAlloc(bytes.size()));
        std::memcpy(text, bytes.data(), bytes.size());
        return text;
    };
    ASSERT_EQ(LayoutText(view, copy(), true), 0);
    EXPECT_EQ(view->lineCount, 300);
    // 300 lines do not fit in 256 entries, so the table grows to 3 * 128 = 384.
    EXPECT_EQ(view->lineCapacity, 384);

    // A fresh view whose second growth fails: the table ends at entry 256.
    DestroyTextView(view, true);
    MakeView(400, 400);
    // The table has one more entry than its capacity, for the end mark: entry 256 is read below at
    // a capacity of 256. Growing to 384 thus asks for 385 records and fails, while the smaller
    // growth to 256 still succeeds.
    fake::FailAllocationsOfAtLeast((256 + 129) * sizeof(LineRecord));
    EXPECT_EQ(LayoutText(view, copy(), true), kLayoutNoMemory);
    EXPECT_EQ(view->lineCapacity, 256);
    EXPECT_EQ(view->lines[256].attr, 0);
    EXPECT_EQ(view->lines[255].attr, 0x01);
    EXPECT_NE(view->text, nullptr) << "the view keeps the text it took over";
    // The capacity is not enough for index 256, so this tries to grow and reports the failure.
    // Index 100 needs no allocation and succeeds even while they fail.
    EXPECT_EQ(GrowLineTable(view, 256), -2);
    EXPECT_EQ(GrowLineTable(view, 100), 0) << "room already there";
    fake::ResetAllocations();
    EXPECT_EQ(RenderView(view, true), 0) << "a partial table still renders";
}

TEST_F(LayoutTest, NoMemoryForTheReadingOrderCopy) {
    MakeView(400, 400);
    const std::string hebrew(3000, 'a');
    // The article must be built before failures are switched on, because at more than 3,001 bytes
    // its own allocation would be refused.
    std::uint8_t* text = testing::Article({{0x01, 0, "x"}, {0x11, 0, hebrew}});
    fake::FailAllocationsOfAtLeast(3001);
    EXPECT_EQ(LayoutText(view, text, true), kLayoutNoMemory);
    // The line of the first item stays in the table although the second item could not be laid
    // out.
    EXPECT_EQ(view->lineCount, 1);
    EXPECT_EQ(view->linkSpots, nullptr);
}

TEST_F(LayoutTest, MeasureFitConvertsOnlyWhatFits) {
    // Ten characters of a 5,000-byte run fit: the conversion must not take in the whole run,
    // or a narrow layout, which measures the rest of its run for every line, goes quadratic.
    MakeView(400, 400);
    const std::vector<std::uint8_t> run(5000, 'a');
    std::vector<std::uint8_t> bytes = run;
    bytes.push_back(0);
    struct Row {
        std::int32_t extent, fit;
    } rows[] = {{80, 10}, {83, 10}, {7, 0}, {0, 0}, {1000 * 8, 1000}, {50000, 5000}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.extent);
        // The buffer is shared and keeps its size between calls, so it is freed first; otherwise
        // the capacity checked below could come from an earlier row.
        FreeConvBuffer();
        // Both are passed in and out: the pixels and characters available go in, and those used
        // come back. 83 pixels hold 10 characters, and extent returns as 80, not 83.
        std::int32_t extent = r.extent, count = 5000;
        MeasureFit(dc, bytes.data(), kNoMapping, extent, count);
        EXPECT_EQ(count, r.fit);
        EXPECT_EQ(extent, r.fit * 8);
        // The limit grows with what fits, not with the run: for 10 characters at most 40 may be
        // converted, far from 5,000.
        EXPECT_LE(g_convBuffer.capacity, std::max(4 * r.fit, 16)) << "characters converted";
    }
}

TEST_F(LayoutTest, MeasureFitIgnoresReverseAndConvertsWithTheBase) {
    MakeView(400, 400);
    g_app.Flags = kFlagReverse;
    const std::uint8_t bytes[] = "abcdef";
    std::int32_t extent = 30, count = 6;
    MeasureFit(dc, bytes, 1488, extent, count);
    // Reversed, the buffer would begin with 'f', which is 0x05D5, instead of 'a'.
    EXPECT_EQ(g_convBuffer.characters[0], 0x05D0) << "measured from the start, not reversed";
    // 30 pixels hold three characters of 8, which use 24.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(extent, 24);
    EXPECT_EQ(g_app.Flags, kFlagReverse);
}

}  // namespace
}  // namespace tavrel
