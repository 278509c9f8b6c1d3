// The main view's accessible text: reading order, one paragraph per item, and the geometry a
// magnifier follows, on the fake surface (8 pixels a character).
#include <gtest/gtest.h>

#include <string>

#include "view/accessible_text.h"
#include "view/link_focus.h"
#include "view_fixture.h"

namespace tavrel::testing {
namespace {

// Hebrew is stored in visual order, so "cba" in the items is read as "abc". The tests compare
// offsets in the built text with the lines laid out from these items.
class AccessibleTextTest : public ViewTest {
  protected:
    // Title, a paragraph that wraps in 56 pixels, a number inside Hebrew, a Latin line, a rule,
    // a link to article 2 and a back link.
    void LayOut(std::int32_t width = 200, std::int32_t height = 300) {
        // The text area starts at (10, 20) rather than at the origin, so a box computed without
        // that offset would be wrong.
        MakeView(width, height, 10, 20);
        // The link number and its caption are separate literals because a hex escape takes in
        // every hex digit that follows, and 'b' and 'a' are hex digits.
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
    // Gives -1 when the text is absent, since npos converts to -1.
    int Find(const AccessibleText& m, const std::u16string& s) const {
        return static_cast<int>(m.text.find(s));
    }
};

TEST_F(AccessibleTextTest, ReadingOrderWithUnicodeLettersWhateverTheDisplayBaseAndOption) {
    struct Case {
        std::int32_t base;
        std::uint32_t reverse;
    };
    // The expected text is the same for all four combinations: letters come out as Unicode Hebrew,
    // and "21 ba" as the letters first and then 21 with its digits unturned.
    for (Case c :
         {Case{1488, 0}, Case{224, 0}, Case{224, kFlagReverse}, Case{1488, kFlagReverse}}) {
        SCOPED_TRACE(c.base);
        SCOPED_TRACE(c.reverse);
        // The base has to be set before LayOut, because the view is created with the font of g_app
        // at that moment.
        g_app.font.FontAsciiBase = c.base;
        g_app.Flags = c.reverse;
        LayOut();
        AccessibleText m;
        BuildAccessibleText(view, &m);
        EXPECT_EQ(m.text, Hebrew("abc") + u"\n" + Hebrew("ccccc dddd") + u"\n" + Hebrew("ab") +
                              u" 21\nHello\n" + Hebrew("ab"))
            << "rules and hidden back links are no paragraphs";
        EXPECT_EQ(m.title, Hebrew("abc"));
        EXPECT_EQ(g_app.Flags, c.reverse);
        // The view is destroyed and nulled in each round, since the next LayOut overwrites the
        // pointer and TearDown destroys whatever it still holds.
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
    // start and end are offsets into the text, with end exclusive.
    EXPECT_EQ(m.text.substr(m.links[0].start, m.links[0].end - m.links[0].start), Hebrew("ab"));
    EXPECT_EQ(m.links[0].end, static_cast<int>(m.text.size()));
    EXPECT_EQ(m.links[0].description.rfind(u"Opens article 2", 0), 0u);

    // Back links are laid out in either case, so switching the option needs no new layout. The
    // same object is filled again, and a count of 2 instead of 3 shows that its old links were
    // dropped.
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
        // Entry 0 is the title, so entry 1 is the wrapped paragraph, which fits on one line at
        // this width.
        const std::vector<ShownLine> shown = ShownLines(view, view->topRow);
        const ShownLine& line = shown[1];
        ASSERT_EQ(line.line->length, 10);
        Rect box;
        ASSERT_TRUE(AccessibleCharacterRect(view, m, first, &box));
        // Ten characters of 8 pixels take 80, so the rightmost one starts at 72.
        const int x = line.line->x + (reverse ? 0 : 72);
        EXPECT_EQ(box.left, x);
        EXPECT_EQ(box.right, x + 8);
        EXPECT_EQ(box.top, line.y);
        EXPECT_EQ(box.bottom, line.y + line.line->height);
        // Any point inside a box maps back to its character, here 3 pixels in. One pixel left of
        // the line belongs to no character and gives -1.
        EXPECT_EQ(AccessibleOffsetAt(view, m, x + 3, line.y + 1), first);
        EXPECT_EQ(AccessibleOffsetAt(view, m, line.line->x - 1, line.y + 1), -1);
        EXPECT_FALSE(AccessibleCharacterRect(view, m, first - 1, &box)) << "a paragraph end";
        DestroyTextView(view, true);
        view = nullptr;
    }
}

TEST_F(AccessibleTextTest, TheVisibleRangeFollowsTheTopRowAndHiddenLinesHaveNoBox) {
    LayOut(56, 64);  // seven characters wide: "ccccc dddd" takes two lines
    AccessibleText m;
    BuildAccessibleText(view, &m);
    int start = -1, end = -1;
    AccessibleVisibleRange(view, m, &start, &end);
    EXPECT_EQ(start, 0);
    Rect box;
    const int latin = Find(m, u"Hello");
    EXPECT_FALSE(AccessibleCharacterRect(view, m, latin, &box)) << "below the shown part";
    // The line is laid out but not shown, so the visible range must end before it.
    EXPECT_LT(end, latin);

    ASSERT_EQ(ScrollRows(view, 4, true, true), 0);
    AccessibleVisibleRange(view, m, &start, &end);
    EXPECT_GT(start, 0);
    EXPECT_FALSE(AccessibleCharacterRect(view, m, 0, &box)) << "the title is scrolled away";
    EXPECT_TRUE(AccessibleCharacterRect(view, m, start, &box));
    // 20 is the top of the text area; the first visible character may not lie above it.
    EXPECT_GE(box.top, 20);
}

}  // namespace
}  // namespace tavrel::testing
