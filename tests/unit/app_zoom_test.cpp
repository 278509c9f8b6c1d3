// The text size in steps, full screen and the keys beyond accelerator table 3.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/zoom.h"
#include "app_fixture.h"
#include "resources/menu.h"
#include "settings/settings_store.h"

namespace tavrel::testing {
namespace {

struct StepCase {
    std::int32_t size;
    int direction;
    std::int32_t expected;
};

TEST(StepFontSize, MovesThroughTheFontDialogsSizes) {
    // A size off the list goes to the nearest listed size in the direction asked: 15 becomes 16 or
    // 14, and 100 steps down to 72. Beyond either end an outward step returns the size unchanged,
    // so 9 down stays 9 and 100 up stays 100. Zero and negative sizes step as 12 does, giving 14
    // or 11.
    const StepCase cases[] = {
        {12, 1, 14},  {12, -1, 11}, {32, 1, 52},  {52, -1, 32},  {15, 1, 16},
        {15, -1, 14}, {72, 1, 72},  {10, -1, 10}, {100, -1, 72}, {100, 1, 100},
        {0, 1, 14},   {0, -1, 11},  {-20, 1, 14}, {9, 1, 10},    {9, -1, 9},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(StepFontSize(c.size, c.direction), c.expected) << c.size << " by " << c.direction;
}

// The new keys, and every key of table 3 still sending what it sent.
TEST(Accelerators, NewKeysTakeNoKeyOfTableThree) {
    struct Bound {
        KeyPress press;
        Command command;
    };
    const Bound table3[] = {
        {{Key::F, Modifiers::Control}, kCmdFont},
        {{Key::F3, Modifiers::Alt}, kCmdSearch},
        {{Key::F3, Modifiers::None}, kCmdSearchAgain},
        {{Key::P, Modifiers::Control}, kCmdPrint},
        {{Key::C, Modifiers::Control}, kCmdCopy},
        {{Key::E, Modifiers::Control}, kCmdAppend},
        {{Key::D, Modifiers::Control}, kCmdChooseArticleTool},
        {{Key::Home, Modifiers::Control}, kCmdThisWeek},
        {{Key::T, Modifiers::Control}, kCmdThisWeek},
        {{Key::N, Modifiers::Control}, kCmdNextArticle},
        {{Key::W, Modifiers::Control}, kCmdSearch},
        {{Key::A, Modifiers::Control}, kCmdSearchAgain},
        {{Key::Plus, Modifiers::Control}, kCmdTextLarger},
        {{Key::Equal, Modifiers::Control}, kCmdTextLarger},
        {{Key::Minus, Modifiers::Control}, kCmdTextSmaller},
        {{Key::Digit0, Modifiers::Control}, kCmdTextNormal},
        {{Key::G, Modifiers::Control}, kCmdSearchAgain},
        {{Key::F11, Modifiers::None}, kCmdFullScreen},
    };
    for (const Bound& b : table3) {
        int found = 0;
        // The scan goes through the whole table instead of stopping at the first match, so a
        // second entry for the same press raises found to 2 and fails, even if it sends the same
        // command.
        for (const Accelerator& a : kAccelerators)
            if (a.press.key == b.press.key && a.press.modifiers == b.press.modifiers) {
                ++found;
                EXPECT_EQ(a.command, b.command) << CommandNumber(b.command);
            }
        EXPECT_EQ(found, 1) << CommandNumber(b.command);  // bound once, to one command
    }
    // The keys the main window's handler reads stay free of accelerators.
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::PageUp, Key::PageDown, Key::Home,
                  Key::End, Key::Enter, Key::Tab, Key::Space})
        for (const Accelerator& a : kAccelerators)
            EXPECT_FALSE(a.press.key == k && a.press.modifiers == Modifiers::None);
}

class ZoomTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // The fake gets the application's own table, so the presses below are resolved through the
        // real bindings and not through a copy kept for the tests.
        fake::SetAccelerators(kAccelerators, kAcceleratorCount);
    }
};

TEST_F(ZoomTest, KeysStepTheSizeLayOutAgainAndKeepThePlace) {
    g_app.font.FontSize = 12;
    // This is the size Ctrl+0 comes back to at the end of the test.
    RememberNormalFontSize(12);
    ASSERT_NE(Open(6), nullptr);
    const std::uint16_t height12 = View()->lines[0].height;
    // Starting well below the top gives the test a place to lose: at row 0 a view that simply
    // jumped to the top would pass.
    SetTop(40);
    // The text offset of the line at the top.
    auto topLineOffset = [this] {
        // topRow counts rows, not records, and a record with bit 0x80 takes up two rows, so the
        // rows have to be summed from the start of the list.
        int row = 0;
        for (const LineRecord* l = View()->lines; l->attr != 0; ++l) {
            row += (l->attr & 0x80) ? 2 : 1;
            // row is already the end of this record, so the first sum above topRow belongs to the
            // record covering it. With topRow 40 and 39 rows before it, a two-row record ends at
            // 41 and is the one returned.
            if (row > View()->topRow) return static_cast<int>(l->offset);
        }
        // The list ended before reaching topRow.
        return -1;
    };
    // Taken before the first key, because row numbers can't be compared once larger letters break
    // the lines elsewhere; the text offset can.
    const int before = topLineOffset();

    EXPECT_TRUE(Press(Key::Plus, Modifiers::Control));
    EXPECT_EQ(g_app.font.FontSize, 14);
    EXPECT_EQ(View()->font.FontSize, 14);
    EXPECT_GT(View()->lines[0].height, height12);       // laid out again, in larger letters
    EXPECT_LE(std::abs(topLineOffset() - before), 80);  // the same place, give or take a line
    EXPECT_EQ(fake::ScrollBarOf(window_).position, Top());

    EXPECT_TRUE(Press(Key::Equal, Modifiers::Control));
    EXPECT_EQ(g_app.font.FontSize, 16);
    // From 16 the three steps go through 14 and 12 to 11, one below the normal size, so Ctrl+0 has
    // something to change.
    EXPECT_TRUE(Press(Key::Minus, Modifiers::Control));
    EXPECT_TRUE(Press(Key::Minus, Modifiers::Control));
    EXPECT_TRUE(Press(Key::Minus, Modifiers::Control));
    EXPECT_EQ(g_app.font.FontSize, 11);
    EXPECT_TRUE(Press(Key::Digit0, Modifiers::Control));
    EXPECT_EQ(g_app.font.FontSize, 12);
    // The same size must give exactly the same line height again, while the place may have drifted
    // within the tolerance over six layouts.
    EXPECT_EQ(View()->lines[0].height, height12);
    EXPECT_LE(std::abs(topLineOffset() - before), 80);
}

TEST_F(ZoomTest, ControlWheelStepsPerNotchAndThePlainWheelScrolls) {
    g_app.font.FontSize = 12;
    ASSERT_NE(Open(6), nullptr);
    fake::Wheel(window_, kWheelNotch, Modifiers::Control);  // away from the user: larger
    EXPECT_EQ(g_app.font.FontSize, 14);
    fake::Wheel(window_, 60, Modifiers::Control);  // half a notch: nothing yet
    EXPECT_EQ(g_app.font.FontSize, 14);
    // The two halves add up to one notch, so the remainder of the first event has to be kept until
    // the second arrives.
    fake::Wheel(window_, 60, Modifiers::Control);
    EXPECT_EQ(g_app.font.FontSize, 16);
    // One event of two notches takes two steps, 16 to 14 to 12.
    fake::Wheel(window_, -2 * kWheelNotch, Modifiers::Control);
    EXPECT_EQ(g_app.font.FontSize, 12);
    // None of the Control events above may have scrolled the text as well.
    EXPECT_EQ(Top(), 0);
    fake::Wheel(window_, -kWheelNotch);
    EXPECT_EQ(g_app.font.FontSize, 12);
    EXPECT_GT(Top(), 0);
}

TEST_F(ZoomTest, FontSizeIsStoredAtExit) {
    LoadSettings();  // what is written at exit is what was read at start
    g_app.Flags |= kFlagChosenArticle;
    g_app.font.FontSize = 12;
    ASSERT_NE(Open(6), nullptr);
    EXPECT_TRUE(Press(Key::Plus, Modifiers::Control));
    EXPECT_TRUE(Choose(kCmdExit));
    fake::RegistryValue stored;
    ASSERT_TRUE(fake::GetRegistryValue(u"Software\\Korvane\\Tavrel - 33", u"FontSize", &stored));
    // The size has to be asserted before bytes[0] is read. The value is four bytes with the lowest
    // first, so 14 shows up in byte 0.
    ASSERT_EQ(stored.bytes.size(), 4u);
    EXPECT_EQ(stored.bytes[0], 14);
}

TEST_F(ZoomTest, ControlGSearchesAgainAndF11TogglesFullScreen) {
    ASSERT_NE(Open(6), nullptr);
    EXPECT_FALSE(IsFullScreen(window_));
    EXPECT_TRUE(Press(Key::F11));
    EXPECT_TRUE(IsFullScreen(window_));
    EXPECT_TRUE(Press(Key::F11));
    EXPECT_FALSE(IsFullScreen(window_));

    // Filling in the search text directly lets Search Again run without going through the search
    // dialog first.
    std::strcpy(reinterpret_cast<char*>(g_app.SearchString), "qqqqzz");  // found nowhere
    const std::uint16_t lesson = g_app.Lesson;
    EXPECT_TRUE(Press(Key::G, Modifiers::Control));
    // A search that finds nothing must leave the reader in the article that was open.
    EXPECT_EQ(g_app.Lesson, lesson);
    ASSERT_FALSE(fake::ShownMessages().empty());  // Search Again's answer
    EXPECT_EQ(fake::ShownMessages().back().text, "Not Found!");
}

}  // namespace
}  // namespace tavrel::testing
