/*
 * Drives the bookmark list in g_app through marking, removing, saving and loading, against a fake
 * registry, allocator and message box. A test names an article by setting g_app.Lesson, toggles
 * it, then compares the list in memory or the bytes written to the registry. Both forms keep the
 * marking order and close with a 16-bit zero, so zero can't be an entry. The state is global,
 * which is why the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/fake/fake.h"
#include "platform/message_box.h"
#include "settings/app_state.h"
#include "settings/bookmarks.h"
#include "settings/settings_store.h"

namespace tavrel {
namespace {

class BookmarksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        fake::ResetRegistry();
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
    }
    void TearDown() override {
        // The list hangs off the global g_app, which outlives the fixture, so no destructor would
        // release it.
        FreeBookmarks();
        fake::ResetRegistry();
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
    }
    static void Mark(std::initializer_list<std::uint16_t> lessons) {
        for (std::uint16_t l : lessons) {
            g_app.Lesson = l;
            // Passing the present state makes this a true toggle: naming an article that is
            // already marked removes it, and that path may ask the question.
            ToggleBookmark(IsBookmarked() != 0);
        }
    }
    static std::vector<std::uint16_t> List() {
        std::vector<std::uint16_t> out;
        // The pointer may be null when there is no list, which counts as empty here.
        for (std::uint16_t i = 0; g_app.bookmarks && i < g_app.bookmarkCount; ++i)
            out.push_back(g_app.bookmarks[i]);
        if (g_app.bookmarks) {
            // bookmarkCount leaves out the closing zero, so a list of n entries needs room for n +
            // 1.
            EXPECT_EQ(g_app.bookmarks[g_app.bookmarkCount], 0) << "closing 0";
        }
        return out;
    }
    static std::vector<std::uint8_t> Stored() {
        // Saves first, so each call overwrites the stored value with the list as it stands now.
        SaveBookmarks();
        fake::RegistryValue v;
        EXPECT_TRUE(fake::GetRegistryValue(kMainKey, u"Bookmarks", &v));
        EXPECT_EQ(v.type, 3u);
        return v.bytes;
    }
};

TEST_F(BookmarksTest, StoresEntriesInMarkingOrderWithAClosingZero) {
    Mark({5, 40, 12});
    EXPECT_EQ(List(), (std::vector<std::uint16_t>{5, 40, 12}));
    // Each entry takes two bytes, low byte first: 40 is 0x28, 0. Three entries and the zero make
    // eight bytes.
    EXPECT_EQ(Stored(), (std::vector<std::uint8_t>{0x05, 0, 0x28, 0, 0x0C, 0, 0, 0}));
    EXPECT_TRUE(fake::ShownMessages().empty());
}

TEST_F(BookmarksTest, RemovingKeepsTheOrderOfTheOthers) {
    Mark({5, 40, 12});
    g_app.Lesson = 40;
    ToggleBookmark(true);  // the fake answers Yes
    EXPECT_EQ(List(), (std::vector<std::uint16_t>{5, 12}));
    EXPECT_EQ(Stored(), (std::vector<std::uint8_t>{0x05, 0, 0x0C, 0, 0, 0}));
    EXPECT_EQ(IsBookmarked(), 0);
}

TEST_F(BookmarksTest, AnEmptyListIsStoredAsTwoZeroBytesAndReadsBackEmpty) {
    // Nothing has been marked yet, so this covers saving without a list; the same check further
    // down covers a list that was emptied.
    EXPECT_EQ(Stored(), (std::vector<std::uint8_t>{0, 0}));
    Mark({7});
    g_app.Lesson = 7;
    ToggleBookmark(true);
    EXPECT_EQ(Stored(), (std::vector<std::uint8_t>{0, 0}));
    // Dropping the list first makes sure that what is checked next came from the registry.
    FreeBookmarks();
    LoadBookmarks();
    EXPECT_EQ(g_app.bookmarkCount, 0);
    EXPECT_EQ(IsBookmarked(), 0);
}

TEST_F(BookmarksTest, TheQuestionAndItsAnswers) {
    Mark({3, 9});
    // A made-up handle that is only compared with the owner of the message box.
    g_app.mainWindow = reinterpret_cast<WindowHandle>(0x1234);

    fake::QueueMessageBoxAnswers({kIdNo});
    g_app.Lesson = 3;
    ToggleBookmark(true);
    EXPECT_EQ(List(), (std::vector<std::uint16_t>{3, 9})) << "No keeps the mark";
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    const fake::ShownMessage& m = fake::ShownMessages()[0];
    EXPECT_EQ(m.text, "Remove Bookmark?\n\nCancel - Don't ask again");
    EXPECT_EQ(m.caption, "Bookmark");
    EXPECT_EQ(m.style, kMbYesNoCancel) << "no icon";
    EXPECT_EQ(m.owner, g_app.mainWindow);

    // Closed without an answer (a shutdown, a signal, the window manager): nothing changes, and
    // the next removal asks again.
    fake::QueueMessageBoxAnswers({kIdNoAnswer});
    ToggleBookmark(true);
    EXPECT_EQ(List(), (std::vector<std::uint16_t>{3, 9})) << "no answer keeps the mark";
    EXPECT_EQ(g_app.promptFlags, 0u);

    fake::QueueMessageBoxAnswers({kIdCancel});
    ToggleBookmark(true);
    EXPECT_EQ(List(), (std::vector<std::uint16_t>{9})) << "Cancel removes";

    fake::QueueMessageBoxAnswers({kIdNo});  // would keep the mark, were it asked
    g_app.Lesson = 9;
    ToggleBookmark(true);
    EXPECT_EQ(List(), (std::vector<std::uint16_t>{})) << "removed without a question";
    // No, no answer and Cancel each showed one box; the fourth removal added none.
    EXPECT_EQ(fake::ShownMessages().size(), 3u);
}

TEST_F(BookmarksTest, StoredValuesAreReadOnlyWithinTheirSize) {
    // Values are read as byte pairs, low byte first, up to the first zero pair or the end of the
    // data. In the odd-sized row the lone 12 is dropped, and 0x01, 0x01 reads as 0x0101, which is
    // 257.
    struct Row {
        const char* name;
        std::vector<std::uint8_t> stored;
        std::vector<std::uint16_t> expected;
    } rows[] = {
        {"well formed", {5, 0, 40, 0, 0, 0}, {5, 40}},
        {"no closing zero", {5, 0, 40, 0}, {5, 40}},
        {"odd size", {5, 0, 40, 0, 12}, {5, 40}},
        {"one byte", {5}, {}},
        {"empty value", {}, {}},
        {"stops at the first zero", {5, 0, 0, 0, 40, 0, 0, 0}, {5}},
        {"high byte counts", {0x01, 0x01, 0, 0}, {0x0101}},
    };
    for (const Row& r : rows) {
        fake::SetRegistryBinary(kMainKey, u"Bookmarks", r.stored);
        // The rows load one after another with no FreeBookmarks between them, so each load has to
        // replace the previous list and not add to it.
        LoadBookmarks();
        // Even an empty value gives a list, if one without entries; only a missing value leaves
        // the pointer null, as checked after the loop.
        ASSERT_NE(g_app.bookmarks, nullptr) << r.name;
        EXPECT_EQ(List(), r.expected) << r.name;
    }
    fake::ResetRegistry();
    LoadBookmarks();
    EXPECT_EQ(g_app.bookmarks, nullptr) << "missing value: no list";
    EXPECT_EQ(g_app.bookmarkCount, 0);
}

TEST_F(BookmarksTest, LoadedListGrowsAndIsWalkedToItsEnd) {
    // Stored without a closing zero, so the loaded list must supply its own before it can be
    // searched or grown.
    fake::SetRegistryBinary(kMainKey, u"Bookmarks", {5, 0, 40, 0});
    LoadBookmarks();
    g_app.Lesson = 40;
    EXPECT_EQ(IsBookmarked(), 1);
    Mark({12, 40});  // 40 is marked: the second toggle removes it
    EXPECT_EQ(List(), (std::vector<std::uint16_t>{5, 12}));
}

TEST_F(BookmarksTest, NoMemoryWhenAddingLeavesTheListAlone) {
    Mark({5});
    // Armed only after 5 is in the list, so the failure hits the growth needed for 6.
    fake::FailAllocations(0, 1);
    Mark({6});
    EXPECT_EQ(List(), (std::vector<std::uint16_t>{5}));
    // Lesson is still 6 here, so this asks about the article that could not be added.
    EXPECT_EQ(IsBookmarked(), 0);
    EXPECT_TRUE(fake::ShownMessages().empty()) << "nothing is reported";
}

TEST_F(BookmarksTest, SwitchingArticlesMovesTheCheckWithoutChangingTheList) {
    Mark({5, 40});
    g_app.Lesson = 5;
    EXPECT_EQ(IsBookmarked(), 1);
    // No call comes between the change of article and the question, so the answer has to be worked
    // out from Lesson each time.
    g_app.Lesson = 6;
    EXPECT_EQ(IsBookmarked(), 0);
    EXPECT_EQ(List(), (std::vector<std::uint16_t>{5, 40}));
}

}  // namespace
}  // namespace tavrel
