// The main view's accessible text: reading order, one paragraph per item, and the geometry a
// magnifier follows, on the fake surface (8 pixels a character).
#include <gtest/gtest.h>

#include <string>

#include "view/accessible_text.h"
#include "view/link_focus.h"
#include "view_fixture.h"

namespace tavrel::testing {
namespace {

// Each test lays out the same small article with LayOut, builds the text with BuildAccessibleText
// and compares it with the view's line table. Hebrew is stored in visual order, so the stored
// "cba" has to read "abc"; expected strings are therefore spelled the other way round from the
// items.
class AccessibleTextTest : public ViewTest {
  protected:
    // Title, a paragraph that wraps in 56 pixels, a number inside Hebrew, a Latin line, a rule,
    // a link to article 2 and a back link.
    void LayOut(std::int32_t width = 200, std::int32_t height = 300) {
        // The text area starts at (10, 20) and not at the origin, so a box that forgot the view's
        // offset would show up as wrong.
        MakeView(width, height, 10, 20);
        // The link's number byte stands in a literal of its own: b and a are hexadecimal digits,
        // and written together the escape would swallow them.
        ASSERT_EQ(Layout({{0xDC, 0, "cba"},
                          {0xB1, 0, "dddd ccccc"},
                          {0xB1, 0, "21 ba"},
                          {0x41, 0, "Hello"},
                          {0xC7, 100, ""},
                          {0xD7, 0xA0,
                           "\x02"
                           "ba"},
                          {0x47, 0xA0, "\xFF\xFF<<<"}}),
                  0);
    }
    // Table indices of the text lines: the first shown, the next after `record`, the last.
    int ShownTextRecord(std::size_t i) const {
        // Walks the lines on screen from topRow and skips those without text, such as rules.
        // Subtracting the table's start turns the line pointer into a record index; -1 means fewer
        // than i + 1 text lines are shown.
        std::vector<int> shown;
        for (const ShownLine& s : ShownLines(view, view->topRow))
            if (s.line->length > 0) shown.push_back(static_cast<int>(s.line - view->lines));
        return i < shown.size() ? shown[i] : -1;
    }
    // Back links are passed over along with empty lines, which matches a view whose options leave
    // them hidden. Returns -1 after the last text line.
    int NextTextRecord(int record) const {
        for (int r = record + 1; r < view->lineCount; ++r)
            if (view->lines[r].length > 0 && view->lines[r].link != kBackLink) return r;
        return -1;
    }
    int LastTextRecord() const {
        int last = -1;
        for (int r = 0; r < view->lineCount; ++r)
            if (view->lines[r].length > 0 && view->lines[r].link != kBackLink) last = r;
        return last;
    }
    // A string that does not occur gives -1, because npos narrows to that as an int.
    int Find(const AccessibleText& m, const std::u16string& s) const {
        return static_cast<int>(m.text.find(s));
    }
};

TEST_F(AccessibleTextTest, ReadingOrderWithUnicodeLettersWhateverTheDisplayBaseAndOption) {
    struct Case {
        std::int32_t base;
        std::uint32_t reverse;
    };
    // The base and the reverse option change what is drawn, not what is read, so all four pairs
    // must give the same text with letters from U+05D0 on.
    for (Case c :
         {Case{1488, 0}, Case{224, 0}, Case{224, kFlagReverse}, Case{1488, kFlagReverse}}) {
        SCOPED_TRACE(c.base);
        SCOPED_TRACE(c.reverse);
        g_app.font.FontAsciiBase = c.base;
        g_app.Flags = c.reverse;
        LayOut();
        AccessibleText m;
        BuildAccessibleText(view, &m);
        // The stored "21 ba" reads as the word followed by 21: the words change places, but the
        // digits of the number keep their order.
        EXPECT_EQ(m.text, Hebrew("abc") + u"\n" + Hebrew("ccccc dddd") + u"\n" + Hebrew("ab") +
                              u" 21\nHello\n" + Hebrew("ab"))
            << "rules and hidden back links are no paragraphs";
        EXPECT_EQ(m.title, Hebrew("abc"));
        EXPECT_EQ(g_app.Flags, c.reverse);
        // LayOut makes a new view on the next round and overwrites the pointer. After the last
        // round the null keeps TearDown from destroying the same view again.
        DestroyTextView(view, true);
        view = nullptr;
    }
}

TEST_F(AccessibleTextTest, LinksNameTheirCaptionAndTheBackLinkWhereItReturns) {
    LayOut();
    AccessibleText m;
    BuildAccessibleText(view, &m);
    ASSERT_EQ(m.links.size(), 1u);
    EXPECT_EQ(m.links[0].number, 2);
    EXPECT_EQ(m.text.substr(m.links[0].start, m.links[0].end - m.links[0].start), Hebrew("ab"));
    // Newlines stand between paragraphs and not after the last one, so the closing link ends
    // exactly where the text ends.
    EXPECT_EQ(m.links[0].end, static_cast<int>(m.text.size()));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; whatever follows the number is left open.
    EXPECT_EQ(m.links[0].description.rfind(u"Opens article 2", 0), 0u);

    // Showing back links is a view option, and the article to return to comes from
    // g_app.PreviousLesson. The same object is built again, and its two links instead of three
    // show that the old content is replaced.
    view->options = kViewShowBackLinks;
    g_app.PreviousLesson = 7;
    BuildAccessibleText(view, &m);
    ASSERT_EQ(m.links.size(), 2u);
    EXPECT_EQ(m.links[1].number, kBackLink);
    EXPECT_EQ(m.links[1].name.rfind(u"Back to ", 0), 0u);
    EXPECT_EQ(m.links[1].description, u"Returns to article 7");
    EXPECT_EQ(m.text.substr(m.links[1].start), u"<<<");
}

TEST_F(AccessibleTextTest, CharacterBoxesAreWhereTheCharactersAreDrawn) {
    // The drawing direction is set before the layout, and the view is really rendered, so that the
    // boxes can be held against a drawn page.
    for (std::uint32_t reverse : {0u, kFlagReverse}) {
        SCOPED_TRACE(reverse);
        g_app.Flags = reverse;
        LayOut();
        ASSERT_EQ(RenderView(view, true), 0);
        AccessibleText m;
        BuildAccessibleText(view, &m);
        // The first character read of "ccccc dddd" is the last stored one: drawn rightmost, or
        // leftmost with the option that draws the line reversed.
        const int first = Find(m, Hebrew("ccccc"));
        const std::vector<ShownLine> shown = ShownLines(view, view->topRow);
        const ShownLine& line = shown[1];
        // 200 pixels hold the whole paragraph of ten characters, or 80 pixels, on one line. The
        // position worked out below depends on that.
        ASSERT_EQ(line.line->length, 10);
        Rect box;
        ASSERT_TRUE(AccessibleCharacterRect(view, m, first, &box));
        // The tenth stored character starts 9 * 8 = 72 pixels into the line; drawn reversed, it
        // starts at 0.
        const int x = line.line->x + (reverse ? 0 : 72);
        EXPECT_EQ(box.left, x);
        EXPECT_EQ(box.right, x + 8);
        EXPECT_EQ(box.top, line.y);
        EXPECT_EQ(box.bottom, line.y + line.line->height);
        // The way back from a point to an offset: three pixels into the box finds the same
        // character, and one pixel left of the line finds none.
        EXPECT_EQ(AccessibleOffsetAt(view, m, x + 3, line.y + 1), first);
        EXPECT_EQ(AccessibleOffsetAt(view, m, line.line->x - 1, line.y + 1), -1);
        Rect end;
        // The offset before the paragraph's first character is the newline after the title. It has
        // a place too, so a magnifier has something to follow there.
        ASSERT_TRUE(AccessibleCharacterRect(view, m, first - 1, &end)) << "a paragraph end";
        EXPECT_EQ(end.left, end.right) << "empty, where the line before it ends";
        EXPECT_EQ(end.top, shown[0].y);
        DestroyTextView(view, true);
        view = nullptr;
    }
}

TEST_F(AccessibleTextTest, TheVisibleRangeFollowsTheTopRowAndHiddenLinesAreOutsideTheArea) {
    LayOut(56, 64);  // seven characters wide: "ccccc dddd" takes two lines
    AccessibleText m;
    BuildAccessibleText(view, &m);
    int start = -1, end = -1;
    AccessibleVisibleRange(view, m, &start, &end);
    EXPECT_EQ(start, 0);
    Rect box;
    // "Hello" is in the text although it is scrolled out of sight. Its box is still reported, with
    // a position below the area, and just the visible range leaves it out.
    const int latin = Find(m, u"Hello");
    ASSERT_TRUE(AccessibleCharacterRect(view, m, latin, &box));
    EXPECT_GE(box.top, view->top + view->height) << "below the shown part";
    EXPECT_LT(end, latin);

    ASSERT_EQ(ScrollRows(view, 4, true, true), 0);
    AccessibleVisibleRange(view, m, &start, &end);
    EXPECT_GT(start, 0);
    ASSERT_TRUE(AccessibleCharacterRect(view, m, 0, &box));
    EXPECT_LE(box.bottom, view->top) << "the title is scrolled away, above the area";
    // The first visible character must lie at or below 20, the top given to MakeView by LayOut.
    EXPECT_TRUE(AccessibleCharacterRect(view, m, start, &box));
    EXPECT_GE(box.top, 20);
}

TEST_F(AccessibleTextTest, LinesAreTheViewsLinesInReadingOrderAndCoverTheText) {
    LayOut(56, 300);  // "ccccc dddd" wraps: "ccccc" is read first, on the first line drawn
    AccessibleText m;
    BuildAccessibleText(view, &m);
    const std::vector<AccessibleLine> lines = AccessibleLines(view, m);
    std::vector<std::u16string> texts;
    for (const AccessibleLine& l : lines) texts.push_back(m.text.substr(l.start, l.end - l.start));
    // The space at the wrap belongs to the line before it, and the newline to the last line of its
    // paragraph. That way no character falls between two lines.
    EXPECT_EQ(texts, (std::vector<std::u16string>{Hebrew("abc") + u"\n", Hebrew("ccccc "),
                                                  Hebrew("dddd") + u"\n", Hebrew("ab") + u" 21\n",
                                                  u"Hello\n", Hebrew("ab")}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().start, 0);
    EXPECT_EQ(lines.back().end, static_cast<int>(m.text.size()));
    // Each range begins where the one before ends, so together with the two checks above they
    // cover the whole text without gap or overlap. Records must rise but may skip, as the rule has
    // no text line.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].end, lines[i + 1].start);
        EXPECT_LT(lines[i].record, lines[i + 1].record) << "top to bottom";
    }
    EXPECT_EQ(AccessibleLineIndex(lines, 0), 0);
    EXPECT_EQ(AccessibleLineIndex(lines, lines[2].start), 2);
    EXPECT_EQ(AccessibleLineIndex(lines, lines[2].end - 1), 2);
    // The offset just past the text, where a caret can stand, counts as part of the last line.
    // With no lines at all the answer is -1.
    EXPECT_EQ(AccessibleLineIndex(lines, static_cast<int>(m.text.size())),
              static_cast<int>(lines.size()) - 1);
    EXPECT_EQ(AccessibleLineIndex({}, 0), -1);
}

TEST_F(AccessibleTextTest, TheReadingLineFollowsTheViewUntilStepsAndStepsThroughTheLastPage) {
    // Six one-row Latin lines, three of them shown.
    MakeView(200, 50, 10, 20);
    ASSERT_EQ(Layout({{0x41, 0, "one"},
                      {0x41, 0, "two"},
                      {0x41, 0, "three"},
                      {0x41, 0, "four"},
                      {0x41, 0, "five"},
                      {0x41, 0, "six"}}),
              0);
    ASSERT_EQ(RenderView(view, true), 0);
    ASSERT_EQ(view->rowsShown, 3);
    EXPECT_EQ(ReadingLine(view), ShownTextRecord(0));

    // Down scrolls a row and steps to the next text line, also once the view stops scrolling.
    bool steppedWithoutScrolling = false;
    // One round more than there are rows, so the end is reached and tried again. Three rounds
    // scroll topRow from 0 to 3, where the last page is full; records 4 and 5 can then be reached
    // by stepping alone.
    for (int i = 0; i <= view->rowCount; ++i) {
        const int before = ReadingLine(view);
        const std::uint16_t top = view->topRow;
        ScrollRows(view, 1, true, true);
        // The step needs the line that was read before the scroll, because scrolling by itself
        // moves the reading line along with the view.
        StepReadingLine(view, before, 1);
        const int now = ReadingLine(view);
        if (now != before) {
            EXPECT_EQ(now, NextTextRecord(before)) << "no line is passed over";
        }
        if (now != before && view->topRow == top) steppedWithoutScrolling = true;
    }
    EXPECT_TRUE(steppedWithoutScrolling);
    EXPECT_EQ(ReadingLine(view), LastTextRecord());
    // Up comes back line by line.
    for (int i = 0; i < 2; ++i) {
        // Coming back, the line after the new reading line must be the one just left: from 5 to 4,
        // then to 3.
        const int before = ReadingLine(view);
        ScrollRows(view, -1, true, true);
        StepReadingLine(view, before, -1);
        EXPECT_EQ(NextTextRecord(ReadingLine(view)), before);
    }
    // Anything else that moves the view puts it back on the first line shown.
    ScrollRows(view, -100, true, true);
    EXPECT_EQ(ReadingLine(view), ShownTextRecord(0));

    // A search match shown: the match's line, also when it is not the first shown.
    view->markStart = static_cast<std::uint16_t>(view->lines[2].offset + 1);
    view->markEnd = static_cast<std::uint16_t>(view->markStart + 2);
    ReadSearchMatch(view);
    EXPECT_EQ(ReadingLine(view), 2);
    ScrollRows(view, 1, true, true);
    EXPECT_EQ(ReadingLine(view), ShownTextRecord(0)) << "and it follows the view again";
}

}  // namespace
}  // namespace tavrel::testing
