// The main window procedure with the fake host: keys, wheel and scroll-bar requests, commands and
// the two check marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/commands.h"
#include "app_fixture.h"
#include "platform/message_box.h"
#include "resources/menu.h"
#include "view/link_focus.h"

namespace tavrel::testing {
namespace {

using MainWindowTest = AppTest;

// Expected rows are written in terms of the view after the first paint: P = rowsShown - 1 (the
// keyboard page of Flags 0xD1140040), H = rowsShown / 2, M = maxTopRow.
enum Amount { kRows, kPage, kHalf, kMax };
// A distance that only gets a row number from Resolve, once a view exists. rowsShown and maxTopRow
// come from the layout, so the case tables cannot hold plain rows for pages or the end.
struct Move {
    Amount unit;
    int count;
};
// Call it after Open, because it reads the laid-out view. With rowsShown 11, {kPage, 2} gives 20
// and {kHalf, 1} gives 5, as the half is an integer division. kRows takes the default branch and
// is returned as it stands.
int Resolve(Move m, const TextView* v) {
    switch (m.unit) {
        case kPage:
            return m.count * (v->rowsShown - 1);
        case kHalf:
            return m.count * (v->rowsShown / 2);
        case kMax:
            return m.count * v->maxTopRow;
        default:
            return m.count;
    }
}

// Flags are part of the case because they choose the keyboard page: the default value moves by
// rowsShown - 1, while 0xD1240040 and 0xD1440040 move by half of rowsShown.
struct KeyCase {
    const char* name;
    std::uint32_t flags;
    Move start;
    unsigned key;
    Move expected;
};

class KeyTest : public AppTest, public ::testing::WithParamInterface<KeyCase> {};

// Sets Flags before opening, places the view, sends one key, then compares the view and the scroll
// bar with the resolved row.
TEST_P(KeyTest, MovesTheViewAndTheScrollBar) {
    const KeyCase& c = GetParam();
    // This replaces the whole value set by the fixture, so kFlagChosenArticle has to be added
    // again.
    g_app.Flags = c.flags | kFlagChosenArticle;
    ASSERT_NE(Open(6), nullptr);
    // The article must be long enough that a start two pages down and a step of one page stay
    // clear of the end. In a shorter one, clamping would decide the result instead of the key.
    ASSERT_GT(View()->maxTopRow, 3 * View()->rowsShown);
    SetTop(static_cast<std::uint16_t>(Resolve(c.start, View())));
    // Read after SetTop, so that the difference below counts the key alone and not the opening or
    // the placing of the view.
    const int updates = fake::ScrollBarOf(window_).updates;

    EXPECT_EQ(Key(c.key), 0);
    EXPECT_EQ(Top(), Resolve(c.expected, View()));
    const fake::ScrollBarState& bar = fake::ScrollBarOf(window_);
    EXPECT_EQ(bar.updates, updates + 1);  // updated also when nothing moved
    EXPECT_EQ(bar.position, Top());
    EXPECT_EQ(bar.maximum, View()->maxTopRow);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(KeyCase{"DownOneRow", kDefaultFlags, {kRows, 0}, kVkDown, {kRows, 1}},
                      KeyCase{"UpOneRow", kDefaultFlags, {kRows, 5}, kVkUp, {kRows, 4}},
                      KeyCase{"UpAtTheTop", kDefaultFlags, {kRows, 0}, kVkUp, {kRows, 0}},
                      KeyCase{"NextPage", kDefaultFlags, {kRows, 0}, kVkNext, {kPage, 1}},
                      KeyCase{"PriorPage", kDefaultFlags, {kPage, 2}, kVkPrior, {kPage, 1}},
                      KeyCase{"NextHalfPageCode2", 0xD1240040, {kRows, 0}, kVkNext, {kHalf, 1}},
                      KeyCase{"NextHalfPageCode4", 0xD1440040, {kRows, 0}, kVkNext, {kHalf, 1}},
                      KeyCase{"EndFromTheTop", kDefaultFlags, {kRows, 0}, kVkEnd, {kMax, 1}},
                      KeyCase{"HomeToTheTop", kDefaultFlags, {kRows, 17}, kVkHome, {kRows, 0}},
                      KeyCase{"HomeAtTheTop", kDefaultFlags, {kRows, 0}, kVkHome, {kRows, 0}},
                      KeyCase{"EndAtTheEnd", kDefaultFlags, {kMax, 1}, kVkEnd, {kMax, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 5 matters here: from row 0 the End key lands exactly on maxTopRow, as the EndFromTheTop case
// expects, so only a start below the top can show the overshoot.
TEST_F(MainWindowTest, EndFromBelowTheEndMayStopPastItThenRefusesToGoOn) {
    ASSERT_NE(Open(6), nullptr);
    SetTop(5);
    Key(kVkEnd);
    // ScrollRows lets a clamped step from below the end land past it (up to rowCount).
    const int landed = Top();
    // The exact landing row depends on the layout, so the test fixes a range, with both bounds
    // allowed.
    EXPECT_GE(landed, View()->maxTopRow);
    EXPECT_LE(landed, View()->rowCount);
    // At or past maxTopRow a further Down has to be refused, otherwise the overshoot would grow
    // with each key.
    Key(kVkDown);
    EXPECT_EQ(Top(), landed);
}

// With maxTopRow 0 the first and last positions are both row 0, so a move in either direction is
// clamped back to where it began. The keys still count as handled and give 0.
TEST_F(MainWindowTest, HomeAndEndInAShortArticleMoveByAPageAtTheEnds) {
    ASSERT_NE(Open(4), nullptr);  // fits the window: maxTopRow 0
    ASSERT_EQ(View()->maxTopRow, 0);
    EXPECT_EQ(Key(kVkEnd), 0);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(Key(kVkHome), 0);
    EXPECT_EQ(Top(), 0);
}

// The keys go straight to the window procedure, past the message loop and its accelerators, which
// is why F3 gives 1 here although the menu binds it to a search.
TEST_F(MainWindowTest, KeyResults) {
    ASSERT_NE(Open(6), nullptr);
    // The nine keys give 0 (Enter too, with an empty pattern, doing nothing), and so do the link
    // keys Tab and Space (here without a focused link: nothing happens); all others 1.
    for (unsigned key : {8u, 12u, 14u, 31u, 41u, 0x41u, kVkF1, kVkF3})
        EXPECT_EQ(Key(key), 1) << key;
    EXPECT_EQ(Key(kVkSpace), 0);
    EXPECT_EQ(g_app.Lesson, 6);
    // Enter must not even refresh the scroll bar, unlike the movement keys, which update it when
    // nothing moves.
    const int updates = fake::ScrollBarOf(window_).updates;
    EXPECT_EQ(Key(kVkReturn), 0);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(g_app.Lesson, 6);
    EXPECT_EQ(fake::ScrollBarOf(window_).updates, updates);
    // A result of 1 does not mean the key was passed on: after all the unhandled keys above, none
    // has reached default processing. Unknown commands behave differently.
    EXPECT_EQ(fake::DefaultProcessed(kWmKeyDown), 0);
}

// Each delta is sent as its own message. Negative deltas move down the article, and positive ones
// move up.
struct WheelCase {
    const char* name;
    int startRow;
    std::vector<int> deltas;
    int expectedRow;
};

class WheelTest : public AppTest, public ::testing::WithParamInterface<WheelCase> {};

// The wheel remainder outlives a single message and even a window. The fixture clears it through
// ResetPlatform, so a partial notch from one case cannot leak into the next.
TEST_P(WheelTest, NotchesOfAHundredAndTwenty) {
    const WheelCase& c = GetParam();
    ASSERT_NE(Open(6), nullptr);
    SetTop(static_cast<std::uint16_t>(c.startRow));
    // The delta travels in the high word of the first parameter: -120 is packed as 0xFF88 and has
    // to be read back as a signed 16-bit value.
    for (int d : c.deltas)
        EXPECT_EQ(SendMessage(window_, kWmMouseWheel, MakeWParam(0, static_cast<unsigned>(d)), 0),
                  0);
    EXPECT_EQ(Top(), c.expectedRow);
    EXPECT_EQ(fake::ScrollBarOf(window_).position, c.expectedRow);
}

// RemainderKept runs -100, then -200 for one row with -80 left, then -180 for a second row with
// -60 left. In DirectionChangeForgets the 30 drops the -100 and the next -100 drops the 30, so no
// sum reaches a notch; plain adding would reach -170 and move to row 6.
INSTANTIATE_TEST_SUITE_P(Deltas, WheelTest,
                         ::testing::Values(WheelCase{"OneNotchForward", 0, {-120}, 1},
                                           WheelCase{"OneNotchBack", 5, {120}, 4},
                                           WheelCase{"TwoNotchesAtOnce", 0, {-240}, 2},
                                           WheelCase{"ASmallTurnScrollsNothing", 0, {-119}, 0},
                                           WheelCase{"SmallTurnsAddUp", 0, {-60, -60}, 1},
                                           WheelCase{"RemainderKept", 0, {-100, -100, -100}, 2},
                                           WheelCase{
                                               "DirectionChangeForgets", 5, {-100, 30, -100}, 5},
                                           WheelCase{"BackAtTheTop", 0, {120}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The position counts only for the two thumb requests, where it is an absolute row and not a
// distance: from row 30, position 7 ends at row 7. The other cases leave it 0.
struct ScrollCase {
    const char* name;
    unsigned request;
    int position;
    Move start;
    Move expected;
};

class ScrollBarTest : public AppTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollBarTest, RequestsMoveTheViewAndGoToDefaultProcessing) {
    const ScrollCase& c = GetParam();
    ASSERT_NE(Open(6), nullptr);
    const int start = Resolve(c.start, View());
    SetTop(static_cast<std::uint16_t>(start));
    // Both counters are read after the view is placed, so the checks below see only the effect of
    // this one request.
    const int updates = fake::ScrollBarOf(window_).updates;
    const int defaults = fake::DefaultProcessed(kWmVScroll);

    // Unlike keys and wheel turns, which give 0, a scroll-bar request gives 1 and also goes on to
    // default processing after the view has moved.
    EXPECT_EQ(SendMessage(window_, kWmVScroll,
                          MakeWParam(c.request, static_cast<unsigned>(c.position)), 0),
              1);
    const int expected = Resolve(c.expected, View());
    EXPECT_EQ(Top(), expected);
    EXPECT_EQ(fake::DefaultProcessed(kWmVScroll), defaults + 1);
    // The end-of-scroll request moves nothing, so the bar must be left alone. For the other
    // requests its position has to agree with the new top row.
    if (c.request >= kSbEndScroll)
        EXPECT_EQ(fake::ScrollBarOf(window_).updates, updates);  // no count, no update
    else
        EXPECT_EQ(fake::ScrollBarOf(window_).position, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ScrollBarTest,
    ::testing::Values(ScrollCase{"LineDown", kSbLineDown, 0, {kRows, 3}, {kRows, 4}},
                      ScrollCase{"LineUp", kSbLineUp, 0, {kRows, 3}, {kRows, 2}},
                      ScrollCase{"PageDown", kSbPageDown, 0, {kRows, 0}, {kPage, 1}},
                      ScrollCase{"PageUp", kSbPageUp, 0, {kPage, 2}, {kPage, 1}},
                      ScrollCase{"ThumbTrack", kSbThumbTrack, 30, {kRows, 3}, {kRows, 30}},
                      ScrollCase{"ThumbPosition", kSbThumbPosition, 7, {kRows, 30}, {kRows, 7}},
                      ScrollCase{"Top", kSbTop, 0, {kRows, 12}, {kRows, 0}},
                      ScrollCase{"BottomIsOneRow", kSbBottom, 0, {kRows, 0}, {kRows, 1}},
                      ScrollCase{"EndScrollNothing", kSbEndScroll, 0, {kRows, 9}, {kRows, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, WithoutScrollBarFlagsTheBarIsNeverTouched) {
    // The keyboard page bits of the default value stay, but both 0x40 and 0x80 are off, and either
    // of them would give the window a bar.
    g_app.Flags = 0xD1140000 | kFlagChosenArticle;
    ASSERT_NE(Open(6), nullptr);
    EXPECT_FALSE(fake::WindowSpecOf(window_)->verticalScrollBar);
    Key(kVkNext);
    SendMessage(window_, kWmVScroll, MakeWParam(kSbLineDown, 0), 0);
    SendMessage(window_, kWmMouseWheel, MakeWParam(0, static_cast<unsigned>(-120)), 0);
    // Shows that the input did scroll the view, so the zero updates below cannot come from
    // messages that were ignored.
    EXPECT_GT(Top(), 0);
    EXPECT_EQ(fake::ScrollBarOf(window_).updates, 0);
}

// The window description is derived from Flags at each RegisterMainClass call, so no window has to
// be opened. 0x80 is enough for a bar and puts it on the left, with or without 0x40; 0x40 alone
// keeps it on the other side.
TEST_F(MainWindowTest, WindowClassAndStyle) {
    struct {
        std::uint32_t flags;
        bool bar, left;
    } cases[] = {{0x00, false, false}, {0x40, true, false}, {0x80, true, true}, {0xC0, true, true}};
    for (const auto& c : cases) {
        g_app.Flags = c.flags;
        MainWindowSpec windowClass = RegisterMainClass();
        EXPECT_STREQ(windowClass.className, "Tavrel - 33");
        EXPECT_STREQ(windowClass.title, "Tavrel - 33");
        EXPECT_EQ(windowClass.iconId, 101);
        EXPECT_EQ(windowClass.menuId, 102);
        EXPECT_EQ(windowClass.proc, &MainWindowProc);
        EXPECT_EQ(windowClass.verticalScrollBar, c.bar) << c.flags;
        EXPECT_EQ(windowClass.scrollBarLeft, c.left) << c.flags;
    }
}

TEST_F(MainWindowTest, ReverseCheckFollowsFlagsAndTogglesBack) {
    // Set before Open, because the check mark is expected to take its first state from Flags while
    // the window is created.
    g_app.Flags |= kFlagReverse;
    ASSERT_NE(Open(1), nullptr);
    MenuHandle menu = GetMenu(window_);
    EXPECT_TRUE(IsMenuItemChecked(menu, kCmdReverse));

    SurfaceHandle dc = fake::SurfaceOf(window_);
    // Drops the calls of the first paint, so that the front entry below is the first one made by
    // the toggle.
    fake::ClearDrawCalls(dc);
    const std::uint16_t lines = View()->lineCount;
    EXPECT_EQ(Command(kCmdReverse), 0);
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdReverse));
    EXPECT_EQ(g_app.Flags & kFlagReverse, 0u);
    // This has to stop the test on an empty list, since taking the front of an empty vector is
    // undefined.
    ASSERT_FALSE(fake::DrawCalls(dc).empty());
    EXPECT_EQ(fake::DrawCalls(dc).front().kind, fake::DrawKind::Fill);  // redrawn, erased
    EXPECT_EQ(View()->lineCount, lines);

    Command(kCmdReverse);
    EXPECT_TRUE(IsMenuItemChecked(menu, kCmdReverse));
    EXPECT_NE(g_app.Flags & kFlagReverse, 0u);
}

// The mark belongs to the article and not to the menu item, so it has to be worked out again at
// each switch: on for article 2, off for its neighbour, on again after going back.
TEST_F(MainWindowTest, BookmarkCheckFollowsTheListAcrossSwitches) {
    ASSERT_NE(Open(2), nullptr);
    MenuHandle menu = GetMenu(window_);
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdBookmark));
    EXPECT_EQ(Command(kCmdBookmark), 0);  // marks article 2
    EXPECT_TRUE(IsMenuItemChecked(menu, kCmdBookmark));
    Command(kCmdNextArticle);
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdBookmark));
    Command(kCmdPreviousArticle);
    EXPECT_TRUE(IsMenuItemChecked(menu, kCmdBookmark));
    // The answer has to be queued before the command, because removing a bookmark asks first.
    // Adding one above asked nothing.
    fake::QueueMessageBoxAnswers({kIdYes});
    Command(kCmdBookmark);  // removes after the question
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdBookmark));
}

// The result is the new state as 0 or 1, so a wanted value of 5 comes back as 1. In toggle mode
// the old state alone decides: wanted 1 on a checked item still gives 0.
TEST_F(MainWindowTest, SetMenuCheckSetsAndToggles) {
    ASSERT_NE(Open(1), nullptr);
    MenuHandle menu = GetMenu(window_);
    EXPECT_EQ(SetMenuCheck(menu, kCheckSet, kCmdReverse, 5), 1);
    EXPECT_EQ(SetMenuCheck(menu, kCheckToggle, kCmdReverse, 1), 0);  // wanted is ignored
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdReverse));
    EXPECT_EQ(SetMenuCheck(menu, kCheckToggle, kCmdReverse, 0), 1);
    EXPECT_EQ(SetMenuCheck(menu, kCheckSet, kCmdReverse, 0), 0);
}

TEST_F(MainWindowTest, EveryMenuCommandIsHandledAndOthersGoToDefaultProcessing) {
    ASSERT_NE(Open(1), nullptr);
    for (const MenuPopupSpec& popup : kMainMenu)
        for (int i = 0; i < popup.count; ++i) {
            std::uint16_t cmd = popup.items[i].command;
            // Zero is no command to send, and Exit would destroy the window that the remaining
            // rounds need.
            if (cmd == 0 || cmd == kCmdExit) continue;
            EXPECT_EQ(DispatchCommand(window_, cmd), 0) << cmd;
        }
    // This number comes from the toolbar and is not in the menu tables, so the loop above does not
    // reach it.
    EXPECT_EQ(DispatchCommand(window_, kCmdChooseArticleTool), 0);
    EXPECT_EQ(fake::DefaultProcessed(kWmCommand), 0);
    // Each number is tried twice. DispatchCommand only reports 1 for a command it does not know;
    // the window procedure is what passes it on. That is why three numbers give a count of 3 and
    // not 6.
    for (unsigned cmd : {1u, 100u, 40010u}) {
        EXPECT_EQ(DispatchCommand(window_, static_cast<std::uint16_t>(cmd)), 1);
        Command(cmd);
    }
    EXPECT_EQ(fake::DefaultProcessed(kWmCommand), 3);
    EXPECT_FALSE(fake::IsWindowDestroyed(window_));
}

TEST_F(MainWindowTest, ThisWeekShowsTheWeeksArticleAtTheTop) {
    fake::SetLocalDate(2007, 5, 19);  // a Sabbath of Bamidbar: article 4
    // Starting in another article and at row 20 makes both the switch and the return to the top
    // visible.
    ASSERT_NE(Open(6, 20), nullptr);
    // A nonzero value, so that the reset to 0 checked below proves something.
    g_app.PreviousLesson = 1;
    EXPECT_EQ(Command(kCmdThisWeek), 0);
    EXPECT_EQ(g_app.Lesson, 4);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(g_app.Flags & kFlagChosenArticle, 0u);
    EXPECT_EQ(g_app.PreviousLesson, 0);
}

TEST_F(MainWindowTest, ExitDestroysTheWindowAndSavesTheSettings) {
    ASSERT_NE(Open(6), nullptr);
    // Fetched while the window is alive; the record is read again after the window is gone.
    const fake::ToolbarRecord* tb = fake::ToolbarOf(window_);
    EXPECT_EQ(Command(kCmdExit), 0);
    EXPECT_TRUE(fake::IsWindowDestroyed(window_));
    EXPECT_TRUE(tb->destroyed);
    // A cleared pointer also keeps TearDown from destroying the view a second time.
    EXPECT_EQ(g_app.view, nullptr);
    EXPECT_EQ(fake::SurfacesHeld(), 0);
    EXPECT_TRUE(fake::QuitPosted());
    EXPECT_EQ(fake::QuitExitCode(), 0);
    // The placement is written on the way out (the settings themselves only after LoadSettings,
    // which the start-up tests cover).
    EXPECT_TRUE(fake::HasRegistryValue(u"Software\\Korvane\\Tavrel - 33", u"showCmd"));
}

// The quit request has to follow from the window's destruction and not from the Exit command
// alone, otherwise closing the window would leave the message loop running.
TEST_F(MainWindowTest, CloseGoesThroughDefaultProcessingToTheSameShutdown) {
    ASSERT_NE(Open(6), nullptr);
    SendMessage(window_, kWmClose, 0, 0);
    EXPECT_TRUE(fake::IsWindowDestroyed(window_));
    EXPECT_TRUE(fake::QuitPosted());
}

}  // namespace
}  // namespace tavrel::testing
