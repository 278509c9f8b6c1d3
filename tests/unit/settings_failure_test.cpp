// What the settings store does when things fail: memory at any allocation of a start and an
// exit, a store that cannot be read or written, a write that does not reach the disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reader_main.h"
#include "app_fixture.h"
#include "platform/message_box.h"
#include "resources/menu.h"
#include "settings/settings_store.h"

namespace tavrel::testing {
namespace {

constexpr const char16_t* kMain = u"Software\\Korvane\\Tavrel - 33";
const std::vector<std::uint8_t> kStoredBookmarks = {5, 0, 7, 0, 0, 0};
constexpr std::uint32_t kStoredFlags = kDefaultFlags | kFlagChosenArticle | kFlagReverse;

std::vector<std::uint8_t> Stored(const char16_t* name) {
    fake::RegistryValue v;
    if (!fake::GetRegistryValue(kMain, name, &v)) return {};
    return v.bytes;
}

class StoreFailureTest : public AppTest {
  protected:
    // A reader with its own article, font, search pattern and two bookmarks; Flags written as
    // text, so that reading it needs memory too.
    void StoreSettings() {
        fake::SetRegistryDword(kMain, u"Lesson", 2);
        fake::SetRegistryString(kMain, u"Flags", std::u16string(u"") + ToText(kStoredFlags));
        fake::SetRegistryString(kMain, u"FontName", u"David");
        fake::SetRegistryBinary(kMain, u"SearchString", {'a', 'b', 0});
        fake::SetRegistryBinary(kMain, u"Bookmarks", kStoredBookmarks);
    }
    static std::u16string ToText(std::uint32_t n) {
        std::u16string s;
        do s.insert(s.begin(), char16_t(u'0' + n % 10)), n /= 10;
        while (n);
        return s;
    }
    // One whole run, start to Exit, changing nothing; then the window goes, as it does when the
    // process ends after its loop (also when a failure ended the loop before Exit).
    void Run() {
        fake::QueueLoopAction([] { fake::Choose(fake::LastMainWindow(), kCmdExit); });
        ReaderMain(kSwShowNormal);
        if (WindowHandle w = fake::LastMainWindow(); w && !fake::IsWindowDestroyed(w))
            DestroyWindow(w);
    }
    static std::uint32_t StoredFlags() {
        fake::RegistryValue v;
        if (!fake::GetRegistryValue(kMain, u"Flags", &v)) return 0;
        if (v.type == kRegDword && v.bytes.size() == 4)
            return v.bytes[0] | v.bytes[1] << 8 | v.bytes[2] << 16 |
                   std::uint32_t(v.bytes[3]) << 24;
        std::uint32_t n = 0;
        for (std::size_t i = 0; i + 1 < v.bytes.size() && v.bytes[i]; i += 2)
            n = n * 10 + (v.bytes[i] - '0');
        return n;
    }
};

TEST_F(StoreFailureTest, NoFailedAllocationOfAStartOrAnExitChangesTheBookmarksOrFlags) {
    ResetPlatform();
    StoreSettings();
    Run();
    const int allocations = fake::AllocationCount();
    ASSERT_GT(allocations, 10);
    ASSERT_EQ(Stored(u"Bookmarks"), kStoredBookmarks) << "a clean run keeps them as they were";
    ASSERT_EQ(StoredFlags(), kStoredFlags);

    for (int k = 0; k <= allocations; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " fails");
        TearDown();
        SetUp();
        StoreSettings();
        fake::FailAllocations(k, 1);
        Run();
        EXPECT_EQ(Stored(u"Bookmarks"), kStoredBookmarks);
        EXPECT_EQ(StoredFlags(), kStoredFlags);
    }
}

// The store as OpenRegistryStore finds it, and what the user is told, once, at start or at exit.
TEST_F(StoreFailureTest, AStoreThatCannotBeUsedIsToldOnceAndLeftAsItIs) {
    struct Case {
        const char* name;
        RegistryStoreState state;  // at start
        bool failWrite;            // at exit
        std::string told;          // the one notice, in part
        std::uint16_t lesson;      // the article the load gives
    } cases[] = {
        {"unreadable", RegistryStoreState::kUnreadable, false,
         "The settings in\nfake/registry.reg\ncannot be read: Permission denied.", 0},
        {"locked", RegistryStoreState::kLocked, false,
         "The settings file\nfake/registry.reg\nis read-only.", 2},
        {"disk full", RegistryStoreState::kReady, true,
         "The settings could not be saved to\nfake/registry.reg\nNo space left on device.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StoreSettings();
        fake::SetRegistryStoreState(c.state, "Permission denied");
        fake::FailRegistryWrites(c.failWrite);
        ClearAppState();
        LoadSettings();
        EXPECT_EQ(g_app.Lesson, c.lesson);
        EXPECT_EQ(fake::ShownMessages().size(), c.failWrite ? 0u : 1u) << "told at start";
        g_app.Lesson = 9;  // a change of the session
        g_app.Flags ^= kFlagReverse;
        SaveSettings();
        ASSERT_EQ(fake::ShownMessages().size(), 1u) << "told once";
        const fake::ShownMessage& m = fake::ShownMessages()[0];
        EXPECT_EQ(m.text.substr(0, c.told.size()), c.told) << m.text;
        EXPECT_EQ(m.caption, "Tavrel - 33");
        EXPECT_EQ(m.owner, nullptr);
        EXPECT_NE(m.text.find("this session"), std::string::npos) << m.text;
        EXPECT_EQ(Stored(u"Bookmarks"), kStoredBookmarks);
        EXPECT_EQ(StoredFlags(), kStoredFlags);
        EXPECT_EQ(Stored(u"Lesson"), (std::vector<std::uint8_t>{2, 0, 0, 0}));
        EXPECT_TRUE(fake::QuitPosted());
    }
}

TEST_F(StoreFailureTest, TheLoadReadsTheStoreOnceAndClampsTheFontSize) {
    struct {
        std::uint32_t stored;
        std::int32_t loaded;
    } sizes[] = {{0, 0},
                 {14, 14},
                 {200, 200},
                 {201, 200},
                 {10000, 200},
                 {0x7FFFFFFF, 200},
                 {0xFFFFFFF0, -16},
                 {0xFFFFD8F0, -200},
                 {0x80000000, -200}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        StoreSettings();
        fake::SetRegistryDword(kMain, u"FontSize", c.stored);
        ClearAppState();
        LoadSettings();
        EXPECT_EQ(g_app.font.FontSize, c.loaded);
        EXPECT_EQ(fake::RegistryKeyOpenCount(), 1) << "every value through one open";
        EXPECT_EQ(g_app.bookmarkCount, 2);
        SaveSettings();
    }
}

}  // namespace
}  // namespace tavrel::testing
