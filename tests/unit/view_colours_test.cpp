// The page's colour schemes: which one the screen gets, that each is readable, and the View
// menu's choice with its stored value.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "resources/menu.h"
#include "settings/settings_store.h"
#include "view/colours.h"

namespace tavrel::testing {
namespace {

// An explicit choice outranks the desktop. 77 is no known choice, as a damaged stored value might
// be, and is treated like following the desktop. Addresses are compared, so SchemeFor has to
// return a reference to one of the two shared schemes and not to a copy.
TEST(ColourScheme, TheChoiceAndTheDesktopPickTheScheme) {
    const struct {
        std::uint32_t choice;
        bool desktopDark;
        const ColourScheme* expected;
    } rows[] = {
        {kPageFollowDesktop, false, &kLightColours},
        {kPageFollowDesktop, true, &kDarkColours},
        {kPageLight, true, &kLightColours},
        {kPageDark, false, &kDarkColours},
        {77, true, &kDarkColours},
        {77, false, &kLightColours},
    };
    for (const auto& r : rows)
        EXPECT_EQ(&SchemeFor(r.choice, r.desktopDark), r.expected) << r.choice << r.desktopDark;
}

// Text 4.5:1 against its ground, the shapes that carry meaning 3:1 against the page.
TEST(ColourScheme, EveryPartIsReadableInBothSchemes) {
    for (const ColourScheme* s : {&kLightColours, &kDarkColours}) {
        for (ColorRef text : {s->text, s->large, s->small})
            EXPECT_GE(ContrastRatio(text, s->page), 4.5);
        EXPECT_GE(ContrastRatio(s->markText, s->markGround), 4.5);
        EXPECT_GE(ContrastRatio(s->titleText, s->titleGround), 4.5);
        for (ColorRef shape : {s->linkBox, s->focusRing, s->markEdge, s->large})
            EXPECT_GE(ContrastRatio(shape, s->page), 3.0);
    }
    // Fixes both ends of the scale, without which the limits above would mean little: black on
    // white gives (1 + 0.05) / (0 + 0.05) = 21, and a colour on itself gives 1.
    EXPECT_DOUBLE_EQ(ContrastRatio(Rgb(0, 0, 0), Rgb(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Rgb(9, 9, 9), Rgb(9, 9, 9)), 1.0);
}

class PageColoursTest : public AppTest {
  protected:
    // The ground and the colours of the view's text as last drawn.
    std::vector<fake::DrawCall> Texts() { return fake::TextCalls(View()->dc); }
};

TEST_F(PageColoursTest, ADarkDesktopGivesADarkPageAndTheMenuFollowsTheChoice) {
    // Set before the window opens, so the very first drawing already has to be dark.
    fake::SetDesktopDark(true);
    ASSERT_NE(Open(1), nullptr);
    MenuHandle menu = GetMenu(window_);
    EXPECT_TRUE(IsMenuItemChecked(menu, kCmdPageFollowDesktop));
    EXPECT_EQ(View()->colours, &kDarkColours);
    const auto texts = Texts();
    // Without this, a page that drew no text would pass the loop below.
    ASSERT_FALSE(texts.empty());
    for (const fake::DrawCall& c : texts) {
        EXPECT_EQ(c.bkColour, kDarkColours.page);
        EXPECT_TRUE(c.textColour == kDarkColours.text || c.textColour == kDarkColours.large ||
                    c.textColour == kDarkColours.small);
    }
    // The whole client area laid in the page colour before the text.
    bool filled = false;
    for (const fake::DrawCall& c : fake::DrawCalls(View()->dc))
        filled |= c.kind == fake::DrawKind::Fill && c.brushColour == kDarkColours.page &&
                  c.box.left == 0 && c.box.top == 0;
    EXPECT_TRUE(filled);

    // Drops the dark drawing, so the calls examined after the menu choice can come only from the
    // redraw it causes.
    fake::ClearDrawCalls(View()->dc);
    EXPECT_TRUE(Choose(kCmdPageLight));
    EXPECT_EQ(g_app.PageColours, kPageLight);
    EXPECT_TRUE(IsMenuItemChecked(menu, kCmdPageLight));
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdPageFollowDesktop));
    EXPECT_FALSE(IsMenuItemChecked(menu, kCmdPageDark));
    ASSERT_FALSE(Texts().empty());  // drawn again at once
    for (const fake::DrawCall& c : Texts()) EXPECT_EQ(c.bkColour, kLightColours.page);
}

TEST_F(PageColoursTest, FollowingTheDesktopTracksItsPaletteAndAChoiceDoesNot) {
    ASSERT_NE(Open(1), nullptr);
    EXPECT_EQ(View()->colours, &kLightColours);
    fake::ClearDrawCalls(View()->dc);
    // Changes the desktop and notifies the window, which must then switch and redraw without a
    // menu command.
    fake::SetDesktopDarkAndTell(window_, true);
    EXPECT_EQ(View()->colours, &kDarkColours);
    ASSERT_FALSE(Texts().empty());  // drawn again at once
    for (const fake::DrawCall& c : Texts()) EXPECT_EQ(c.bkColour, kDarkColours.page);
    EXPECT_TRUE(Choose(kCmdPageLight));
    // The desktop is dark and says so again, yet the light page stays. The dark choice is then
    // tried the same way against a light desktop.
    fake::SetDesktopDarkAndTell(window_, true);
    EXPECT_EQ(View()->colours, &kLightColours);
    EXPECT_TRUE(Choose(kCmdPageDark));
    fake::SetDesktopDarkAndTell(window_, false);
    EXPECT_EQ(View()->colours, &kDarkColours);
}

TEST_F(PageColoursTest, TheChoiceIsStoredAndReadBack) {
    LoadSettings();
    // Comes after LoadSettings, which sets Flags itself and would overwrite the bit.
    g_app.Flags |= kFlagChosenArticle;
    ASSERT_NE(Open(1), nullptr);
    EXPECT_TRUE(Choose(kCmdPageDark));
    // The choice reaches the registry through the exit command, so the program's own way of saving
    // is covered as well.
    EXPECT_TRUE(Choose(kCmdExit));
    fake::RegistryValue stored;
    ASSERT_TRUE(fake::GetRegistryValue(u"Software\\Korvane\\Tavrel - 33", u"PageColours", &stored));
    ASSERT_EQ(stored.bytes.size(), 4u);
    // The DWORD is stored with its low byte first, so a small choice value is found in byte 0.
    EXPECT_EQ(stored.bytes[0], kPageDark);
    // Wipes the choice from memory; the value found after the next load can then have come only
    // from the store.
    ClearAppState();
    LoadSettings();
    EXPECT_EQ(g_app.PageColours, kPageDark);
}

}  // namespace
}  // namespace tavrel::testing
