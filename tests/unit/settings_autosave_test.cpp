// The settings kept while the reader runs: when a change is written, what is written, the
// placement, failures, and the last words handed to the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/surface.h"
#include "settings/app_state.h"
#include "settings/autosave.h"
#include "settings/bookmarks.h"
#include "settings/settings_store.h"

namespace tavrel {
namespace {

class AutosaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        ClearAppState();
        // Every value the exit writes is stored already, so a write carries only what changed.
        Store(u"FontName", u"David CLM");
        fake::SetRegistryDword(kMainKey, u"Lesson", 3);
        fake::SetRegistryDword(kMainKey, u"Flags", kDefaultFlags);
        fake::SetRegistryDword(kMainKey, u"PreviousLesson", 0);
        fake::SetRegistryDword(kMainKey, u"PreviousPosition", 0);
        fake::SetRegistryDword(kMainKey, u"FontAsciiBase", 1488);
        fake::SetRegistryBinary(kMainKey, u"Bookmarks", {0, 0});
        fake::SetWindowPlacementState(window_, 1, {10, 20, 810, 620}, {10, 20, 810, 620});
        fake::SetRegistryDword(kMainKey, u"Top", 20);
        fake::SetRegistryDword(kMainKey, u"Left", 10);
        fake::SetRegistryDword(kMainKey, u"Width", 800);
        fake::SetRegistryDword(kMainKey, u"Height", 600);
        fake::SetRegistryDword(kMainKey, u"showCmd", 1);
    }
    void TearDown() override {
        StopAutosave();
        FreeBookmarks();
        for (BitmapHandle& image : g_app.chooserImages) DeleteBitmap(image), image = nullptr;
        ClearAppState();
        fake::Reset();
    }
    static void Store(const char16_t* name, const std::u16string& text) {
        fake::SetRegistryString(kMainKey, name, text);
    }
    static std::uint32_t Dword(const char16_t* name) {
        fake::RegistryValue v;
        if (!fake::GetRegistryValue(kMainKey, name, &v) || v.bytes.size() != 4) return 0xBAD0BAD0;
        return v.bytes[0] | v.bytes[1] << 8 | v.bytes[2] << 16 | std::uint32_t(v.bytes[3]) << 24;
    }
    static std::vector<std::u16string> Written() {
        std::vector<std::u16string> names;
        for (const std::u16string& w : fake::RegistryWrites())
            names.push_back(w.substr(w.rfind(u'\\') + 1));
        return names;
    }
    void Start() {
        LoadSettings();
        StartAutosave(window_);
    }
    WindowHandle window_ = reinterpret_cast<WindowHandle>(0x1234);
};

TEST_F(AutosaveTest, AChangeIsWrittenAloneOnceItHasStoodForASecond) {
    Start();
    g_app.Lesson = 5;
    fake::AdvanceTime(1000);  // seen, not yet quiet for a second
    EXPECT_EQ(Dword(u"Lesson"), 3u);
    fake::AdvanceTime(500);
    EXPECT_EQ(Dword(u"Lesson"), 5u);
    EXPECT_EQ(Written(), std::vector<std::u16string>{u"Lesson"});
    // Nothing new: no further write, also not at exit.
    fake::AdvanceTime(5000);
    SaveSettings();
    EXPECT_EQ(Written(), std::vector<std::u16string>{u"Lesson"});
}

TEST_F(AutosaveTest, ChangesThatKeepComingAreWrittenWithinTwoSeconds) {
    Start();
    int writes = 0;
    for (int step = 1; step <= 40; ++step) {  // a new article every 250 ms for ten seconds
        g_app.Lesson = std::uint16_t(step);
        fake::AdvanceTime(250);
        // What the store holds was current at most two seconds ago (8 steps of 250 ms).
        const std::uint32_t stored = Dword(u"Lesson");
        if (step > 8) {
            EXPECT_GE(stored + 8, std::uint32_t(step)) << "step " << step;
        }
        writes = fake::BackgroundRegistryWrites();
    }
    EXPECT_LE(writes, 8) << "a write at most every 1.5 s, not one per change";
    EXPECT_GE(writes, 5);
}

// Two readers run: the other one changed the Lesson and the bookmarks in the file; this one only
// switched Reverse. Neither its tick nor its exit writes back the values it did not change.
TEST_F(AutosaveTest, OnlyTheValuesThisReaderChangedAreWritten) {
    Start();
    fake::SetRegistryDword(kMainKey, u"Lesson", 9);
    fake::SetRegistryBinary(kMainKey, u"Bookmarks", {9, 0, 0, 0});
    fake::SetRegistryDword(kMainKey, u"Width", 1000);
    g_app.Flags |= kFlagReverse;
    fake::AdvanceTime(2000);
    EXPECT_EQ(Dword(u"Flags"), kDefaultFlags | kFlagReverse);
    SaveWindowPlacement(window_);
    SaveSettings();
    EXPECT_EQ(Written(), std::vector<std::u16string>{u"Flags"});
    EXPECT_EQ(Dword(u"Lesson"), 9u);
    EXPECT_EQ(Dword(u"Width"), 1000u);
    fake::RegistryValue v;
    ASSERT_TRUE(fake::GetRegistryValue(kMainKey, u"Bookmarks", &v));
    EXPECT_EQ(v.bytes, (std::vector<std::uint8_t>{9, 0, 0, 0}));
}

TEST_F(AutosaveTest, ThePlacementIsWrittenOnceTheWindowStoodStillForTwoSeconds) {
    Start();
    fake::SetWindowPlacementState(window_, 1, {50, 60, 750, 560}, {50, 60, 750, 560});
    fake::AdvanceTime(1000);
    fake::SetWindowPlacementState(window_, 1, {55, 66, 755, 566}, {55, 66, 755, 566});  // moving
    fake::AdvanceTime(2000);
    EXPECT_EQ(Dword(u"Top"), 20u) << "still within two seconds of the last move";
    fake::AdvanceTime(500);
    EXPECT_EQ(Dword(u"Top"), 66u);
    EXPECT_EQ(Dword(u"Left"), 55u);
    EXPECT_EQ(Dword(u"Width"), 700u);
    EXPECT_EQ(Dword(u"Height"), 500u);
    EXPECT_EQ(Dword(u"showCmd"), 1u);
    // Maximized or minimized, nothing is written before the exit.
    for (int state : {3, 2}) {
        fake::SetWindowPlacementState(window_, state, {55, 66, 755, 566}, {0, 0, 1280, 900});
        fake::AdvanceTime(5000);
        EXPECT_EQ(Dword(u"showCmd"), 1u) << state;
        EXPECT_EQ(Dword(u"Top"), 66u) << state;
    }
}

TEST_F(AutosaveTest, WritesThatComeFasterThanTheyFinishAreFoldedIntoOne) {
    Start();
    fake::HoldRegistryWriter(true);  // the writer is busy with a slow file
    for (std::uint16_t lesson : {5, 6, 7}) {
        g_app.Lesson = lesson;
        fake::AdvanceTime(1500);
    }
    EXPECT_EQ(Dword(u"Lesson"), 3u);
    fake::HoldRegistryWriter(false);
    EXPECT_EQ(fake::BackgroundRegistryWrites(), 1);
    EXPECT_EQ(Dword(u"Lesson"), 7u);
}

TEST_F(AutosaveTest, AFailedWriteIsToldOncePerSession) {
    Start();
    fake::FailRegistryWrites(true);
    g_app.Lesson = 5;
    fake::AdvanceTime(2000);
    g_app.Lesson = 6;
    fake::AdvanceTime(2000);
    SaveSettings();
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    EXPECT_NE(fake::ShownMessages()[0].text.find("could not be saved to\nfake/registry.reg\nNo "
                                                 "space left on device."),
              std::string::npos)
        << fake::ShownMessages()[0].text;
}

TEST_F(AutosaveTest, AfterAFailureTheNextWriteCarriesEveryValue) {
    Start();
    fake::FailRegistryWrites(true);
    g_app.Lesson = 5;
    fake::AdvanceTime(2000);
    fake::FailRegistryWrites(false);
    g_app.Lesson = 6;
    fake::AdvanceTime(2000);
    EXPECT_EQ(Dword(u"Lesson"), 6u);
    // What is in the file is not known after a failure: everything goes once more.
    EXPECT_EQ(Dword(u"Flags"), kDefaultFlags);
    EXPECT_GE(Written().size(), 5u);
}

TEST_F(AutosaveTest, AStoreNotOursToWriteGetsNoTickAndNoWrite) {
    fake::SetRegistryStoreState(RegistryStoreState::kLocked, "the file is read-only");
    Start();
    EXPECT_EQ(fake::RunningTimerCount(), 0);
    g_app.Lesson = 5;
    fake::AdvanceTime(5000);
    EXPECT_TRUE(Written().empty());
}

TEST_F(AutosaveTest, TheLastWordsAreWhatTheExitWouldWriteNow) {
    Start();
    EXPECT_TRUE(fake::RegistryLastWordNames().empty());
    g_app.Lesson = 5;
    AddBookmark();
    fake::AdvanceTime(500);  // seen, not yet written
    EXPECT_EQ(fake::RegistryLastWordNames(),
              (std::vector<std::u16string>{u"lesson", u"bookmarks"}));
    EXPECT_EQ(Dword(u"Lesson"), 3u);
    // The process ends without its exit sequence: the platform writes them.
    WriteRegistryLastWords();
    EXPECT_EQ(Dword(u"Lesson"), 5u);
    fake::RegistryValue v;
    ASSERT_TRUE(fake::GetRegistryValue(kMainKey, u"Bookmarks", &v));
    EXPECT_EQ(v.bytes, (std::vector<std::uint8_t>{5, 0, 0, 0}));
    // Once written by the tick, or after the exit sequence, nothing is left to say.
    g_app.Lesson = 6;
    fake::AdvanceTime(2000);
    EXPECT_TRUE(fake::RegistryLastWordNames().empty());
    g_app.Lesson = 7;
    fake::AdvanceTime(500);
    EXPECT_FALSE(fake::RegistryLastWordNames().empty());
    SaveSettings();
    EXPECT_TRUE(fake::RegistryLastWordNames().empty());
    EXPECT_EQ(fake::RunningTimerCount(), 0);
}

}  // namespace
}  // namespace tavrel
