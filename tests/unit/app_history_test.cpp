// Back and Forward: the history list's rules as a table of switch sequences, and the main
// window's Back and Forward through its keys, mouse buttons and Go menu items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/history.h"
#include "resources/menu.h"
#include "unit/app_fixture.h"

namespace tavrel {

inline void PrintTo(const HistoryPlace& p, std::ostream* os) {
    *os << p.article << "@" << p.topRow;
}

namespace {

// ---- the list's rules ---------------------------------------------------------------------

// One step of a sequence: "s A R" a switch to article A, the article left showing row R; "b R"
// and "f R" Back and Forward with the shown article at row R (a refused step changes nothing).
struct Step {
    char what;
    int article, row;
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    // The places after the steps, and which one is shown.
    std::vector<HistoryPlace> places;
    int current;
};

std::vector<HistoryPlace> Places(const History& h) {
    return std::vector<HistoryPlace>(h.places, h.places + h.count);
}

History RunSteps(const std::vector<Step>& steps, std::uint16_t start) {
    History h;
    std::uint16_t shown = start;
    for (const Step& s : steps) {
        const auto row = static_cast<std::uint16_t>(s.row);
        if (s.what == 's') {
            const auto to = static_cast<std::uint16_t>(s.article);
            HistoryRecord(h, {shown, row}, {to, 0});
            shown = to;
        } else {
            const int delta = s.what == 'b' ? -1 : 1;
            const HistoryPlace target = HistoryTarget(h, delta);
            if (target.article == 0) continue;
            HistoryMoved(h, delta, row);
            shown = target.article;
        }
    }
    return h;
}

TEST(HistoryRules, SwitchSequences) {
    const SequenceCase cases[] = {
        {"nothing recorded: no way back or forward", {{'b', 0, 3}, {'f', 0, 3}}, {}, 0},
        {"one switch keeps the row it left", {{'s', 2, 7}}, {{1, 7}, {2, 0}}, 1},
        {"back returns to the row left, forward to the row shown there",
         {{'s', 2, 7}, {'b', 0, 4}, {'f', 0, 9}},
         {{1, 9}, {2, 4}},
         1},
        {"back at the start refuses", {{'s', 2, 0}, {'b', 0, 1}, {'b', 0, 5}}, {{1, 0}, {2, 1}}, 0},
        {"forward at the end refuses", {{'s', 2, 0}, {'f', 0, 3}}, {{1, 0}, {2, 0}}, 1},
        {"a switch after going back drops the forward part",
         {{'s', 2, 0}, {'s', 3, 5}, {'b', 0, 6}, {'b', 0, 2}, {'s', 4, 8}},
         {{1, 8}, {4, 0}},
         1},
        {"a switch to the article shown records it again", {{'s', 1, 12}}, {{1, 12}, {1, 0}}, 1},
        {"the same article twice in a row is two places",
         {{'s', 2, 0}, {'s', 3, 0}, {'s', 2, 4}},
         {{1, 0}, {2, 0}, {3, 4}, {2, 0}},
         3},
    };
    for (const SequenceCase& c : cases) {
        const History h = RunSteps(c.steps, 1);
        EXPECT_EQ(Places(h), c.places) << c.name;
        if (!c.places.empty()) {
            EXPECT_EQ(h.current, c.current) << c.name;
        }
        EXPECT_EQ(HistoryCanGo(h, -1), h.count > 0 && h.current > 0) << c.name;
        EXPECT_EQ(HistoryCanGo(h, 1), h.count > 0 && h.current + 1 < h.count) << c.name;
    }
}

TEST(HistoryRules, KeepsAHundredStepsAndDropsTheOldest) {
    std::vector<Step> steps;
    for (int i = 0; i < 150; ++i) steps.push_back({'s', 1 + (i + 1) % 47, i});
    History h = RunSteps(steps, 1);
    ASSERT_EQ(h.count, kHistorySteps + 1);
    int backs = 0;
    while (HistoryCanGo(h, -1)) HistoryMoved(h, -1, 0), ++backs;
    EXPECT_EQ(backs, kHistorySteps);
    // Of the 151 places the first 50 went: the oldest kept is the one switch 50 reached
    // (article 1 + 50 % 47) with the row switch 51 left it at.
    EXPECT_EQ(h.places[0], (HistoryPlace{4, 50}));
    EXPECT_EQ(h.current, 0);
}

// ---- the main window ----------------------------------------------------------------------

class HistoryTest : public testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        fake::SetAccelerators(kAccelerators, kAcceleratorCount);
    }
    bool BackEnabled() { return IsMenuItemEnabled(GetMenu(window_), kCmdBack); }
    bool ForwardEnabled() { return IsMenuItemEnabled(GetMenu(window_), kCmdForward); }
    void ScrollTo(std::uint16_t row) {
        View()->topRow = row;
        RenderView(View(), true);
    }
};

TEST_F(HistoryTest, MenuItemsAreDisabledAtTheEnds) {
    ASSERT_TRUE(Open(2));
    EXPECT_FALSE(BackEnabled());
    EXPECT_FALSE(ForwardEnabled());
    Press(Key::Right);  // Next: article 3
    EXPECT_TRUE(BackEnabled());
    EXPECT_FALSE(ForwardEnabled());
    Choose(kCmdBack);
    EXPECT_EQ(g_app.Lesson, 2);
    EXPECT_FALSE(BackEnabled());
    EXPECT_TRUE(ForwardEnabled());
    Choose(kCmdForward);
    EXPECT_EQ(g_app.Lesson, 3);
    EXPECT_TRUE(BackEnabled());
    EXPECT_FALSE(ForwardEnabled());
}

TEST_F(HistoryTest, KeysAndMouseButtonsGoBackAndForwardToTheRowsLeft) {
    ASSERT_TRUE(Open(6));
    ScrollTo(5);
    const std::uint16_t left = Top();
    ASSERT_GT(left, 0);
    Press(Key::Left);  // Previous: article 5, row 0
    ASSERT_EQ(g_app.Lesson, 5);
    EXPECT_TRUE(Press(Key::Left, Modifiers::Alt));
    EXPECT_EQ(g_app.Lesson, 6);
    EXPECT_EQ(Top(), left);
    EXPECT_TRUE(Press(Key::Right, Modifiers::Alt));
    EXPECT_EQ(g_app.Lesson, 5);
    fake::PressMouseButton(window_, MouseButton::Back);
    EXPECT_EQ(g_app.Lesson, 6);
    fake::PressMouseButton(window_, MouseButton::Forward);
    EXPECT_EQ(g_app.Lesson, 5);
    // Alt+Left at the start of the history stays where it is.
    Press(Key::Left, Modifiers::Alt);
    Press(Key::Left, Modifiers::Alt);
    EXPECT_EQ(g_app.Lesson, 6);
    // Where no accelerator takes Alt+Left (the keys reach the view), it is no step either.
    fake::SetAccelerators(nullptr, 0);
    EXPECT_FALSE(Press(Key::Left, Modifiers::Alt));
    EXPECT_FALSE(Press(Key::Right, Modifiers::Alt));
    EXPECT_EQ(g_app.Lesson, 6);
}

TEST_F(HistoryTest, EverySwitchRecordsAndTheBackLinkKeepsItsOwnMeaning) {
    ASSERT_TRUE(Open(1));
    GoToArticle(window_, 3, 0, true);  // a link from 1 to 3
    EXPECT_EQ(g_app.PreviousLesson, 1);
    Choose(kCmdNextArticle);  // 4
    Choose(kCmdThisWeek);     // a second start hands over This Week the same way
    const std::uint16_t week = g_app.Lesson;
    Choose(kCmdBack);
    EXPECT_EQ(g_app.Lesson, 4);
    // Back is a switch other than the back link: the back link's one step is cleared.
    EXPECT_EQ(g_app.PreviousLesson, 0);
    Choose(kCmdBack);
    EXPECT_EQ(g_app.Lesson, 3);
    Choose(kCmdBack);
    EXPECT_EQ(g_app.Lesson, 1);
    EXPECT_FALSE(BackEnabled());
    Choose(kCmdForward);
    Choose(kCmdForward);
    Choose(kCmdForward);
    EXPECT_EQ(g_app.Lesson, week);
    // The back link: a link records its step and the history goes on beside it.
    GoToArticle(window_, 2, 0, true);
    EXPECT_EQ(g_app.PreviousLesson, week);
    GoToArticle(window_, g_app.PreviousLesson, g_app.PreviousPosition, false);  // <<<
    EXPECT_EQ(g_app.PreviousLesson, 0);
    Choose(kCmdBack);
    EXPECT_EQ(g_app.Lesson, 2);
}

TEST_F(HistoryTest, AStepToAnArticleThatCannotBeLoadedLeavesTheListAsItWas) {
    ASSERT_TRUE(Open(2));
    Press(Key::Right);  // 3
    fake::RemoveRecord(1002);
    Choose(kCmdBack);
    EXPECT_EQ(g_app.Lesson, 3);
    EXPECT_TRUE(BackEnabled());
    EXPECT_EQ(MainHistory().current, 1);
}

TEST_F(HistoryTest, ANewWindowStartsWithNoHistory) {
    ASSERT_TRUE(Open(2));
    Press(Key::Right);
    DestroyWindow(window_);
    DestroyTextView(g_app.view, true);
    g_app.view = nullptr;
    ASSERT_TRUE(Open(4));
    EXPECT_EQ(MainHistory().count, 0);
    EXPECT_FALSE(BackEnabled());
}

}  // namespace
}  // namespace tavrel
