// The main window's handlers through the fake window: keys, wheel and scroll-bar actions,
// commands and the two check marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app_fixture.h"
#include "platform/message_box.h"
#include "resources/menu.h"
#include "view/link_focus.h"
#include "view/viewport.h"

namespace tavrel::testing {
namespace {

using MainWindowTest = AppTest;

// Expected rows are written in terms of the view after the first paint: P = rowsShown - 1 (the
// keyboard page of Flags 0xD1140040), H = rowsShown / 2, M = maxTopRow.
enum Amount { kRows, kPage, kHalf, kMax };
// A row given as a multiple of a unit, so that the case tables can name rows that depend on the
// view's size, which is known only once the window is open.
struct Move {
    Amount unit;
    int count;
};
// Call it after Open, since rowsShown and maxTopRow are read from the live view. kRows falls to
// the default branch. The half page is rounded down before it is multiplied: with rowsShown 13,
// {kHalf, 2} gives 12 and {kPage, 2} gives 24.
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

// The start and expected rows stay unresolved Moves here, because the parameters are built before
// any window exists. The flags are those the window is opened with.
struct KeyCase {
    const char* name;
    std::uint32_t flags;
    Move start;
    Key key;
    Move expected;
};

class KeyTest : public AppTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, MovesTheViewAndTheScrollBar) {
    const KeyCase& c = GetParam();
    // The flags have to be in place before Open, because RegisterMainClass reads g_app.Flags when
    // it builds the window class.
    g_app.Flags = c.flags | kFlagChosenArticle;
    ASSERT_NE(Open(6), nullptr);
    // Guards the table: with more than three windows of rows above the end, a start such as
    // {kPage, 2} and the step from it stay clear of the end, so no clamping blurs the expected
    // row.
    ASSERT_GT(View()->maxTopRow, 3 * View()->rowsShown);
    SetTop(static_cast<std::uint16_t>(Resolve(c.start, View())));
    // Counted after SetTop, so that only the key's own update makes up the one expected below.
    const int updates = fake::ScrollBarOf(window_).updates;

    // The key counts as handled even where it cannot move the view, as in UpAtTheTop and
    // EndAtTheEnd.
    EXPECT_TRUE(Press(c.key));
    EXPECT_EQ(Top(), Resolve(c.expected, View()));
    const fake::ScrollBarState& bar = fake::ScrollBarOf(window_);
    EXPECT_EQ(bar.updates, updates + 1);  // updated also when nothing moved
    EXPECT_EQ(bar.position, Top());
    EXPECT_EQ(bar.maximum, View()->maxTopRow);
}

// The two half-page cases hold 2 and 4 in bits 20 to 23 of the flags, and PageDown then goes by
// rowsShown / 2 instead of rowsShown - 1. The cases at the top and at the end expect the row to
// stay where it was.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{"DownOneRow", kDefaultFlags, {kRows, 0}, Key::Down, {kRows, 1}},
        KeyCase{"UpOneRow", kDefaultFlags, {kRows, 5}, Key::Up, {kRows, 4}},
        KeyCase{"UpAtTheTop", kDefaultFlags, {kRows, 0}, Key::Up, {kRows, 0}},
        KeyCase{"NextPage", kDefaultFlags, {kRows, 0}, Key::PageDown, {kPage, 1}},
        KeyCase{"PriorPage", kDefaultFlags, {kPage, 2}, Key::PageUp, {kPage, 1}},
        KeyCase{"NextHalfPageCode2", 0xD1240040, {kRows, 0}, Key::PageDown, {kHalf, 1}},
        KeyCase{"NextHalfPageCode4", 0xD1440040, {kRows, 0}, Key::PageDown, {kHalf, 1}},
        KeyCase{"EndFromTheTop", kDefaultFlags, {kRows, 0}, Key::End, {kMax, 1}},
        KeyCase{"HomeToTheTop", kDefaultFlags, {kRows, 17}, Key::Home, {kRows, 0}},
        KeyCase{"HomeAtTheTop", kDefaultFlags, {kRows, 0}, Key::Home, {kRows, 0}},
        KeyCase{"EndAtTheEnd", kDefaultFlags, {kMax, 1}, Key::End, {kMax, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, EndFromBelowTheEndMayStopPastItThenRefusesToGoOn) {
    ASSERT_NE(Open(6), nullptr);
    // The start below row 0 is what matters: from row 0 the same key lands exactly on maxTopRow,
    // as EndFromTheTop expects.
    SetTop(5);
    Press(Key::End);
    // ScrollRows lets a clamped step from below the end land past it (up to rowCount).
    const int landed = Top();
    EXPECT_GE(landed, View()->maxTopRow);
    EXPECT_LE(landed, View()->rowCount);
    // The view is now at or past maxTopRow, so a further step down has to be refused rather than
    // carry it on towards rowCount.
    Press(Key::Down);
    EXPECT_EQ(Top(), landed);
}

TEST_F(MainWindowTest, HomeAndEndInAShortArticleMoveByAPageAtTheEnds) {
    // Article 4 is used for its length: with maxTopRow 0 there is no other row to go to, so both
    // keys must report themselves handled and leave row 0 showing.
    ASSERT_NE(Open(4), nullptr);  // fits the window: maxTopRow 0
    ASSERT_EQ(View()->maxTopRow, 0);
    EXPECT_TRUE(Press(Key::End));
    EXPECT_EQ(Top(), 0);
    EXPECT_TRUE(Press(Key::Home));
    EXPECT_EQ(Top(), 0);
}

TEST_F(MainWindowTest, KeyResults) {
    ASSERT_NE(Open(6), nullptr);
    // The nine keys are the reader's (Enter too, with an empty pattern, doing nothing), and so are
    // the link keys Tab and Space (here without a focused link: nothing happens); no other is.
    for (Key key :
         {Key::Backspace, Key::Escape, Key::Delete, Key::Insert, Key::A, Key::F1, Key::F3})
        EXPECT_FALSE(Press(key)) << static_cast<int>(key);
    // Handled but without effect: the answer is true, while the article stays the same.
    EXPECT_TRUE(Press(Key::Space));
    EXPECT_EQ(g_app.Lesson, 6);
    // Enter must leave even the scroll bar alone, unlike the moving keys, which update it also
    // when the row stays the same.
    const int updates = fake::ScrollBarOf(window_).updates;
    EXPECT_TRUE(Press(Key::Enter));
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(g_app.Lesson, 6);
    EXPECT_EQ(fake::ScrollBarOf(window_).updates, updates);
}

// Each delta is sent as a wheel message of its own, so a case can show what is carried from one
// message to the next. A negative delta moves down the article.
struct WheelCase {
    const char* name;
    int startRow;
    std::vector<int> deltas;
    int expectedRow;
};

class WheelTest : public AppTest, public ::testing::WithParamInterface<WheelCase> {};

// The part of a notch left over outlives a message and is not kept in the window; the fixture's
// ResetPlatform clears it, so that a case ending on a partial turn cannot shift the next one.
TEST_P(WheelTest, NotchesOfAHundredAndTwenty) {
    const WheelCase& c = GetParam();
    ASSERT_NE(Open(6), nullptr);
    SetTop(static_cast<std::uint16_t>(c.startRow));
    for (int d : c.deltas) fake::Wheel(window_, d);
    EXPECT_EQ(Top(), c.expectedRow);
    EXPECT_EQ(fake::ScrollBarOf(window_).position, c.expectedRow);
}

// RemainderKept: -100 scrolls nothing; the second makes -200, one row with -80 left; the third
// makes -180, a second row with -60 left. DirectionChangeForgets: the 30 drops the -100 and the
// last -100 drops the 30, so the row stays 5, whereas a plain sum of -170 would have scrolled one
// row.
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

// The position matters to the two thumb actions, where it is the row to go to; the other cases
// pass 0.
struct ScrollCase {
    const char* name;
    Scroll action;
    int position;
    Move start;
    Move expected;
};

class ScrollBarTest : public AppTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollBarTest, ActionsMoveTheView) {
    const ScrollCase& c = GetParam();
    ASSERT_NE(Open(6), nullptr);
    const int start = Resolve(c.start, View());
    SetTop(static_cast<std::uint16_t>(start));
    // Needed for EndScroll alone, where an unchanged row would not show whether the bar had been
    // touched.
    const int updates = fake::ScrollBarOf(window_).updates;

    fake::ScrollBar(window_, c.action, c.position);
    const int expected = Resolve(c.expected, View());
    EXPECT_EQ(Top(), expected);
    if (c.action == Scroll::EndScroll)
        EXPECT_EQ(fake::ScrollBarOf(window_).updates, updates);  // no count, no update
    else
        EXPECT_EQ(fake::ScrollBarOf(window_).position, expected);
}

// ThumbTrack goes from row 3 to row 30 with position 30, so the position is an absolute row and
// not a distance. Bottom moves a single row, unlike the End key, which goes to maxTopRow from the
// top.
INSTANTIATE_TEST_SUITE_P(
    Requests, ScrollBarTest,
    ::testing::Values(ScrollCase{"LineDown", Scroll::LineDown, 0, {kRows, 3}, {kRows, 4}},
                      ScrollCase{"LineUp", Scroll::LineUp, 0, {kRows, 3}, {kRows, 2}},
                      ScrollCase{"PageDown", Scroll::PageDown, 0, {kRows, 0}, {kPage, 1}},
                      ScrollCase{"PageUp", Scroll::PageUp, 0, {kPage, 2}, {kPage, 1}},
                      ScrollCase{"ThumbTrack", Scroll::ThumbTrack, 30, {kRows, 3}, {kRows, 30}},
                      ScrollCase{
                          "ThumbPosition", Scroll::ThumbPosition, 7, {kRows, 30}, {kRows, 7}},
                      ScrollCase{"Top", Scroll::Top, 0, {kRows, 12}, {kRows, 0}},
                      ScrollCase{"BottomIsOneRow", Scroll::Bottom, 0, {kRows, 0}, {kRows, 1}},
                      ScrollCase{"EndScrollNothing", Scroll::EndScroll, 0, {kRows, 9}, {kRows, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, WithoutScrollBarFlagsTheBarIsNeverTouched) {
    // The low byte is 0, so neither 0x40 nor 0x80 asks for a bar.
    g_app.Flags = 0xD1140000 | kFlagChosenArticle;
    ASSERT_NE(Open(6), nullptr);
    EXPECT_FALSE(fake::WindowClassOf(window_)->verticalScrollBar);
    Press(Key::PageDown);
    fake::ScrollBar(window_, Scroll::LineDown);
    fake::Wheel(window_, -120);
    // Shows that the input did scroll the view; without it, zero updates could just mean that
    // nothing had happened.
    EXPECT_GT(Top(), 0);
    // Compared with 0 and not with an earlier count, so opening and the first paint must leave the
    // bar alone too.
    EXPECT_EQ(fake::ScrollBarOf(window_).updates, 0);
}

TEST_F(MainWindowTest, WindowClassAndStyle) {
    // 0x40 asks for a bar and 0x80 for a bar on the left. 0x80 brings the bar by itself, and with
    // both bits set the left side wins.
    struct {
        std::uint32_t flags;
        bool bar, left;
    } cases[] = {{0x00, false, false}, {0x40, true, false}, {0x80, true, true}, {0xC0, true, true}};
    for (const auto& c : cases) {
        g_app.Flags = c.flags;
        const MainWindowClass windowClass = RegisterMainClass();
        EXPECT_STREQ(windowClass.className, "Tavrel - 33");
        EXPECT_STREQ(windowClass.title, "Tavrel - 33");
        EXPECT_EQ(windowClass.iconId, 101);
        EXPECT_EQ(windowClass.menuId, 102);
        EXPECT_EQ(windowClass.handlers, &kMainWindowHandlers);
        EXPECT_EQ(windowClass.verticalScrollBar, c.bar) << c.flags;
        EXPECT_EQ(windowClass.scrollBarLeft, c.left) << c.flags;
    }
}

TEST_F(MainWindowTest, ReverseCheckFollowsFlagsAndTogglesBack) {
    // Set before Open, so that the first check mark has to come from the stored flag and not from
    // a toggle.
    g_app.Flags |= kFlagReverse;
    ASSERT_NE(Open(1), nullptr);
    MenuHandle menu = GetMenu(window_);
    EXPECT_TRUE(IsMenuItemChecked(menu, kCmdReverse));

    SurfaceHandle dc = fake::SurfaceOf(window_);
    // Drops what opening the window drew, so that the first call recorded below belongs to the
    // toggle.
    fake::ClearDrawCalls(dc);
    const std::uint16_t lines = View()->lineCount;
    EXPECT_TRUE(Choose(kCmdReverse));
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdReverse));
    EXPECT_EQ(g_app.Flags & kFlagReverse, 0u);
    // Has to stop the test when it fails, since front() on an empty list is undefined.
    ASSERT_FALSE(fake::DrawCalls(dc).empty());
    EXPECT_EQ(fake::DrawCalls(dc).front().kind, fake::DrawKind::Fill);  // redrawn, erased
    // The same number of lines before and after: reversing redraws the article without changing
    // how many lines it breaks into.
    EXPECT_EQ(View()->lineCount, lines);

    Choose(kCmdReverse);
    EXPECT_TRUE(IsMenuItemChecked(menu, kCmdReverse));
    EXPECT_NE(g_app.Flags & kFlagReverse, 0u);
}

TEST_F(MainWindowTest, BookmarkCheckFollowsTheListAcrossSwitches) {
    ASSERT_NE(Open(2), nullptr);
    MenuHandle menu = GetMenu(window_);
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdBookmark));
    EXPECT_TRUE(Choose(kCmdBookmark));  // marks article 2
    EXPECT_TRUE(IsMenuItemChecked(menu, kCmdBookmark));
    Choose(kCmdNextArticle);
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdBookmark));
    // Back on article 2, the mark must return without the command being chosen again, so a switch
    // has to set the check from the bookmark list.
    Choose(kCmdPreviousArticle);
    EXPECT_TRUE(IsMenuItemChecked(menu, kCmdBookmark));
    // The answer must be queued first, because the question is asked and answered inside the
    // Choose call that follows.
    fake::QueueMessageBoxAnswers({kIdYes});
    Choose(kCmdBookmark);  // removes after the question
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdBookmark));
}

TEST_F(MainWindowTest, SetMenuCheckSetsAndToggles) {
    ASSERT_NE(Open(1), nullptr);
    MenuHandle menu = GetMenu(window_);
    // The result is the new state as 0 or 1, so a wanted value of 5 comes back as 1. Each call
    // starts from the state the one before it left, so their order matters: set gives 1, toggle 0,
    // toggle 1, set 0.
    EXPECT_EQ(SetMenuCheck(menu, kCheckSet, kCmdReverse, 5), 1);
    EXPECT_EQ(SetMenuCheck(menu, kCheckToggle, kCmdReverse, 1), 0);  // wanted is ignored
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdReverse));
    EXPECT_EQ(SetMenuCheck(menu, kCheckToggle, kCmdReverse, 0), 1);
    EXPECT_EQ(SetMenuCheck(menu, kCheckSet, kCmdReverse, 0), 0);
}

TEST_F(MainWindowTest, EveryMenuCommandIsHandledAndOthersAreNot) {
    ASSERT_NE(Open(1), nullptr);
    for (const MenuPopupSpec& popup : kMainMenu)
        for (int i = 0; i < popup.count; ++i) {
            const Command cmd = popup.items[i].command;
            // Entries with command 0 have nothing to dispatch. Exit would destroy the window that
            // the remaining commands are sent to.
            if (cmd == Command{} || cmd == kCmdExit) continue;
            // DispatchCommand answers 0 for a handled command and 1 for an unknown one, the
            // opposite sense to Choose, which is false for an unknown one. The commands really
            // run, one after another on the same window.
            EXPECT_EQ(DispatchCommand(window_, cmd), 0) << CommandNumber(cmd);
        }
    // Sent separately because the loop goes through the menu's items, and the toolbar has its own
    // number for choosing an article.
    EXPECT_EQ(DispatchCommand(window_, kCmdChooseArticleTool), 0);
    for (std::uint16_t number : {1, 100, 40010}) {
        EXPECT_EQ(DispatchCommand(window_, Command{number}), 1);
        EXPECT_FALSE(Choose(Command{number})) << number;
    }
    EXPECT_FALSE(fake::IsWindowDestroyed(window_));
}

// The key a toolbar button's tooltip names does what the button does: an accelerator bound to
// the button's command, or (Left and Right) the view's own step to the same article.
KeyPress TooltipKey(std::string_view tooltip) {
    // Searching from the back finds the key's parenthesis even if the name has one too. The length
    // leaves out both parentheses: in "Back (Alt+Left)", 15 characters with the opening one at 5,
    // it is 15 - 5 - 2 = 8, which gives "Alt+Left".
    const std::size_t open = tooltip.rfind('(');
    std::string_view keys = tooltip.substr(open + 1, tooltip.size() - open - 2);
    KeyPress press;
    // Each prefix is tried once and cut off when found, so "Ctrl+Alt+" would give both modifiers,
    // but the reverse order would not. What remains is the bare key name.
    for (auto [prefix, modifier] : {std::pair{std::string_view("Ctrl+"), Modifiers::Control},
                                    std::pair{std::string_view("Alt+"), Modifiers::Alt}})
        if (keys.substr(0, prefix.size()) == prefix) {
            press.modifiers = press.modifiers | modifier;
            keys.remove_prefix(prefix.size());
        }
    // A tooltip naming another key of more than one character needs an entry here, or no key is
    // set for it.
    static constexpr std::pair<std::string_view, Key> kNames[] = {
        {"Left", Key::Left}, {"Right", Key::Right}, {"Home", Key::Home}, {"F3", Key::F3}};
    for (auto [name, key] : kNames)
        if (keys == name) press.key = key;
    if (keys.size() == 1) press.key = LetterKey(keys[0]);
    return press;
}

TEST_F(MainWindowTest, EachToolbarTooltipNamesTheCommandAndAKeyThatSendsIt) {
    ASSERT_NE(Open(6), nullptr);
    for (const ToolbarButton& button : kToolbarButtons) {
        SCOPED_TRACE(button.tooltip);
        ASSERT_NE(button.tooltip, nullptr);
        const std::string tooltip = button.tooltip;
        // With a start position of 0, rfind can match only at the very beginning, so this tests
        // that the tooltip starts with the button's name.
        EXPECT_EQ(tooltip.rfind(std::string(button.name) + " (", 0), 0u);
        EXPECT_EQ(tooltip.back(), ')');
        const KeyPress press = TooltipKey(tooltip);
        ASSERT_NE(press.key, Key::None);
        // Stays null when no accelerator has both this key and these modifiers, and the button is
        // then tested by what it does.
        const Accelerator* bound = nullptr;
        for (const Accelerator& a : kAccelerators)
            if (a.press.key == press.key && a.press.modifiers == press.modifiers) bound = &a;
        if (bound != nullptr) {
            EXPECT_EQ(bound->command, button.command);
            continue;
        }
        // Not an accelerator: the key and the button each take one and the same step.
        ASSERT_EQ(GoToArticle(window_, 3, 0, false), 0);  // the test volume's 1 ... 6
        // Starting at article 3 leaves room for two steps either way, to 1 or to 5, inside the
        // volume and without wrapping round.
        EXPECT_TRUE(Press(press.key, press.modifiers));
        const int byKey = g_app.Lesson;
        EXPECT_TRUE(Choose(button.command));
        const int byButton = g_app.Lesson;
        // Rules out a key and a button that both do nothing, which the next check would accept as
        // 0 == 0. For a step back the articles are 3, 2, 1, and both differences are -1.
        EXPECT_NE(byKey, 3);
        EXPECT_EQ(byButton - byKey, byKey - 3);
    }
}

TEST_F(MainWindowTest, ThisWeekShowsTheWeeksArticleAtTheTop) {
    fake::SetLocalDate(2007, 5, 19);  // a Sabbath of Bamidbar: article 4
    // Opened at row 20, with the chosen-article flag set by the fixture and a back link set next,
    // so that each thing the command must reset starts out different.
    ASSERT_NE(Open(6, 20), nullptr);
    g_app.PreviousLesson = 1;
    EXPECT_TRUE(Choose(kCmdThisWeek));
    EXPECT_EQ(g_app.Lesson, 4);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(g_app.Flags & kFlagChosenArticle, 0u);
    EXPECT_EQ(g_app.PreviousLesson, 0);
}

TEST_F(MainWindowTest, ExitDestroysTheWindowAndSavesTheSettings) {
    ASSERT_NE(Open(6), nullptr);
    // Taken while the window still exists; the record is read again after Exit to see that the
    // toolbar went with it.
    const fake::ToolbarRecord* tb = fake::ToolbarOf(window_);
    EXPECT_TRUE(Choose(kCmdExit));
    EXPECT_TRUE(fake::IsWindowDestroyed(window_));
    EXPECT_TRUE(tb->destroyed);
    // The shutdown must clear the pointer as well, since the fixture's TearDown destroys whatever
    // view is still set there.
    EXPECT_EQ(g_app.view, nullptr);
    EXPECT_TRUE(fake::QuitPosted());
    EXPECT_EQ(fake::QuitExitCode(), 0);
    // The placement is written on the way out (the settings themselves only after LoadSettings,
    // which the start-up tests cover).
    EXPECT_TRUE(fake::HasRegistryValue(u"Software\\Korvane\\Tavrel - 33", u"showCmd"));
}

TEST_F(MainWindowTest, CloseComesToTheSameShutdown) {
    ASSERT_NE(Open(6), nullptr);
    // Closes the window directly instead of sending the Exit command; it must end in the same
    // destroyed window and posted quit.
    fake::Close(window_);
    EXPECT_TRUE(fake::IsWindowDestroyed(window_));
    EXPECT_TRUE(fake::QuitPosted());
}

}  // namespace
}  // namespace tavrel::testing
