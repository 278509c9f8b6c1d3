// The viewport with the fake window host: geometry, size changes, clicks, links and the history,
// article switching and its failures.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/message_box.h"
#include "search/search.h"
#include "volc/volc.h"

namespace tavrel::testing {
namespace {

using ViewportTest = AppTest;

// The first drawn link spot that leads to `link`, or null.
const LinkSpot* SpotOf(std::uint16_t link) {
    // The spots end with an entry whose line is null, and the test of the pointer itself covers a
    // view that has no spots at all.
    for (const LinkSpot* s = g_app.view->linkSpots; s && s->line; ++s)
        if (s->line->link == link) return s;
    return nullptr;
}

// Opens article 1 and checks toolbar, text area and chooser size against the client size, so a
// change to the gutter or the toolbar's place must be carried through these sums.
TEST_F(ViewportTest, TextAreaSitsBelowTheToolbarInsideTheGutter) {
    ASSERT_NE(Open(1), nullptr);
    const fake::ToolbarRecord* tb = fake::ToolbarOf(window_);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->controlId, 1);
    EXPECT_EQ(tb->bitmapId, 114);
    ASSERT_EQ(tb->buttons.size(), 7u);
    EXPECT_EQ(CommandNumber(tb->buttons[0].command), 110);
    EXPECT_EQ(CommandNumber(tb->buttons[6].command), 107);

    const int g = 10, th = fake::kDefaultToolbarHeight;
    EXPECT_EQ(View()->left, g);
    EXPECT_EQ(View()->top, th - 1 + g);
    EXPECT_EQ(View()->width, kWidth - 2 * g);
    // The text starts at th - 1 + 10 and is kHeight - 20 - th high, so it ends at kHeight - 11:
    // eleven pixels stay free below it, one more than the gutter, because the toolbar's height
    // counts one less in the top.
    EXPECT_EQ(View()->height, kHeight - 2 * g - th);
    EXPECT_EQ(tb->rect.right - tb->rect.left, kWidth - 2 * g);
    // Chooser reference size: the outer window less three gutters each way.
    EXPECT_EQ(g_app.chooserWidth, kWidth + fake::kFrameWidth - 3 * g);
    EXPECT_EQ(g_app.chooserHeight, kHeight + fake::kFrameHeight - 3 * g);
    EXPECT_GT(View()->rowsShown, 0);
}

TEST_F(ViewportTest, EverySizeMessageMovesTheToolbarAndAMinimisedWindowKeepsTheView) {
    ASSERT_NE(Open(6), nullptr);
    const fake::ToolbarRecord* tb = fake::ToolbarOf(window_);
    // Copied before the resize, because the record behind tb goes on counting.
    int moves = tb->moves;
    const int width = View()->width, height = View()->height;

    fake::ResizeClient(window_, kWidth, kHeight);  // same size: still moved and laid out again
    EXPECT_EQ(tb->moves, moves + 1);

    fake::ResizeClient(window_, 0, 0);  // minimised
    // The toolbar's width stops at 0 here; the client width less two gutters would give 0 - 20 =
    // -20.
    EXPECT_EQ(tb->rect.right - tb->rect.left, 0);
    EXPECT_EQ(View()->width, width);
    EXPECT_EQ(View()->height, height);

    fake::ResizeClient(window_, kWidth, kHeight);
    EXPECT_EQ(tb->rect.right - tb->rect.left, width);
    EXPECT_EQ(View()->height, height);
}

TEST_F(ViewportTest, PaintDrawsWithoutErasingTheWindow) {
    ASSERT_NE(Open(1), nullptr);
    SurfaceHandle dc = fake::SurfaceOf(window_);
    fake::ClearDrawCalls(dc);
    fake::Expose(window_);
    // Some text must have been drawn, or the loop below would pass on an empty list of calls.
    EXPECT_FALSE(fake::TextCalls(dc).empty());
    for (const fake::DrawCall& c : fake::DrawCalls(dc)) EXPECT_NE(c.kind, fake::DrawKind::Fill);

    fake::ClearDrawCalls(dc);
    RepaintView(nullptr, kPaintEraseAll);
    const auto& calls = fake::DrawCalls(dc);
    ASSERT_FALSE(calls.empty());
    // The fill has to come first, since one after the text would wipe it. Its top is the row from
    // which the text area's gutter is measured, so the toolbar above is left alone.
    EXPECT_EQ(calls.front().kind, fake::DrawKind::Fill);
    EXPECT_EQ(calls.front().box.top, fake::kDefaultToolbarHeight - 1);
}

TEST_F(ViewportTest, LinkOpensTheArticleWithBackLinksAndTheBackLinkReturns) {
    ASSERT_NE(Open(1), nullptr);
    EXPECT_EQ(SpotOf(kBackLink), nullptr);        // no history: back links hidden
    const std::uint16_t end = View()->maxTopRow;  // the links close the article
    ASSERT_GT(end, 0);
    // Goes to the last top row, which brings the closing links into view and gives the history a
    // row other than 0 to remember.
    SetTop(end);
    const LinkSpot* toTwo = SpotOf(2);
    ASSERT_NE(toTwo, nullptr);

    Click(toTwo->line->x + 1, toTwo->y + 1);
    EXPECT_EQ(g_app.Lesson, 2);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(g_app.PreviousLesson, 1);
    // The jump stores the row the reader left as well as the article, and the back link needs both
    // to return to the same place.
    EXPECT_EQ(g_app.PreviousPosition, end);
    EXPECT_TRUE(View()->options & kViewShowBackLinks);
    const LinkSpot* back = SpotOf(kBackLink);
    ASSERT_NE(back, nullptr);

    Click(back->line->x + 1, back->y + back->line->height + 3);  // the box's bottom margin
    EXPECT_EQ(g_app.Lesson, 1);
    EXPECT_EQ(Top(), end);
    // Going back uses up the history: 0 stands for no previous article, and with it the back links
    // are hidden again.
    EXPECT_EQ(g_app.PreviousLesson, 0);
    EXPECT_FALSE(View()->options & kViewShowBackLinks);
    EXPECT_EQ(SpotOf(kBackLink), nullptr);
}

TEST_F(ViewportTest, StartUpWithHistoryShowsBackLinks) {
    // Set before the window opens, so the first layout already has to take the history into
    // account.
    g_app.PreviousLesson = 3;
    ASSERT_NE(Open(1), nullptr);
    EXPECT_NE(SpotOf(kBackLink), nullptr);
}

struct StepCase {
    const char* name;
    std::uint16_t from;
    Key key;
    std::uint16_t to;
};

class StepTest : public AppTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, StepsWrapAndOpenAtTheFirstRow) {
    const StepCase& c = GetParam();
    // Starting at row 3 makes the check for row 0 below mean something; opened at row 0, a step
    // that kept the old row would pass too.
    ASSERT_NE(Open(c.from, 3), nullptr);
    g_app.PreviousLesson = 2;
    EXPECT_TRUE(Press(c.key));
    EXPECT_EQ(g_app.Lesson, c.to);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(g_app.PreviousLesson, 0);  // every switch but a link clears the history
}

// The 47 articles form a ring: Right from 47 gives 1 and Left from 1 gives 47, while the other two
// cases are plain steps inside it. The names become test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, StepTest,
                         ::testing::Values(StepCase{"Right47To1", 47, Key::Right, 1},
                                           StepCase{"Left1To47", 1, Key::Left, 47},
                                           StepCase{"Right1To2", 1, Key::Right, 2},
                                           StepCase{"Left6To5", 6, Key::Left, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewportTest, FailedLoadOnASwitchKeepsTheOldArticle) {
    ASSERT_NE(Open(2, 1), nullptr);
    // With the flag cleared, a switch that set it and then failed would show up in the comparison
    // of Flags below.
    g_app.Flags &= ~kFlagChosenArticle;  // as after This Week
    const std::uint32_t flags = g_app.Flags;
    const std::uint8_t* text = View()->text;
    // Article N is record 1000 + N. Removed only after article 2 is open, so that just the switch
    // to 3 fails.
    fake::RemoveRecord(1003);

    EXPECT_EQ(GoToArticle(window_, 3, 0, false), 1);
    EXPECT_EQ(g_app.Lesson, 2);
    EXPECT_EQ(g_app.Flags, flags);
    EXPECT_EQ(View()->text, text);
    EXPECT_EQ(Top(), 1);
    EXPECT_TRUE(fake::ShownMessages().empty());  // abandoned silently
}

// Record `id` built from article bytes.
void PutArticle(std::uint16_t id, const std::vector<std::uint8_t>& text) {
    std::string reason;
    const volc::Bytes record = volc::BuildRecord(0, 0, text, reason);
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_FALSE(record.empty()) << reason;
    fake::PutRecord(id, record);
}

TEST_F(ViewportTest, ASwitchWhoseTextTheLayoutRefusesPutsEverythingBack) {
    // Article 4 decodes, but its first item is an empty text item, which the layout refuses; its
    // second item holds the word a search looks for.
    const std::vector<std::uint8_t> refused = {0x31, 0, 0, 0x31, 0, 'm', 'n', 'o', 0, 0, 0, 0};
    struct Way {
        const char* name;
        int (*run)(WindowHandle);
    };
    // Each entry turns its outcome into 1 for failure: GoToArticle returns that itself, and
    // SearchNext's 0 becomes 1 - 0. NextArticle's result is dropped, so for the step the state
    // checks below carry the proof.
    const Way ways[] = {
        {"link jump", [](WindowHandle w) { return GoToArticle(w, 4, 0, true); }},
        {"step", [](WindowHandle w) { return (NextArticle(w), 1); }},
        {"search hit", [](WindowHandle w) { return 1 - SearchNext(w); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The fixture is set up and torn down by hand for each way, on top of the calls the
        // framework makes around the test body, so both must stand being run again.
        SetUp();
        PutArticle(1004, refused);
        ASSERT_NE(Open(3, 2), nullptr);
        // Leaves room for the Down key at the end to move from row 2 to row 3.
        ASSERT_GT(View()->maxTopRow, 3);
        // Values that neither way of switching would leave behind: a link jump from here would
        // record article 3 and row 2, and a step would clear the article to 0.
        g_app.PreviousLesson = 2;
        g_app.PreviousPosition = 7;
        View()->options |= kViewShowBackLinks;
        g_app.Flags &= ~kFlagChosenArticle;
        std::strcpy(g_app.SearchString, "mno");
        // A copy of the struct only: the text comparison below is between pointers, so it asks for
        // the same buffer, not for equal content.
        const TextView before = *View();
        const std::uint32_t flags = g_app.Flags;

        EXPECT_EQ(way.run(window_), 1) << "reported as a failure";
        EXPECT_EQ(g_app.Lesson, 3);
        EXPECT_EQ(g_app.Flags, flags);
        EXPECT_EQ(g_app.PreviousLesson, 2);
        EXPECT_EQ(g_app.PreviousPosition, 7);
        EXPECT_EQ(View()->text, before.text);
        EXPECT_EQ(View()->options, before.options);
        EXPECT_EQ(Top(), 2);
        EXPECT_EQ(View()->rowCount, before.rowCount);
        EXPECT_EQ(View()->maxTopRow, before.maxTopRow);
        EXPECT_TRUE(Press(Key::Down));
        EXPECT_EQ(Top(), 3) << "the old article still scrolls";
        TearDown();
        window_ = nullptr;  // a fresh window for the next way
    }
}

TEST_F(ViewportTest, MissingRecordAtStartUpReportsAndLeavesTheWindowEmpty) {
    fake::RemoveRecord(1003);
    ASSERT_NE(Open(3), nullptr);
    // Unlike a failed switch, which is silent because the old article stays on show, a failure at
    // start-up is reported, exactly once.
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    const fake::ShownMessage& m = fake::ShownMessages()[0];
    EXPECT_EQ(m.owner, window_);
    EXPECT_EQ(m.text, "Resource not found");
    EXPECT_EQ(m.caption, "Error");
    EXPECT_EQ(m.style, kMbIconWarning);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->text, nullptr);
    // Nothing to scroll or click, and a switch still works.
    EXPECT_TRUE(Press(Key::Down));
    Click(50, 100);
    EXPECT_EQ(GoToArticle(window_, 4, 0, false), 0);
    EXPECT_NE(View()->text, nullptr);
}

// Click paging: Flags decides whether and how far a click off a link pages the view.
struct ClickCase {
    const char* name;
    std::uint32_t flags;
    bool lowerOrRight;  // where the click lands
    // Must agree with flags: in the cases below, 0xD1140040 splits the area into upper and lower
    // halves and 0xC1140040 into left and right.
    bool splitByHeight;
    int startRow;
    int expectedDelta;  // in units of: +1/-1 = rowsShown - 1, +2/-2 = rowsShown / 2, 0 = none
};

class ClickPagingTest : public AppTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickPagingTest, PagesByTheFlags) {
    const ClickCase& c = GetParam();
    g_app.Flags = c.flags | kFlagChosenArticle;
    ASSERT_NE(Open(6), nullptr);
    SetTop(static_cast<std::uint16_t>(c.startRow));
    const TextView* v = View();
    const int rows = v->rowsShown;
    // Keeps the two page sizes apart: 5 rows give 4 and 2, whereas 2 rows would give 1 and 1.
    ASSERT_GT(rows, 4);
    int x = v->left + v->width / 2, y = v->top + v->height / 2;  // the middle counts as forward
    if (c.splitByHeight)
        y = c.lowerOrRight ? y : y - 1;
    else
        x = c.lowerOrRight ? x : x - 1;

    // A full page keeps one row of the old page in sight. The start row of 40 in the backward
    // cases has to be at least this large, or the move would stop at row 0.
    const int full = rows - 1, half = rows / 2;
    int expected = c.startRow;
    if (c.expectedDelta == 1) expected += full;
    if (c.expectedDelta == -1) expected -= full;
    if (c.expectedDelta == 2) expected += half;
    if (c.expectedDelta == -2) expected -= half;
    Click(x, y);
    EXPECT_EQ(Top(), expected);
    if (c.expectedDelta != 0) {
        EXPECT_EQ(fake::ScrollBarOf(window_).position, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ClickPagingTest,
    ::testing::Values(ClickCase{"DefaultLowerHalfForward", 0xD1140040, true, true, 0, 1},
                      ClickCase{"DefaultUpperHalfBack", 0xD1140040, false, true, 40, -1},
                      ClickCase{"HalfPageCode2", 0xD2140040, true, true, 0, 2},
                      ClickCase{"HalfPageCode4", 0xD4140040, true, true, 0, 2},
                      ClickCase{"AcrossTheWidthLeftBack", 0xC1140040, false, false, 40, -1},
                      ClickCase{"AcrossTheWidthRightForward", 0xC1140040, true, false, 0, 1},
                      ClickCase{"Bit31ClearDoesNothing", 0x51140040, true, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewportTest, ClicksCountInsideTheWidenedAreaOnly) {
    ASSERT_NE(Open(6), nullptr);
    const TextView* v = View();
    // In the lower half, so that a click that counts pages forward; paging back from row 0 would
    // not show.
    const int g = 10, yLow = v->top + v->height - 2;
    struct {
        int x, y, used;
    } cases[] = {
        {v->left - g, yLow, 1},                        // the widened edge itself
        {v->left + v->width + g, yLow, 1},             // right edge
        {v->left - g - 1, yLow, 0},                    // one pixel outside
        {v->left + 5, v->top + v->height + g + 1, 0},  // below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        // Back to the first row each time, since a click that counted in the case before has moved
        // the view.
        SetTop(0);
        EXPECT_EQ(ClickView(window_, g_app.view, c.x, c.y, true), c.used);
        EXPECT_EQ(Top() != 0, c.used == 1);
    }
}

}  // namespace
}  // namespace tavrel::testing
