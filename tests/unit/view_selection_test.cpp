// Selection in reading order: drags over lines, items and both directions, the passage they give,
// and the main window's pointer rules (a short move stays a click, Shift+click, Esc, a switch).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/pointer.h"
#include "app_fixture.h"
#include "export/clipboard.h"
#include "resources/menu.h"
#include "view/accessible_text.h"
#include "view/link_focus.h"
#include "view/selection.h"
#include "view_fixture.h"

namespace tavrel::testing {
namespace {

constexpr std::int32_t kChar = 8;  // the fake's advance

// Two items in a width of nine characters:
//   Latin "abcd efgh ijkl" at offset 2: lines "abcd efgh" (offset 2) and "ijkl" (offset 12);
//   Hebrew, stored "ihg fed cba" (reading "abc def ghi") at offset 19, right-aligned: lines
//   "fed cba" (offset 23, x 16) and "ihg" (offset 19, x 48).
std::initializer_list<Item> TwoItems() {
    static const std::initializer_list<Item> items = {
        {0x01, 0, "abcd efgh ijkl"},
        {0x31, 0, "ihg fed cba"},
    };
    return items;
}

class SelectionTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        ClearSelection();
        MakeView(9 * kChar, 200);
        ASSERT_EQ(Layout(TwoItems()), 0);
        g_app.view = view;
    }
    void TearDown() override {
        g_app.view = nullptr;
        ClearSelection();
        ViewTest::TearDown();
    }
    // The point at boundary `b` from the left of shown line `index`, halfway down it.
    std::pair<int, int> At(int index, int b) const {
        const std::vector<ShownLine> shown = ShownLines(view, 0);
        const ShownLine& s = shown.at(static_cast<std::size_t>(index));
        return {s.line->x + b * kChar, s.y + s.line->height / 2};
    }
    int PositionAt(int index, int b) const {
        auto [x, y] = At(index, b);
        return ReadingPositionAt(view, x, y);
    }
};

std::u16string Latin(const char* s) {
    return std::u16string(s, s + std::char_traits<char>::length(s));
}

TEST_F(SelectionTest, DragsGiveThePassageInReadingOrder) {
    struct Case {
        const char* name;
        int fromLine, fromB, toLine, toB;
        std::u16string passage;
    };
    const Case cases[] = {
        {"within a Latin line, rightwards", 0, 1, 0, 4, Latin("bcd")},
        {"within a Latin line, leftwards", 0, 4, 0, 1, Latin("bcd")},
        {"across the lines of a Latin item", 0, 5, 1, 2, Latin("efgh ij")},
        {"back across the lines of a Latin item", 1, 2, 0, 5, Latin("efgh ij")},
        // Hebrew lines are drawn right to left: their left end is where reading stops.
        {"within a Hebrew line, rightwards", 2, 0, 2, 4, Hebrew(" def")},
        {"within a Hebrew line, leftwards", 2, 4, 2, 0, Hebrew(" def")},
        {"across the lines of a Hebrew item", 2, 1, 3, 2, Hebrew("f g")},
        {"back across the lines of a Hebrew item", 3, 2, 2, 1, Hebrew("f g")},
        {"from a Latin item into a Hebrew one", 1, 2, 2, 4, Latin("kl\n") + Hebrew("abc")},
        {"from a Hebrew item back into a Latin one", 2, 4, 1, 2, Latin("kl\n") + Hebrew("abc")},
        {"a whole Hebrew line from its right end", 2, 7, 2, 0, Hebrew("abc def")},
    };
    for (const Case& c : cases) {
        const int from = PositionAt(c.fromLine, c.fromB);
        const int to = PositionAt(c.toLine, c.toB);
        ASSERT_GE(from, 0) << c.name;
        ASSERT_GE(to, 0) << c.name;
        SetSelection(static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to));
        EXPECT_EQ(PassageText(view->text, SelectedRange()), c.passage) << c.name;
    }
}

TEST_F(SelectionTest, TheScreenReaderIsToldTheSameUnits) {
    AccessibleText model;
    BuildAccessibleText(view, &model);
    const struct {
        int fromLine, fromB, toLine, toB;
        std::u16string said;
    } cases[] = {
        {0, 1, 0, 4, Latin("bcd")},
        {2, 1, 3, 2, Hebrew("f g")},
        {1, 2, 2, 4, Latin("kl\n") + Hebrew("abc")},
    };
    for (const auto& c : cases) {
        int start = -1, end = -1;
        const int from = PositionAt(c.fromLine, c.fromB), to = PositionAt(c.toLine, c.toB);
        AccessibleSelection(view, model, std::min(from, to), std::max(from, to), &start, &end);
        ASSERT_LE(start, end);
        EXPECT_EQ(model.text.substr(static_cast<std::size_t>(start),
                                    static_cast<std::size_t>(end - start)),
                  c.said);
    }
    int start = -1, end = -1;
    AccessibleSelection(view, model, 5, 5, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST_F(SelectionTest, PointsOffTheTextFindTheNearestLineAndItsEnds) {
    const std::vector<ShownLine> shown = ShownLines(view, 0);
    const ShownLine& last = shown.back();
    // Below everything: the last line ("ihg", read last); left of it is its reading end.
    EXPECT_EQ(ReadingPositionAt(view, 0, last.y + 500), 19 + 11);
    // Above the first line and far right: the end of "abcd efgh".
    EXPECT_EQ(ReadingPositionAt(view, 1000, -50), 2 + 9);
    EXPECT_EQ(ReadingPositionAt(nullptr, 0, 0), -1);
}

TEST_F(SelectionTest, TheReverseOptionTurnsHebrewHitsAround) {
    g_app.Flags |= kFlagReverse;  // Hebrew lines now drawn in reading order, left to right
    const int from = PositionAt(2, 0), to = PositionAt(2, 3);
    SetSelection(static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to));
    EXPECT_EQ(PassageText(view->text, SelectedRange()), Hebrew("abc"));
}

TEST_F(SelectionTest, TheSelectionIsDrawnOverTheLinesItCovers) {
    SetSelection(static_cast<std::uint16_t>(PositionAt(1, 2)),
                 static_cast<std::uint16_t>(PositionAt(2, 4)));
    fake::ClearDrawCalls(dc);
    RenderView(view, true);
    std::vector<std::u16string> highlighted;
    for (const fake::DrawCall& c : Texts())
        if (c.bkColour == kSelectionBack) highlighted.push_back(c.text);
    // "kl" on the Latin line; "cba" at the right end of the Hebrew line, as stored.
    EXPECT_EQ(highlighted, (std::vector<std::u16string>{Latin("kl"), Hebrew("cba")}));
    // Printing draws through another view: never a selection.
    g_app.view = nullptr;
    fake::ClearDrawCalls(dc);
    RenderView(view, true);
    for (const fake::DrawCall& c : Texts()) EXPECT_NE(c.bkColour, kSelectionBack);
}

TEST_F(SelectionTest, PassageArticleKeepsItemsAndDropsPartialIndents) {
    std::vector<std::uint8_t> bytes = ArticleBytes({
        {0x01, 5, "one two"},
        {0x87, 160, ""},  // a rule with an empty line after it
        {0x81, 3, "three"},
    });
    const std::uint16_t start = 6;  // "two"
    const std::uint16_t end = 17;   // "th" of "three", the third item's text starting at 15
    const std::vector<std::uint8_t> passage = PassageArticle(bytes.data(), {start, end});
    // The partial items lose their indent, the last its empty line; the rule comes whole.
    std::vector<std::uint8_t> expected =
        ArticleBytes({{0x01, 0, "two"}, {0x87, 160, ""}, {0x01, 0, "th"}});
    expected.push_back(0);
    EXPECT_EQ(passage, expected);
    EXPECT_TRUE(PassageArticle(bytes.data(), {start, start}).empty());
    EXPECT_TRUE(PassageArticle(nullptr, {start, end}).empty());
}

// ---- the main window ---------------------------------------------------------------------------

class SelectionAppTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ClearSelection();
    }
    void TearDown() override {
        ClearSelection();
        AppTest::TearDown();
    }
    // Article 6's window showing the two items instead.
    void OpenTwoItems() {
        // A text area nine characters wide, within the gutters of 10 on either side.
        ASSERT_NE(Open(6, 0, 9 * kChar + 20), nullptr);
        ASSERT_EQ(SwitchArticle(6, Article(TwoItems()), 0, false), 0);
        RenderView(View(), true);
    }
    std::pair<int, int> At(int index, int b) const {
        const std::vector<ShownLine> shown = ShownLines(View(), Top());
        const ShownLine& s = shown.at(static_cast<std::size_t>(index));
        return {s.line->x + b * kChar, s.y + s.line->height / 2};
    }
    void Drag(std::pair<int, int> from, std::pair<int, int> to,
              Modifiers modifiers = Modifiers::None) {
        fake::Drag(window_, from.first, from.second, to.first, to.second, modifiers);
    }
};

TEST_F(SelectionAppTest, CopyAndAppendTakeOnlyThePassage) {
    g_app.font.FontAsciiBase = 224;  // plain text
    OpenTwoItems();
    Drag(At(0, 5), At(1, 2));
    ASSERT_TRUE(HasSelection());
    EXPECT_TRUE(Choose(kCmdCopy));
    EXPECT_EQ(fake::ClipboardText(), u"efgh ij");
    // Append after what is there, with no separator; the 8-bit base keeps the drawn order.
    Drag(At(2, 0), At(2, 3));
    EXPECT_TRUE(Choose(kCmdAppend));
    std::u16string drawn;
    for (char c : std::string("fed")) drawn.push_back(static_cast<char16_t>(0xE0 + (c - 'a')));
    EXPECT_EQ(fake::ClipboardText(), u"efgh ij" + drawn);
}

TEST_F(SelectionAppTest, TheUnicodeBaseCopiesThePassageAsRtfInReadingOrder) {
    OpenTwoItems();            // base 1488
    Drag(At(2, 7), At(2, 4));  // "abc", read from the line's right end
    EXPECT_TRUE(Choose(kCmdCopy));
    // Beside the RTF the same passage as plain text, for programs that take no RTF.
    EXPECT_EQ(fake::ClipboardText().substr(0, 3), u"\u05D0\u05D1\u05D2");
    EXPECT_NE(fake::ClipboardRtf().find("\\u1488\\u1489\\u1490\\par"), std::string::npos)
        << fake::ClipboardRtf();
}

TEST_F(SelectionAppTest, WithoutASelectionCopyStillTakesTheWholeArticle) {
    g_app.font.FontAsciiBase = 224;
    OpenTwoItems();
    EXPECT_TRUE(Choose(kCmdCopy));
    EXPECT_EQ(fake::ClipboardText().substr(0, 16), u"abcd efgh ijkl\r\n");
}

TEST_F(SelectionAppTest, ShiftClickExtendsAndAClickEscOrASwitchClears) {
    g_app.font.FontAsciiBase = 224;
    OpenTwoItems();
    Drag(At(0, 1), At(0, 3));
    auto [x, y] = At(1, 2);
    fake::Click(window_, x, y, Modifiers::Shift);
    EXPECT_EQ(PassageText(View()->text, SelectedRange()), u"bcd efgh ij");

    auto [cx, cy] = At(0, 2);
    Click(cx, cy);
    EXPECT_FALSE(HasSelection()) << "a click elsewhere clears";

    Drag(At(0, 1), At(0, 3));
    EXPECT_TRUE(Press(Key::Escape));
    EXPECT_FALSE(HasSelection());
    EXPECT_FALSE(Press(Key::Escape)) << "without a selection Esc is not the reader's";

    Drag(At(0, 1), At(0, 3));
    EXPECT_TRUE(Press(Key::Left));
    ASSERT_EQ(g_app.Lesson, 5);
    EXPECT_FALSE(HasSelection()) << "another article drops the selection";
}

TEST_F(SelectionAppTest, AMoveOfAFewPixelsStaysAClickThatPages) {
    ASSERT_NE(Open(6), nullptr);
    ASSERT_GT(View()->maxTopRow, 0);
    const int x = View()->left + View()->width / 2;
    const int y = View()->top + View()->height - 20;  // lower half: pages forward
    fake::Drag(window_, x, y, x + kDragThreshold, y - kDragThreshold);
    EXPECT_FALSE(HasSelection());
    EXPECT_GT(Top(), 0) << "the press and release paged as a click does";
    const std::uint16_t top = Top();
    fake::Drag(window_, x, y, x, y - kDragThreshold - 20);
    EXPECT_TRUE(HasSelection());
    EXPECT_EQ(Top(), top) << "a drag never pages";
}

}  // namespace
}  // namespace tavrel::testing
