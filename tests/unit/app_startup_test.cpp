// Start-up with the fake platform: the platform check, the gutter, the single-instance answers,
// a whole run through the message loop, and the command tables the platform builds from.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>

#include "app/reader_main.h"
#include "app_fixture.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "resources/menu.h"

namespace tavrel::testing {
namespace {

constexpr const char16_t* kMain = u"Software\\Korvane\\Tavrel - 33";

class StartUpTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // A stored reader: its own article and font, so neither the week nor the font dialog
        // comes in.
        fake::SetRegistryDword(kMain, u"Lesson", 2);
        fake::SetRegistryDword(kMain, u"Flags", kDefaultFlags | kFlagChosenArticle);
        fake::SetRegistryString(kMain, u"FontName", u"David");
    }
};

TEST_F(StartUpTest, RefusesTheOldPlatformFamily) {
    fake::SetPlatformId(1);
    EXPECT_EQ(ReaderMain(kSwShowNormal), -1);
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    const fake::ShownMessage& m = fake::ShownMessages()[0];
    EXPECT_EQ(m.owner, nullptr);
    EXPECT_EQ(m.text,
              "This Application does NOT run on:\n\n\tWINDOWS 95\n\tWINDOWS 98\n\tWINDOWS ME\n");
    EXPECT_EQ(m.caption, "Korvane Web Site");
    EXPECT_EQ(m.style, kMbIconError);
    EXPECT_EQ(fake::LastMainWindow(), nullptr);
}

struct InstanceCase {
    const char* name;
    RunningReader running;
    std::vector<unsigned> commands;
    int broughtForward;
};

class SingleInstanceTest : public StartUpTest,
                           public ::testing::WithParamInterface<InstanceCase> {};

TEST_P(SingleInstanceTest, HandsOverToTheRunningReaderAndEnds) {
    const InstanceCase& c = GetParam();
    fake::SetRunningReader(c.running);
    EXPECT_EQ(ReaderMain(kSwShowNormal), 0);
    EXPECT_EQ(fake::CommandsSentToRunningReader(), c.commands);
    EXPECT_EQ(fake::BringForwardRequests(), c.broughtForward);
    EXPECT_EQ(fake::LastMainWindow(), nullptr);
    EXPECT_FALSE(fake::MessageLoopRan());
    EXPECT_TRUE(fake::RegistryWrites().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SingleInstanceTest,
    ::testing::Values(InstanceCase{"MainInFront", RunningReader::kMainInForeground, {108}, 0},
                      InstanceCase{"InBackground", RunningReader::kInBackground, {}, 1},
                      InstanceCase{"OwnDialogInFront", RunningReader::kOwnWindowInFront, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The claim decides before anything is read: a start that loses it never opens a window, also
// when the owner does not answer; one whose owner went away takes the name on the next claim.
struct ClaimCase {
    const char* name;
    std::vector<InstanceClaim> claims;
    bool runs;
    int claimCount;
};

class ClaimTest : public StartUpTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTest, OnlyTheStartThatHoldsTheNameRuns) {
    const ClaimCase& c = GetParam();
    fake::ScriptClaims(c.claims);
    fake::QueueLoopAction([] { PostQuitMessage(0); });
    EXPECT_EQ(ReaderMain(kSwShowNormal), 0);
    EXPECT_EQ(fake::LastMainWindow() != nullptr, c.runs);
    EXPECT_EQ(fake::MessageLoopRan(), c.runs);
    EXPECT_EQ(fake::ClaimCount(), c.claimCount);
    if (!c.runs) {
        EXPECT_TRUE(fake::RegistryWrites().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimTest,
    ::testing::Values(
        ClaimCase{"Claimed", {InstanceClaim::kClaimed}, true, 1},
        ClaimCase{"NoSafeChannel", {InstanceClaim::kUnavailable}, true, 1},
        ClaimCase{"OwnerWentAway", {InstanceClaim::kTaken, InstanceClaim::kClaimed}, true, 2},
        ClaimCase{"OwnerNeverAnswers", {InstanceClaim::kTaken, InstanceClaim::kTaken}, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, AWholeRunFromStartToExit) {
    fake::SetRegistryDword(u"software\\Korvane", u"SurroundingGutter", 7);
    fake::SetRegistryDword(kMain, u"LastPosition", 3);
    WindowHandle seen = nullptr;
    fake::QueueLoopAction([&] {
        seen = fake::LastMainWindow();
        EXPECT_EQ(g_app.SurroundingGutter, 7);
        EXPECT_EQ(g_app.Lesson, 2);
        ASSERT_NE(g_app.view, nullptr);
        EXPECT_EQ(g_app.view->left, 7);
        EXPECT_EQ(g_app.view->topRow, 3);
        EXPECT_EQ(fake::ListeningWindow(), seen);
        EXPECT_EQ(fake::UpdateCount(seen), 1);
        EXPECT_TRUE(fake::DialogRuns().empty());
        EXPECT_TRUE(fake::Press(seen, Key::Down));                   // row 4 now
        EXPECT_TRUE(fake::Press(seen, Key::Q, Modifiers::Control));  // the loop's Ctrl+Q: Exit
    });
    EXPECT_EQ(ReaderMain(kSwShowMaximized), 0);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(fake::IsWindowDestroyed(seen));
    EXPECT_EQ(fake::WindowShowStates(seen), std::vector<int>{kSwShowMaximized});
    // The loop got table 3 with Ctrl+Q on Exit.
    const auto& accels = fake::LoopAccelerators();
    ASSERT_EQ(accels.size(), static_cast<std::size_t>(kAcceleratorCount));
    const auto exit = std::find_if(accels.begin(), accels.end(), [](const Accelerator& a) {
        return a.press.key == Key::Q && a.press.modifiers == Modifiers::Control;
    });
    ASSERT_NE(exit, accels.end());
    EXPECT_EQ(exit->command, kCmdExit);
    // SaveSettings wrote the row the reader left at.
    fake::RegistryValue v;
    ASSERT_TRUE(fake::GetRegistryValue(kMain, u"LastPosition", &v));
    ASSERT_EQ(v.bytes.size(), 4u);
    EXPECT_EQ(v.bytes[0], 4);
}

TEST_F(StartUpTest, FailedWindowCreationEndsWithZeroAndSavesNothing) {
    fake::FailNextWindowCreation();
    EXPECT_EQ(ReaderMain(kSwShowNormal), 0);
    EXPECT_FALSE(fake::MessageLoopRan());
    EXPECT_TRUE(fake::RegistryWrites().empty());
}

TEST_F(StartUpTest, WithoutStoredSettingsTheWeeksArticleOpens) {
    fake::ResetRegistry();
    fake::SetLocalDate(2007, 7, 3);  // diaspora: Pinchas, article 26 (not in the test volume)
    fake::PutRecord(1026, RecordCopy(1004));
    WindowHandle w = CreateMainWindow(kSwShowNormal);
    ASSERT_NE(w, nullptr);
    window_ = w;
    EXPECT_EQ(g_app.Lesson, 26);
    EXPECT_EQ(g_app.Flags, kDefaultFlags);
    EXPECT_NE(g_app.view->text, nullptr);
}

TEST_F(StartUpTest, FirstRunHandsTheFontSpecToTheViewWhateverTheDialogSaid) {
    // The font dialog is not built yet (it reports Cancel); the view must still get the FontSpec
    // again, which lays the article out anew and redraws it erased.
    struct {
        bool firstRun;
        bool redrawn;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstRun);
        TearDown();
        SetUp();
        if (c.firstRun) {  // nothing stored and nothing chosen yet
            fake::SetRegistryString(kMain, u"FontName", u"");
            g_app.font.FontName[0] = 0;
        }
        WindowHandle w = CreateMainWindow(kSwShowNormal);
        ASSERT_NE(w, nullptr);
        window_ = w;
        EXPECT_EQ(g_app.font.FontName[0] == 0, c.firstRun);
        bool filled = false;
        for (const fake::DrawCall& d : fake::DrawCalls(fake::SurfaceOf(w)))
            filled |= d.kind == fake::DrawKind::Fill;
        EXPECT_EQ(filled, c.redrawn);
    }
}

// One failed allocation at every point of a start (the settings read, the window, the view, the
// decoder, the layouts of the first size and paint), then the window's close: whatever failed,
// every stored value is as it was, since the session changed none of them by the user's hand.
// (A failed reading-order copy in the layout once wrote LastPosition 0; a decoder short of
// memory said "Resource not found".)
TEST_F(StartUpTest, AFailedAllocationAnywhereInTheStartRewritesNoStoredValue) {
    auto storeAll = [] {
        fake::SetRegistryDword(kMain, u"LastPosition", 3);
        fake::SetRegistryDword(kMain, u"FontSize", 14);
        fake::SetRegistryDword(kMain, u"FontAsciiBase", 1488);
        fake::SetRegistryDword(kMain, u"PreviousLesson", 4);
        fake::SetRegistryDword(kMain, u"PreviousPosition", 2);
        fake::SetRegistryBinary(kMain, u"Bookmarks", {2, 0, 3, 0, 0, 0});
        fake::SetRegistryBinary(kMain, u"SearchString", {'a', 'b', 0});
    };
    const char16_t* const kNames[] = {
        u"Lesson",        u"Flags",          u"FontName",         u"LastPosition", u"FontSize",
        u"FontAsciiBase", u"PreviousLesson", u"PreviousPosition", u"Bookmarks",    u"SearchString"};
    auto startAndClose = [this] {
        fake::SetNextClientSize(kWidth, kHeight);
        WindowHandle w = CreateMainWindow(kSwShowNormal);
        if (w == nullptr) return;
        window_ = w;
        fake::ResizeClient(w, kWidth, kHeight);
        fake::Expose(w);
        DestroyWindow(w);  // the close: destroyed, and SaveSettings (which runs once)
    };
    storeAll();
    std::map<std::u16string, fake::RegistryValue> stored;
    for (const char16_t* name : kNames)
        ASSERT_TRUE(fake::GetRegistryValue(kMain, name, &stored[name]));
    fake::ResetAllocations();
    startAndClose();
    const int allocations = fake::AllocationCount();
    ASSERT_GT(allocations, 10);
    for (int n = 0; n <= allocations; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n + 1) + " of " + std::to_string(allocations));
        TearDown();
        SetUp();
        storeAll();
        ClearAppState();
        g_app.SurroundingGutter = 10;
        fake::FailAllocations(n, 1);
        startAndClose();
        for (const char16_t* name : kNames) {
            fake::RegistryValue v;
            ASSERT_TRUE(fake::GetRegistryValue(kMain, name, &v));
            EXPECT_EQ(v.bytes, stored[name].bytes)
                << std::string(name, name + std::char_traits<char16_t>::length(name));
        }
        for (const fake::ShownMessage& m : fake::ShownMessages())
            EXPECT_NE(m.text, "Resource not found") << "the record is there; memory ran out";
    }
}

TEST(CommandTables, MenuAcceleratorsAndToolbarAgree) {
    // Every accelerator and button sends a command the menu has (107 stands for 119).
    auto inMenu = [](Command cmd) {
        return FindMenuItem(cmd == kCmdChooseArticleTool ? kCmdChooseArticle : cmd) != nullptr;
    };
    for (const Accelerator& a : kAccelerators)
        EXPECT_TRUE(inMenu(a.command)) << CommandNumber(a.command);
    for (const ToolbarButton& b : kToolbarButtons)
        EXPECT_TRUE(inMenu(b.command)) << CommandNumber(b.command);
    for (int i = 0; i < kToolbarButtonCount; ++i) EXPECT_EQ(kToolbarButtons[i].image, i);

    // A shortcut shown in the menu is a key that sends that item's command.
    struct {
        Command command;
        const char* text;
        KeyPress press;
    } shown[] = {
        {kCmdExit, "E&xit\tCtrl+Q", {Key::Q, Modifiers::Control}},
        {kCmdFont, "F&ont\tCtrl+F", {Key::F, Modifiers::Control}},
        {kCmdThisWeek, "&This Week\tCtrl+Home", {Key::Home, Modifiers::Control}},
        {kCmdSearch, "&Search\tAlt+F3", {Key::F3, Modifiers::Alt}},
        {kCmdSearchAgain, "Search A&gain\tF3", {Key::F3, Modifiers::None}},
        {kCmdBack, "B&ack\tAlt+Left", {Key::Left, Modifiers::Alt}},
        {kCmdForward, "&Forward\tAlt+Right", {Key::Right, Modifiers::Alt}},
    };
    for (const auto& s : shown) {
        const MenuItemSpec* item = FindMenuItem(s.command);
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->text, s.text);
        bool bound = false;
        for (const Accelerator& a : kAccelerators)
            bound |= a.press.modifiers == s.press.modifiers && a.press.key == s.press.key &&
                     a.command == s.command;
        EXPECT_TRUE(bound) << s.text;
    }
    EXPECT_EQ(kMainMenu[0].count, 11);
    EXPECT_EQ(kMainMenu[1].count, 11);  // with our own Back and Forward
    EXPECT_EQ(kMainMenuCount, 4);       // our Notes and View menus after the two of menu 102
}

}  // namespace
}  // namespace tavrel::testing
