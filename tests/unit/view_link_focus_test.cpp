// Links from the keyboard (Tab, Shift+Tab, Space and the focus ring) on the main window, over the
// test volume: article 1 has back links and five article links at its end.
#include <gtest/gtest.h>

#include <vector>

#include "app_fixture.h"
#include "platform/fake/fake.h"
#include "view/link_focus.h"

namespace tavrel::testing {
namespace {

class LinkFocusTest : public AppTest {
  protected:
    bool Tab(bool shift = false) {
        return Press(Key::Tab, shift ? Modifiers::Shift : Modifiers::None);
    }
    std::vector<const LineRecord*> Links() const { return ViewLinks(View()); }
    bool Shown(int index) const {
        Rect box;
        return LinkBox(View(), Links()[static_cast<std::size_t>(index)], &box);
    }
    // The red one-pixel frames drawn since the surface's calls were last cleared.
    std::vector<Rect> Rings() const {
        std::vector<Rect> out;
        for (const fake::DrawCall& c : fake::DrawCalls(View()->dc))
            if (c.kind == fake::DrawKind::Rectangle && c.penColour == kColourRed && c.brushHollow)
                out.push_back(c.box);
        return out;
    }
};

TEST_F(LinkFocusTest, TabScrollsDownToTheFirstLinkAndDrawsTheRingInsideItsBox) {
    ASSERT_NE(Open(1), nullptr);
    ASSERT_EQ(Links().size(), 5u);  // back links hidden: no history
    ASSERT_FALSE(Shown(0)) << "the links must start below the first page for this test";
    fake::ClearDrawCalls(View()->dc);
    EXPECT_TRUE(Tab());
    EXPECT_EQ(FocusedLink(), 0);
    EXPECT_TRUE(Shown(0));
    // Scrolled only as far as needed: one row less and the link is not shown whole.
    const std::uint16_t top = Top();
    EXPECT_GT(top, 0);
    ScrollRows(View(), -1, false, false);
    EXPECT_FALSE(Shown(0));
    ScrollRows(View(), 1, false, false);
    EXPECT_EQ(fake::ScrollBarOf(window_).position, top);

    Rect box;
    ASSERT_TRUE(LinkBox(View(), Links()[0], &box));
    const std::vector<Rect> rings = Rings();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].left, box.left + 2);
    EXPECT_EQ(rings[0].top, box.top + 1);
    EXPECT_EQ(rings[0].right, box.right - 2);
    EXPECT_EQ(rings[0].bottom, box.bottom - 1);
}

TEST_F(LinkFocusTest, TabAndShiftTabStepAndWrapAroundTheArticle) {
    ASSERT_NE(Open(1), nullptr);
    EXPECT_TRUE(Tab(true));  // no focus: Shift+Tab takes the last link
    EXPECT_EQ(FocusedLink(), 4);
    EXPECT_TRUE(Shown(4));
    Tab();  // past the last: back to the first
    EXPECT_EQ(FocusedLink(), 0);
    EXPECT_TRUE(Shown(0));
    Tab();
    Tab();
    EXPECT_EQ(FocusedLink(), 2);
    Tab(true);
    EXPECT_EQ(FocusedLink(), 1);
    SetTop(0);  // scrolled away by other means: the next Tab brings the link back
    Tab();
    EXPECT_EQ(FocusedLink(), 2);
    EXPECT_TRUE(Shown(2));
}

TEST_F(LinkFocusTest, TabTakesTheFirstLinkAlreadyShownWithoutScrolling) {
    ASSERT_NE(Open(1), nullptr);
    SetTop(View()->maxTopRow);
    ASSERT_TRUE(Shown(0) && Shown(4));
    const std::uint16_t top = Top();
    Tab();
    EXPECT_EQ(FocusedLink(), 0);
    EXPECT_EQ(Top(), top);
}

TEST_F(LinkFocusTest, SpaceFollowsTheFocusedLinkAndTheSwitchDropsTheRing) {
    ASSERT_NE(Open(1), nullptr);
    EXPECT_TRUE(Press(Key::Space));  // nothing focused: nothing happens
    EXPECT_EQ(g_app.Lesson, 1);
    Tab();
    Tab();  // the link to article 3
    const std::uint16_t row = Top();
    fake::ClearDrawCalls(View()->dc);
    EXPECT_TRUE(Press(Key::Space));
    EXPECT_EQ(g_app.Lesson, 3);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(g_app.PreviousLesson, 1);
    EXPECT_EQ(g_app.PreviousPosition, row);
    EXPECT_EQ(FocusedLink(), -1);
    EXPECT_TRUE(Rings().empty()) << "the new article was drawn with a ring";
    Press(Key::Space);
    EXPECT_EQ(g_app.Lesson, 3);
}

TEST_F(LinkFocusTest, SpaceOnTheBackLinkReturnsWhereTheJumpStarted) {
    ASSERT_NE(Open(1), nullptr);
    Tab();  // link to article 2, scrolled down to it
    const std::uint16_t row = Top();
    Press(Key::Space);
    ASSERT_EQ(g_app.Lesson, 2);
    ASSERT_EQ(View()->options & kViewShowBackLinks, kViewShowBackLinks);
    Tab();  // article 2 starts with its back link
    ASSERT_GE(FocusedLink(), 0);
    ASSERT_EQ(Links()[static_cast<std::size_t>(FocusedLink())]->link, kBackLink);
    Press(Key::Space);
    EXPECT_EQ(g_app.Lesson, 1);
    EXPECT_EQ(Top(), row);
    EXPECT_EQ(g_app.PreviousLesson, 0);
}

TEST_F(LinkFocusTest, OtherSwitchesAndResizesTreatTheFocusAsTheyShould) {
    ASSERT_NE(Open(1), nullptr);
    Tab();
    Tab();
    fake::ResizeClient(window_, 300, 260);  // a new layout keeps the same link focused
    EXPECT_EQ(FocusedLink(), 1);
    Press(Key::Right);
    EXPECT_EQ(FocusedLink(), -1);
}

TEST_F(LinkFocusTest, AnArticleWithoutLinksIgnoresTab) {
    ASSERT_NE(Open(6), nullptr);
    ASSERT_TRUE(Links().empty());  // its only link is a back link, hidden without history
    const std::uint16_t top = Top();
    EXPECT_TRUE(Tab());
    EXPECT_EQ(FocusedLink(), -1);
    EXPECT_EQ(Top(), top);
}

}  // namespace
}  // namespace tavrel::testing
