// Rendering: rows from topRow, gap rows, links and their boxes, the highlight, the title box and
// row scrolling.
#include "view/colours.h"
#include "view_fixture.h"

namespace tavrel {
namespace {

using fake::DrawKind;
using testing::Hebrew;
using testing::Item;
using testing::ViewTest;

using RenderTest = ViewTest;

// Ten one-line items "a" .. "j", 16 px each; a gap row after the third.
std::initializer_list<Item> TenLines() {
    // The list is static because an initializer_list does not own its elements: with a plain
    // local, the array behind the braces would end with the function and the returned copy would
    // point at nothing. In rows, a to c are 0 to 2, the gap is 3 and d to j are 4 to 10.
    static const std::initializer_list<Item> items = {
        {0x01, 0, "a"}, {0x01, 0, "b"}, {0x81, 0, "c"}, {0x01, 0, "d"}, {0x01, 0, "e"},
        {0x01, 0, "f"}, {0x01, 0, "g"}, {0x01, 0, "h"}, {0x01, 0, "i"}, {0x01, 0, "j"}};
    return items;
}

// An empty list gives an empty string, so a table row can expect that nothing was drawn without
// front() being called on an empty vector.
std::u16string FirstText(const std::vector<fake::DrawCall>& texts) {
    return texts.empty() ? u"" : texts.front().text;
}

TEST_F(RenderTest, DrawsRowsFromTheTopUntilTheAreaIsFull) {
    MakeView(200, 64, 5, 30);
    ASSERT_EQ(Layout(TenLines()), 0);
    ASSERT_EQ(view->rowCount, 11);
    ASSERT_EQ(RenderView(view, true), 0);
    auto fills = Calls(DrawKind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    // The text area and the gutter a link box at its edge reaches into.
    const Rect& fill = fills[0].box;
    // The erase reaches 10 px past each side, 2 px above and 3 px below, the same paddings that a
    // link box has at screen resolution.
    EXPECT_EQ(fill.left, 5 - 10);
    EXPECT_EQ(fill.top, 30 - 2);
    EXPECT_EQ(fill.right, 5 + 200 + 10);
    EXPECT_EQ(fill.bottom, 30 + 64 + 3);
    EXPECT_EQ(fills[0].brushColour, kColourWhite);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u) << "a, b, c and the gap row fill 64 px";
    EXPECT_EQ(texts[0].box.top, 30);
    EXPECT_EQ(texts[2].box.top, 62);
    EXPECT_EQ(texts[0].format, kDtNoPrefix | kDtSingleLine | kDtVCenter | kDtCenter);
    // rowsShown counts the gap row as well (64 / 16 = 4), but the gap has no LineRecord, so the
    // next line is index 3, "d", and not index 4.
    EXPECT_EQ(view->rowsShown, 4);
    EXPECT_EQ(view->nextLine, &view->lines[3]);
}

TEST_F(RenderTest, FindsTheTopRow) {
    struct Row {
        const char* name;
        std::uint16_t topRow;
        std::u16string first;
        std::int32_t firstY;
        std::uint16_t topRowAfter;
    } rows[] = {
        {"plain row", 1, u"b", 0, 1},
        {"on the gap row: one row lower", 3, u"d", 16, 3},
        {"after the gap row", 4, u"d", 0, 4},
        {"past rowCount: maxTopRow", 12, u"g", 0, 7},
        {"at rowCount is kept", 11, u"", 0, 11},
    };
    // Four of the 11 rows fit in 64 px, so maxTopRow is 11 - 4 = 7. A top row of 12 is past
    // rowCount and becomes 7, where g stands (d is row 4). A top row of 11 equals rowCount and is
    // kept, which leaves an empty page.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MakeView(200, 64);
        ASSERT_EQ(Layout(TenLines()), 0);
        ASSERT_EQ(view->maxTopRow, 7);
        // topRow is written directly, not through ScrollRows, so the correction seen afterwards is
        // made by RenderView itself.
        view->topRow = r.topRow;
        fake::ClearDrawCalls(dc);
        ASSERT_EQ(RenderView(view, false), 0);
        auto texts = Texts();
        EXPECT_EQ(FirstText(texts), r.first);
        // The row at rowCount draws no text, so there is no first call to look at.
        if (!texts.empty()) {
            EXPECT_EQ(texts[0].box.top, r.firstY);
        }
        EXPECT_EQ(view->topRow, r.topRowAfter);
        EXPECT_TRUE(Calls(DrawKind::Fill).empty()) << "no erase asked";
        // RenderView may write topRow back, so each table row starts from a view of its own.
        DestroyTextView(view, true);
        view = nullptr;
    }
}

TEST_F(RenderTest, ALineThatDoesNotFitEndsTheRender) {
    MakeView(200, 30);
    // 16 px, then a large line of 20 px, then a small one of 12 px that would fit.
    ASSERT_EQ(Layout({{0x01, 0, "a"}, {0x04, 0, "b"}, {0x02, 0, "c"}}), 0);
    ASSERT_EQ(view->lines[1].height, 20);
    // Line b would end at 16 + 20 = 36, past the 30 px, so the render stops there, although c
    // would end at 16 + 12 = 28. Drawing c in its place would lose b, because the next page starts
    // from nextLine.
    ASSERT_EQ(RenderView(view, false), 0);
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_EQ(view->rowsShown, 1);
    EXPECT_EQ(view->nextLine, &view->lines[1]);

    // Print continuation: the next render starts there at the top.
    view->startLine = view->nextLine;
    // Draw calls pile up on the surface; without this the "a" of the first render would be counted
    // again.
    fake::ClearDrawCalls(dc);
    ASSERT_EQ(RenderView(view, false), 0);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u) << "20 + 12 > 30";
    EXPECT_EQ(texts[0].text, u"b");
    EXPECT_EQ(texts[0].box.top, 0);
    EXPECT_EQ(view->nextLine, &view->lines[2]);
}

TEST_F(RenderTest, TextColoursFollowTheFontKey) {
    MakeView(200, 200);
    ASSERT_EQ(Layout({{0x0C, 0, "a"}, {0x02, 0, "b"}, {0x01, 0, "c"}, {0x08, 0, "d"}}), 0);
    // This colour is none of those the lines are drawn in, so finding it afterwards shows that it
    // was put back and not just left by the last line.
    SetTextColor(dc, Rgb(1, 2, 3));
    ASSERT_EQ(RenderView(view, false), 0);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].textColour, kColourBlue);
    EXPECT_EQ(texts[1].textColour, kColourNavy);
    EXPECT_EQ(texts[2].textColour, kColourBlack);
    EXPECT_EQ(texts[3].textColour, kColourBlack);
    EXPECT_EQ(GetTextColor(dc), Rgb(1, 2, 3)) << "the colour is restored";
}

TEST_F(RenderTest, HebrewLinesDrawTheirStoredBytesLeftToRight) {
    MakeView(7 * 8, 400);
    // The area holds seven characters of 8 px and the text has ten, so it must break. Hebrew bytes
    // are stored in the order they stand on the screen, so the reading starts at the end of the
    // text and the first line takes the last word, "ccccc".
    ASSERT_EQ(Layout({{0xB1, 0, "dddd ccccc"}}), 0);
    g_app.Flags = 0;
    ASSERT_EQ(RenderView(view, false), 0);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, Hebrew("ccccc"));
    // Five characters are 40 px, so the run starts at 56 - 40 = 16.
    EXPECT_EQ(texts[0].textLeft + 5 * 8, 56) << "the first line ends at the right edge";
    EXPECT_EQ(texts[1].text, Hebrew("dddd"));

    // Reverse turns each drawn run; the layout does not change.
    g_app.Flags = kFlagReverse;
    fake::ClearDrawCalls(dc);
    ASSERT_EQ(Layout({{0xB1, 0, "(ab"}}), 0);
    ASSERT_EQ(RenderView(view, false), 0);
    // Turning "(ab" round gives "ba(", and the bracket is also mirrored, so that it still opens
    // towards the letters: the result is b, a and ")".
    EXPECT_EQ(FirstText(Texts()), u"\u05D1\u05D0)");
}

TEST_F(RenderTest, RulesAreOnePixelLinesAcrossTheMiddleOfTheirRow) {
    MakeView(500, 200);
    ASSERT_EQ(Layout({{0x01, 0, "a"}, {0xC7, 0xAC, ""}, {0x01, 0, "b"}}), 0);
    ASSERT_EQ(RenderView(view, false), 0);
    auto rects = Calls(DrawKind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    // The rule is 120 px wide and centred: (500 - 120) / 2 = 190, and 190 + 120 = 310.
    EXPECT_EQ(rects[0].box.left, 190);
    EXPECT_EQ(rects[0].box.right, 310);
    // The rule's row starts at 16, below "a", and the line is 8 px down in it. It is a filled
    // rectangle with an exclusive bottom edge, so 24 to 25 is one pixel.
    EXPECT_EQ(rects[0].box.top, 16 + 8);
    EXPECT_EQ(rects[0].box.bottom, 16 + 9);
    EXPECT_EQ(rects[0].brushColour, kColourBlack);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].box.top, 16 + 32) << "the rule's row and its gap row";
}

TEST_F(RenderTest, BackLinksShowOnlyWithTheOption) {
    for (std::uint16_t options : {0, 1}) {
        SCOPED_TRACE(options);
        MakeView(200, 200);
        ASSERT_EQ(Layout({{0x01, 0, "a"}, {0x47, 0xA0, "\xFF\xFF<<<"}, {0x01, 0, "b"}}), 0);
        // The option is set after the layout, so the back link has its line record in both passes
        // and it is the render that leaves it out.
        view->options = options;
        fake::ClearDrawCalls(dc);
        ASSERT_EQ(RenderView(view, false), 0);
        auto texts = Texts();
        ASSERT_EQ(texts.size(), options ? 3u : 2u);
        EXPECT_EQ(texts.back().text, u"b");
        EXPECT_EQ(texts.back().box.top, options ? 16 + 12 : 16) << "the lines after it move up";
        EXPECT_EQ(view->rowsShown, options ? 3 : 2);
        EXPECT_EQ(Calls(DrawKind::RoundRect).size(), options ? 1u : 0u);
        // A hidden link must not enter the spot table, or a click on the text that moved into its
        // place would follow it.
        EXPECT_EQ(view->linkSpots[0].line != nullptr, options == 1);
        // The point is at y 20. With the link shown it lies in the link's row, 16 to 28; with the
        // link hidden, "b" is drawn from 16 and the same point hits no link.
        EXPECT_EQ(HitTestLink(view, 100, 20), options ? kBackLink : 0);
        DestroyTextView(view, true);
        view = nullptr;
    }
}

// On a printer the box keeps the screen's proportions: its paddings are screen pixels scaled
// from 96 DPI (10, 2 and 3 pixels and the 6-pixel corner are 31, 6, 9 and 19 at 300 DPI).
TEST_F(RenderTest, LinkBoxPaddingScalesWithTheResolution) {
    // The surface is replaced before MakeView, so that the view is set up with the new resolution.
    fake::DestroySurface(dc);
    dc = fake::CreateSurface(300, 2400, 3000);
    MakeView(2000, 2000, 100, 100);
    // The link number and the caption are separate literals because a, b and c are hexadecimal
    // digits: in one literal the escape \x09 would take them in too.
    ASSERT_EQ(Layout({{0x07, 0xA0,
                       "\x09"
                       "abc defg"}}),
              0);
    ASSERT_EQ(RenderView(view, false), 0);
    auto boxes = Calls(DrawKind::RoundRect);
    ASSERT_EQ(boxes.size(), 1u);
    const LineRecord& line = view->lines[0];
    // The scaled values are rounded to the nearest pixel: 10 * 300 / 96 = 31.25 gives 31, and the
    // corner, 6 * 300 / 96 = 18.75, gives 19 where truncation would give 18.
    EXPECT_EQ(boxes[0].box.left, line.x - 31);
    EXPECT_EQ(boxes[0].box.right, line.x + line.width + 31);
    EXPECT_EQ(boxes[0].box.top, view->linkSpots[0].y - 6);
    EXPECT_EQ(boxes[0].box.bottom, view->linkSpots[0].y + line.height + 9);
    EXPECT_EQ(boxes[0].ellipseWidth, 19);
    // This point is 31 px left of the text, so it would miss if the hit test still used the 10 px
    // of the screen.
    EXPECT_EQ(HitTestLink(view, line.x - 31, view->linkSpots[0].y), 0x09) << "the box is the spot";
}

TEST_F(RenderTest, TwoLineCaptionHasOneBoxAndTwoSpots) {
    MakeView(7 * 8, 200, 20, 10);
    // Caption "abc defg" breaks into two lines of 12 px (small font), left-aligned.
    ASSERT_EQ(Layout({{0x01, 0, "t"},
                      {0x07, 0xA0,
                       "\x09"
                       "abc defg"},
                      {0x01, 0, "u"}}),
              0);
    // The area is seven characters wide and the caption has eight, so it takes two line records
    // between "t" and "u".
    ASSERT_EQ(view->lineCount, 4);
    ASSERT_EQ(RenderView(view, false), 0);
    auto boxes = Calls(DrawKind::RoundRect);
    ASSERT_EQ(boxes.size(), 1u);
    const LineRecord& first = view->lines[1];
    EXPECT_EQ(boxes[0].box.left, first.x - 10);
    EXPECT_EQ(boxes[0].box.top, 10 + 16 - 2);
    EXPECT_EQ(boxes[0].box.right, first.x + first.width + 10);
    EXPECT_EQ(boxes[0].box.bottom, 10 + 16 + 12 + 12 + 3);
    EXPECT_TRUE(boxes[0].brushHollow);
    EXPECT_EQ(boxes[0].ellipseWidth, 6);
    // Each caption line has a spot with its own y, though the box is drawn once around both. A
    // null line marks the end of the spots in use.
    ASSERT_EQ(view->linkSpots[0].line, &view->lines[1]);
    ASSERT_EQ(view->linkSpots[1].line, &view->lines[2]);
    EXPECT_EQ(view->linkSpots[1].y, 10 + 16 + 12);
    EXPECT_EQ(view->linkSpots[2].line, nullptr);
    auto texts = Texts();
    EXPECT_EQ(texts[1].textColour, kColourNavy);
    EXPECT_EQ(texts[3].textColour, kColourBlack) << "the next text line selects its font again";

    const std::int32_t x = view->lines[2].x;
    const std::int32_t bottom = 10 + 16 + 12 + 12;
    struct Probe {
        std::int32_t x, y;
        std::uint16_t link;
    } probes[] = {
        {x, bottom + 3, 9}, {x, bottom + 4, 0},  {x - 10, 10 + 16 - 2, 9},
        {x - 11, 30, 0},    {x, 10 + 16 - 3, 0}, {x + view->lines[2].width + 10, bottom, 9},
    };
    // The edges of the padded box still belong to the link. The box runs from y 24 to y 53, since
    // bottom is 50: 24 and 53 hit, while 23 and 54 miss. To the left, x - 10 hits and x - 11
    // misses.
    for (const Probe& p : probes)
        EXPECT_EQ(HitTestLink(view, p.x, p.y), p.link) << p.x << "," << p.y;
    // With no view the answer is 0, the same as for a miss.
    EXPECT_EQ(HitTestLink(nullptr, x, bottom), 0);
}

TEST_F(RenderTest, HighlightDrawsOnlyTheMarkedCharactersShifted) {
    MakeView(400, 200, 4, 0);
    // The text line starts at offset 8.
    ASSERT_EQ(Layout({{0x07, 0, "abc"}, {0x01, 0, "abcdefghijkl"}}), 0);
    // The first item makes no line, so lines[0] belongs to the second one. It is there to move the
    // text away from offset 0, so that mixing up offsets in the article with places in the line
    // would show.
    ASSERT_EQ(view->lines[0].offset, 8);
    // Marks are offsets in the article and the end is exclusive: 10 to 15 less the line's offset 8
    // is places 2 to 6, "cdefg".
    view->markStart = 10;
    view->markEnd = 15;
    LineRecord* before = view->nextLine;
    ASSERT_EQ(RenderView(view, false), 0);
    auto texts = Texts();
    // The whole line is drawn first and the marked part again over it, so the second call is the
    // highlight.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, u"cdefg") << "characters 10 to 14";
    EXPECT_EQ(texts[1].box.left, 4 + 2 * 8) << "shifted by characters 8 and 9";
    EXPECT_EQ(texts[1].box.right - texts[1].box.left, 5 * 8);
    EXPECT_EQ(texts[1].textColour, kColourBlue);
    EXPECT_EQ(texts[1].bkColour, kColourYellow);
    EXPECT_EQ(texts[1].bkMode, BkMode::Opaque);
    EXPECT_EQ(view->nextLine, before) << "a render with a highlight leaves nextLine";
    EXPECT_EQ(GetBkColor(dc), kColourWhite);
}

TEST_F(RenderTest, TheHighlightCoversTheMatchedLettersAsTheyAreDrawn) {
    // With Reverse on a Hebrew line is drawn back to front: the highlight of stored characters
    // 2 to 6 of the line stands over drawn places 5 to 9, and shows those same letters.
    const std::uint32_t options[] = {0, kFlagReverse};
    for (const std::uint32_t reverse : options) {
        SCOPED_TRACE(reverse ? "Reverse on" : "Reverse off");
        // Only the Reverse bit is changed; the other flags stay as they were.
        g_app.Flags = (g_app.Flags & ~kFlagReverse) | reverse;
        MakeView(400, 200, 4, 0);
        ASSERT_EQ(Layout({{0x07, 0, "abc"}, {0x11, 0, "abcdefghijkl"}}), 0);
        ASSERT_EQ(view->lines[0].offset, 8);
        ASSERT_EQ(view->lines[0].length, 12);
        view->markStart = 10;
        view->markEnd = 15;
        fake::ClearDrawCalls(dc);
        ASSERT_EQ(RenderView(view, false), 0);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 2u);
        const fake::DrawCall& line = texts[0];
        const fake::DrawCall& mark = texts[1];
        // The character width is taken from the drawn line itself, so the places below do not
        // depend on the font's real width.
        const int width = (line.box.right - line.box.left) / 12;
        ASSERT_GT(width, 0);
        const int place = (mark.box.left - line.box.left) / width;
        // In a line of 12, stored place p is drawn at 11 - p. Places 2 to 6 become 9 down to 5, so
        // the highlight starts at 5.
        EXPECT_EQ(place, reverse ? 5 : 2);
        EXPECT_EQ(mark.box.right - mark.box.left, 5 * width);
        // The highlight must cover the letters it repeats; one that was moved but not turned, or
        // turned but not moved, would fail here.
        EXPECT_EQ(mark.text, line.text.substr(static_cast<std::size_t>(place), 5))
            << "the letters under the highlight";
        EXPECT_EQ(mark.text, reverse ? Hebrew("gfedc") : Hebrew("cdefg"));
        DestroyTextView(view, true);
        view = nullptr;
    }
    // g_app is global, so the bit would otherwise stay on after this test.
    g_app.Flags &= ~kFlagReverse;
}

TEST_F(RenderTest, HighlightRanges) {
    struct Row {
        const char* name;
        std::uint16_t start, end;
        std::u16string marked;  // empty: nothing drawn over the line
    } rows[] = {
        {"from before the line", 2, 12, u"abcd"},
        {"to the end", 17, 40, u"jkl"},
        {"ending at the line's start", 3, 8, u""},
        {"starting after the line", 30, 40, u""},
    };
    // The line holds offsets 8 to 19 and the mark is cut to it. From 2 to 12 leaves 8 to 11,
    // "abcd"; from 17 to 40 leaves places 9 to 11, "jkl". A mark ending at 8 covers nothing,
    // because its end is exclusive.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MakeView(400, 200);
        ASSERT_EQ(Layout({{0x07, 0, "abc"}, {0x01, 0, "abcdefghijkl"}}), 0);
        view->markStart = r.start;
        view->markEnd = r.end;
        fake::ClearDrawCalls(dc);
        ASSERT_EQ(RenderView(view, false), 0);
        auto texts = Texts();
        ASSERT_EQ(texts.size(), r.marked.empty() ? 1u : 2u);
        if (!r.marked.empty()) {
            EXPECT_EQ(texts[1].text, r.marked);
        }
        DestroyTextView(view, true);
        view = nullptr;
    }
}

TEST_F(RenderTest, ScrollRows) {
    struct Row {
        const char* name;
        std::uint16_t topRow;
        std::int32_t delta;
        bool redraw, clamp;
        int result;
        std::uint16_t topRowAfter;
    } rows[] = {
        {"at maxTopRow, down, clamped: refused", 7, 1, true, true, 1, 7},
        {"up from 3 by 5 goes to 0", 3, -5, true, true, 0, 0},
        {"no move", 2, 0, true, true, 1, 2},
        {"without redraw", 2, 3, false, true, 3, 5},
        {"clamped step may pass maxTopRow", 6, 3, false, true, 3, 9},
        {"then the next step down is refused", 9, 1, false, true, 1, 9},
        {"but up is allowed", 9, -1, false, true, 3, 8},
        {"past rowCount: maxTopRow", 2, 50, false, false, 3, 7},
        {"unclamped beyond maxTopRow within rows", 7, 2, false, false, 3, 9},
    };
    // The clamp looks at where the step starts, not where it ends: from 6 a step of 3 may reach 9,
    // past maxTopRow 7, but from 7 or beyond a step down is refused. Without the clamp only
    // rowCount limits it: 7 + 2 = 9 is kept, while 2 + 50 = 52 is past 11 and becomes 7.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MakeView(200, 64);
        ASSERT_EQ(Layout(TenLines()), 0);
        view->topRow = r.topRow;
        fake::ClearDrawCalls(dc);
        // The results are 0 for moved and redrawn, 1 for no move, 3 for moved without a redraw,
        // and -1 when there is no view.
        EXPECT_EQ(ScrollRows(view, r.delta, r.redraw, r.clamp), r.result);
        EXPECT_EQ(view->topRow, r.topRowAfter);
        // Drawing happens with result 0 and with no other, so a refused step does not repaint the
        // view.
        EXPECT_EQ(fake::DrawCalls(dc).empty(), r.result != 0);
        DestroyTextView(view, true);
        view = nullptr;
    }
    EXPECT_EQ(ScrollRows(nullptr, 1, true, true), -1);
}

TEST_F(RenderTest, RenderNeedsTextAndTable) {
    MakeView(200, 64);
    // The view has had no layout. An erase is asked for, yet the check at the end finds no calls,
    // so the failure has to come before the fill.
    EXPECT_EQ(RenderView(view, true), -1);
    EXPECT_EQ(RenderMark(view), -1);
    EXPECT_EQ(RenderView(nullptr, true), -1);
    EXPECT_TRUE(fake::DrawCalls(dc).empty());
}

struct TitleCase {
    const char* name;
    // The list only refers to its elements, which live as long as the array initialised with them;
    // a copy of a TitleCase must not outlive that array.
    std::initializer_list<Item> items;
    // The number of title lines in the box; 0 means that no box is drawn.
    int rows;
    std::vector<std::u16string> texts;
};

TEST_F(RenderTest, TitleBox) {
    // Only title items at the start of the article count: in the last case 0xD1 comes after body
    // text and gives no box. A subtitle can stand without a title.
    const TitleCase cases[] = {
        {"title and subtitle",
         {{0xDC, 0, "abc"}, {0xD1, 0, "de"}, {0xB1, 0, "body"}},
         2,
         {Hebrew("abc"), Hebrew("de")}},
        {"subtitle alone (0xD1 first)",
         {{0xD1, 0, "abcd"}, {0xB1, 0, "body"}},
         1,
         {Hebrew("abcd")}},
        {"Latin title alone (0xCC)", {{0xCC, 0, "ab"}, {0xB1, 0, "x"}}, 1, {u"ab"}},
        {"Latin subtitle keeps its letters",
         {{0xDC, 0, "ab"}, {0xC1, 0, "cd"}},
         2,
         {Hebrew("ab"), u"cd"}},
        {"no title items", {{0xB1, 0, "ab"}, {0xD1, 0, "cd"}}, 0, {}},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeView(400, 300, 10, 20);
        ASSERT_EQ(LayoutText(view, testing::Article(c.items), true), 0);
        fake::ClearDrawCalls(dc);
        // The result says whether a box was drawn, so two lines also give 1.
        EXPECT_EQ(DrawTitleBox(view), c.rows ? 1 : 0);
        if (c.rows == 0) {
            EXPECT_TRUE(fake::DrawCalls(dc).empty());
            DestroyTextView(view, true);
            view = nullptr;
            continue;
        }
        // The small font is 12 px: th = 12.
        const std::int32_t th = 12;
        std::int32_t widest = 0;
        for (const auto& t : c.texts)
            widest = std::max<std::int32_t>(widest, static_cast<std::int32_t>(t.size()) * 8);
        // For "abc" over "de" the widest line is 3 * 8 = 24, so the box is 24 + 24 + 8 = 56 wide
        // and starts at 10 + (400 - 56) / 2 = 182.
        const std::int32_t boxWidth = widest + 2 * th + 8;
        auto rects = Calls(DrawKind::Rectangle);
        ASSERT_EQ(rects.size(), 5u);
        // Five one-pixel frames from the outside in, each starting one pixel further in than the
        // one before.
        const ColorRef pens[] = {kColourRed, kColourRed, kColourWhite, kColourBlue, kColourBlue};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rects[i].penColour, pens[i]) << i;
            EXPECT_EQ(rects[i].box.left, 10 + (400 - boxWidth) / 2 + i) << i;
        }
        // With two lines the box runs from 320 - 24 - 12 = 284 to 318: five frame pixels, 24 px of
        // text and five more frame pixels, with 2 px left free at the bottom of the view.
        EXPECT_EQ(rects[0].box.top, 20 + 300 - c.rows * th - 12);
        EXPECT_EQ(rects[0].box.bottom, 20 + 300 - 2);
        auto fills = Calls(DrawKind::Fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].brushColour, kColourYellow);
        EXPECT_EQ(fills[0].box.top, rects[0].box.top + 5);
        auto texts = Texts();
        ASSERT_EQ(texts.size(), c.texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.texts[i]);
            EXPECT_EQ(texts[i].textColour, kLightColours.titleText);
            EXPECT_EQ(texts[i].bkColour, kColourYellow);
            EXPECT_EQ(texts[i].box.top, rects[0].box.top + 5 + static_cast<std::int32_t>(i) * th);
            EXPECT_EQ(texts[i].fontHeight, th);
        }
        DestroyTextView(view, true);
        view = nullptr;
    }
}

TEST_F(RenderTest, TitleBoxWithoutPensStillShowsTheTitle) {
    MakeView(400, 300);
    ASSERT_EQ(Layout({{0xDC, 0, "abc"}, {0xB1, 0, "x"}}), 0);
    // The failure is switched on after the layout, so it is DrawTitleBox alone that has to cope
    // with it.
    fake::FailPenAndBrushCreation(true);
    EXPECT_EQ(DrawTitleBox(view), 1);
    EXPECT_TRUE(Calls(DrawKind::Rectangle).empty());
    EXPECT_TRUE(Calls(DrawKind::Fill).empty());
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].box.top, 300 - 12 - 12 + 5) << "placed inside the frame it would have had";
}

TEST_F(RenderTest, PrimitivesConvertWithTheSharedBuffer) {
    const std::uint8_t bytes[] = "ab{";
    // 1488 is U+05D0, the letter that "a" becomes; the others keep their distance from it, so "{",
    // 26 places after "a", becomes U+05EA. The value returned is the height passed in.
    EXPECT_EQ(DrawRunColored(dc, bytes, 3, 1488, false, 10, 20, 24, 16, kColourRed, kColourYellow),
              16);
    // This run is shorter than the first and has no mapping, so letters or a mapping left over
    // from the call before would show in calls[1].
    EXPECT_EQ(DrawRun(dc, bytes, 2, kNoMapping, false, 0, 0, 16, 16), 16);
    // The arguments are a corner and a size, not two corners: right is 1 + 3 = 4 and bottom is 2 +
    // 4 = 6.
    FillViewRect(dc, 1, 2, 3, 4, StockBrush::White);
    auto calls = fake::DrawCalls(dc);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, u"\u05D0\u05D1\u05EA");
    EXPECT_EQ(calls[0].textColour, kColourRed);
    EXPECT_EQ(calls[0].box.right, 34);
    EXPECT_EQ(calls[1].text, u"ab");
    EXPECT_EQ(calls[1].textColour, kColourBlack) << "colours restored";
    EXPECT_EQ(calls[2].box.right, 4);
    EXPECT_EQ(calls[2].box.bottom, 6);
}

}  // namespace
}  // namespace tavrel
