/*
 * Exercises the path settings take between the registry and the global g_app: LoadSettings fills
 * g_app from kMainKey, the tests change fields, and SaveSettings writes back, releases what g_app
 * owns and posts the quit message. The same key also holds the window's position, which
 * SaveWindowPlacement and RestoreWindowPlacement write and read. All of it runs on fakes for
 * registry, allocator, message boxes and message loop, whose records are process-wide like g_app,
 * so they are reset around each test. A test first seeds the fake store, then loads, then saves,
 * and finally compares both the stored values and the order in which they were written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/surface.h"
#include "settings/app_state.h"
#include "settings/bookmarks.h"
#include "settings/checked_alloc.h"
#include "settings/settings_store.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

// Helpers that look at the store from the outside, so an expectation does not depend on the
// reading code under test.
class LoadSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        fake::ResetRegistry();
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
        fake::ResetMessageLoop();
    }
    // g_app outlives the test object, so bookmarks and images it still holds are given back here,
    // before the allocation records are reset. A test that ended with SaveSettings has little left
    // to release.
    void TearDown() override {
        FreeBookmarks();
        ReleaseImages();
        fake::ResetRegistry();
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
        fake::ResetMessageLoop();
    }
    // The chooser images LoadSettings made, when no SaveSettings released them.
    static void ReleaseImages() {
        // The loop variable is a reference, so the null lands in g_app itself. A test may
        // therefore call this and have TearDown call it again without deleting the same handle
        // twice.
        for (BitmapHandle& image : g_app.chooserImages) {
            DeleteBitmap(image);
            image = nullptr;
        }
    }
    // A value that is missing, has another type or is not four bytes long comes back as
    // 0xBAD0BAD0, which no test expects, so the comparison at the caller fails instead of passing
    // on a default.
    static std::uint32_t Dword(const char16_t* name) {
        fake::RegistryValue v;
        if (!fake::GetRegistryValue(kMainKey, name, &v) || v.type != kRegDword ||
            v.bytes.size() != 4)
            return 0xBAD0BAD0;
        // Puts the little-endian bytes together: 11 08 00 00 becomes 0x11 | 0x08 << 8 = 0x811. The
        // top byte is cast first, because a promoted int would overflow when a byte of 0x80 or
        // more is shifted by 24.
        return v.bytes[0] | v.bytes[1] << 8 | v.bytes[2] << 16 | std::uint32_t(v.bytes[3]) << 24;
    }
    // Value names in the order they were written, without the key path. Repeats are kept, so
    // comparing with a full list also catches a value written twice.
    static std::vector<std::u16string> Written() {
        std::vector<std::u16string> names;
        const std::u16string prefix = std::u16string(kMainKey) + u"\\";
        for (const std::u16string& w : fake::RegistryWrites()) {
            EXPECT_EQ(w.compare(0, prefix.size(), prefix), 0) << "only the main key is written";
            names.push_back(w.substr(prefix.size()));
        }
        return names;
    }
};

TEST_F(LoadSaveTest, FirstStartWithoutAnyKeyGetsTheDefaultsAndWritesNothing) {
    // The gutter lives under kMakerKey and is read separately with its own fallback of 10. The
    // check after LoadSettings shows that loading the main key leaves it as it was.
    g_app.SurroundingGutter = std::int32_t(ReadKeyDword(kMakerKey, u"SurroundingGutter", 10));
    LoadSettings();
    EXPECT_EQ(g_app.SurroundingGutter, 10);
    EXPECT_EQ(g_app.font.FontAsciiBase, 1488);
    EXPECT_EQ(g_app.Flags, 0xD1140040u);
    EXPECT_EQ(g_app.Lesson, 0);
    EXPECT_EQ(g_app.font.FontName[0], 0);
    EXPECT_EQ(g_app.font.FontSize, 0);
    EXPECT_EQ(g_app.SearchString[0], 0);
    EXPECT_EQ(g_app.LastPosition, 0);
    EXPECT_EQ(g_app.bookmarks, nullptr);
    EXPECT_TRUE(fake::RegistryWrites().empty());
}

TEST_F(LoadSaveTest, LoadsStoredValuesCuttingOverlongTexts) {
    // 40 letters go in and 31 come out, which leaves one of the field's 32 units for the
    // terminator.
    fake::SetRegistryString(kMainKey, u"FontName", std::u16string(40, u'F'));
    // The same cut for bytes: of 50 letters, 33 fit beside the NUL in the 34-byte field.
    std::vector<std::uint8_t> search(50, 'q');
    search.push_back(0);
    fake::SetRegistryBinary(kMainKey, u"SearchString", search);
    fake::SetRegistryDword(kMainKey, u"FontSize", 14);
    fake::SetRegistryDword(kMainKey, u"FontAsciiBase", 224);
    fake::SetRegistryDword(kMainKey, u"LastPosition", 0x12345);  // kept in 16 bits
    fake::SetRegistryDword(kMainKey, u"Flags", 0x00000804);
    fake::SetRegistryDword(kMainKey, u"PreviousLesson", 3);
    fake::SetRegistryDword(kMainKey, u"PreviousPosition", 17);
    // Lesson is stored as text here and still arrives as the number 42; SaveSettings writes it as
    // a DWORD, so loading has to cope with both types.
    fake::SetRegistryString(kMainKey, u"Lesson", u"42");
    fake::SetRegistryBinary(kMainKey, u"Bookmarks", {5, 0, 0, 0});
    LoadSettings();
    EXPECT_EQ(std::u16string(g_app.font.FontName), std::u16string(31, u'F'));
    EXPECT_EQ(std::string(g_app.SearchString), std::string(33, 'q'));
    EXPECT_EQ(g_app.font.FontSize, 14);
    EXPECT_EQ(g_app.font.FontAsciiBase, 224);
    EXPECT_EQ(g_app.LastPosition, 0x2345);
    EXPECT_EQ(g_app.Flags, 0x804u);
    EXPECT_EQ(g_app.PreviousLesson, 3);
    EXPECT_EQ(g_app.PreviousPosition, 17);
    EXPECT_EQ(g_app.Lesson, 42);
    EXPECT_EQ(g_app.bookmarkCount, 1);
}

TEST_F(LoadSaveTest, EmptyOrShortStoredTextsLeaveTheFieldsAlone) {
    fake::SetRegistryString(kMainKey, u"FontName", u"");
    // The leading NUL makes this an empty text although two bytes are stored, so the "keep" placed
    // in the field beforehand must survive the load.
    fake::SetRegistryBinary(kMainKey, u"SearchString", {0, 'x'});
    std::memcpy(g_app.SearchString, "keep", 5);
    LoadSettings();
    EXPECT_EQ(g_app.font.FontName[0], 0);
    EXPECT_EQ(std::string(g_app.SearchString), "keep");

    // The second LoadSettings makes new images, so those of the first are deleted while g_app
    // still holds their handles.
    ReleaseImages();
    ClearAppState();
    fake::SetRegistryBinary(kMainKey, u"SearchString", {'a', 'b'});  // no NUL: read only its size
    LoadSettings();
    EXPECT_EQ(std::string(g_app.SearchString), "ab");
}

TEST_F(LoadSaveTest, ExitWritesTheSequenceInOneStepAndQuits) {
    LoadSettings();
    std::memcpy(g_app.SearchString, "abc", 4);
    // Twelve bytes are the five letters and the terminator at two bytes each.
    std::memcpy(g_app.font.FontName, u"David", 12);
    g_app.font.FontSize = 12;
    g_app.Lesson = 7;
    g_app.PreviousLesson = 2;
    g_app.PreviousPosition = 9;
    // SaveSettings disposes of the view, so it has to come from the run-time allocator and not
    // from the stack or new. The zero fill leaves its pointers null, and topRow is the one field
    // the save needs: it becomes LastPosition.
    auto* view = static_cast<TextView*>(RtCalloc(1, sizeof(TextView)));
    view->topRow = 31;
    g_app.view = view;
    // AddBookmark takes no arguments and works from g_app, so Lesson is 5 just for this call and
    // then returns to 7, the value expected in the store.
    g_app.Lesson = 5;
    AddBookmark();
    g_app.Lesson = 7;
    // Nine one-bit pixels need two bytes a row, hence 9 * 2 = 18 bytes.
    const std::uint8_t bits[18] = {};  // 9 rows of 2 bytes
    // The image already in the slot goes first; once its handle is overwritten nothing could
    // delete it.
    DeleteBitmap(g_app.chooserImages[1]);
    g_app.chooserImages[1] = CreateMonoBitmap(9, 9, bits);

    SaveSettings();
    // The order is part of the expectation, and the batch count of 1 below shows that the ten
    // values go out together and not one by one.
    EXPECT_EQ(Written(),
              (std::vector<std::u16string>{
                  u"SearchString", u"FontName", u"FontSize", u"FontAsciiBase", u"LastPosition",
                  u"Flags", u"PreviousLesson", u"PreviousPosition", u"Lesson", u"Bookmarks"}));
    EXPECT_EQ(fake::RegistryBatchCount(), 1);
    fake::RegistryValue v;
    ASSERT_TRUE(fake::GetRegistryValue(kMainKey, u"SearchString", &v));
    // The terminator is stored with the text, so "abc" takes four bytes.
    EXPECT_EQ(v.bytes, (std::vector<std::uint8_t>{'a', 'b', 'c', 0}));
    ASSERT_TRUE(fake::GetRegistryValue(kMainKey, u"FontName", &v));
    EXPECT_EQ(v.type, kRegSz);
    EXPECT_EQ(v.bytes.size(), (5u + 1) * 2);
    EXPECT_EQ(Dword(u"LastPosition"), 31u);
    EXPECT_EQ(Dword(u"Lesson"), 7u);
    EXPECT_EQ(Dword(u"FontAsciiBase"), 1488u);
    EXPECT_EQ(g_app.view, nullptr);
    EXPECT_EQ(g_app.bookmarks, nullptr);
    EXPECT_EQ(g_app.chooserImages[1], nullptr);
    EXPECT_TRUE(fake::QuitPosted());
    EXPECT_EQ(fake::QuitExitCode(), 0);
}

// Flags, PreviousLesson, PreviousPosition and Bookmarks are always stored, but only written when
// the store lacks them or holds something else: an unchanged Flags keeps its stored word (unread
// bits included) without a write that could undo another reader's.
TEST_F(LoadSaveTest, ZerosAreNotWrittenBackAndUnchangedFlagsStays) {
    fake::SetRegistryDword(kMainKey, u"FontSize", 20);
    fake::SetRegistryDword(kMainKey, u"FontAsciiBase", 97);
    fake::SetRegistryDword(kMainKey, u"Lesson", 11);
    fake::SetRegistryDword(kMainKey, u"LastPosition", 8);
    fake::SetRegistryDword(kMainKey, u"Flags", 0x7FFFF3FB);  // unread bits set
    LoadSettings();
    // Zero in these three fields means there is nothing to store, so the earlier values 20, 97 and
    // 11 must still be in the registry afterwards.
    g_app.font.FontSize = 0;
    g_app.font.FontAsciiBase = 0;
    g_app.Lesson = 0;
    SaveSettings();  // no view: LastPosition stays as stored
    // These three were absent from the seeded store, so they are written even though nobody set
    // them. Flags is stored already and unchanged, and therefore not in the list.
    EXPECT_EQ(Written(),
              (std::vector<std::u16string>{u"PreviousLesson", u"PreviousPosition", u"Bookmarks"}));
    EXPECT_EQ(Dword(u"FontSize"), 20u);
    EXPECT_EQ(Dword(u"FontAsciiBase"), 97u);
    EXPECT_EQ(Dword(u"Lesson"), 11u);
    EXPECT_EQ(Dword(u"LastPosition"), 8u);
    EXPECT_EQ(Dword(u"Flags"), 0x7FFFF3FBu);
}

TEST_F(LoadSaveTest, FieldsWithoutTerminatorsAreWrittenCut) {
    LoadSettings();
    // Both arrays are filled to the last element, so a save that looked for a terminator without a
    // limit would run on into the neighbouring fields.
    std::memset(g_app.SearchString, 'z', sizeof g_app.SearchString);
    for (char16_t& c : g_app.font.FontName) c = u'N';
    SaveSettings();
    fake::RegistryValue v;
    ASSERT_TRUE(fake::GetRegistryValue(kMainKey, u"SearchString", &v));
    // 33 letters and a NUL: the last 'z' gives way to the terminator, the same limit as on
    // loading. FontName's 64 bytes are 32 units of two bytes.
    EXPECT_EQ(v.bytes.size(), 34u);
    EXPECT_EQ(v.bytes.back(), 0);
    ASSERT_TRUE(fake::GetRegistryValue(kMainKey, u"FontName", &v));
    EXPECT_EQ(v.bytes.size(), 64u);
}

TEST_F(LoadSaveTest, AllocationFailureWhileLoadingQuitsWithoutOverwritingTheStore) {
    fake::SetRegistryString(kMainKey, u"FontName", u"David");
    fake::SetRegistryDword(kMainKey, u"Flags", 0x11);
    fake::SetRegistryBinary(kMainKey, u"Bookmarks", {5, 0, 0, 0});
    fake::FailAllocations(0, 1);  // the FontName buffer
    LoadSettings();
    // Stops the test when no box was shown, since the lines below index the first entry.
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    EXPECT_EQ(fake::ShownMessages()[0].text, "There is not enough memory, aborting");
    EXPECT_EQ(fake::ShownMessages()[0].caption, "Error");
    EXPECT_EQ(fake::ShownMessages()[0].style, kMbIconError);
    EXPECT_EQ(fake::ShownMessages()[0].owner, nullptr);
    EXPECT_TRUE(fake::QuitPosted());
    EXPECT_TRUE(fake::RegistryWrites().empty()) << "a half-read AppState is not written back";
}

TEST_F(LoadSaveTest, AllocationFailureAfterTheLoadSavesAndQuits) {
    // The number is stored as text, so reading it needs a buffer, and that is the allocation made
    // to fail further down.
    fake::SetRegistryString(kMainKey, u"PrintTop", u"500");
    fake::SetRegistryDword(kMainKey, u"Flags", 0x11);
    LoadSettings();
    g_app.Flags |= kFlagReverse;
    fake::FailAllocations(0, 1);
    // The caller still gets its fallback of 1000, not the stored 500. As the load had finished,
    // the failure also saves: Flags reaches the store as 0x11 with the reverse bit 0x800 added,
    // 0x811.
    EXPECT_EQ(ReadSettingDword(u"PrintTop", 1000), 1000u);
    EXPECT_TRUE(fake::QuitPosted());
    EXPECT_EQ(Dword(u"Flags"), 0x811u);
}

TEST_F(LoadSaveTest, ASecondExitWritesNothing) {
    fake::SetRegistryBinary(kMainKey, u"Bookmarks", {5, 0, 0, 0});
    LoadSettings();
    SaveSettings();
    // Empties the store as well as the write log. A save that ran in full would now find Flags and
    // Bookmarks missing and write them, so an empty log proves the second call held back.
    fake::ResetRegistry();
    SaveSettings();
    EXPECT_TRUE(fake::RegistryWrites().empty())
        << "the freed list must not overwrite the stored one";
    EXPECT_TRUE(fake::QuitPosted());
}

class PlacementTest : public LoadSaveTest {};

TEST_F(PlacementTest, SavesTheFiveValuesForEachShowState) {
    // Position and size come from the normal rectangle: 900 - 100 = 800 wide and 650 - 50 = 600
    // high in the first row. The maximized row tells the two rectangles apart, because its outer
    // one is 1288 wide while 600 is expected.
    struct Row {
        const char* name;
        int showCmd;
        Rect normal, outer;
        std::uint32_t top, left, width, height;
    } rows[] = {
        {"normal", 1, {100, 50, 900, 650}, {100, 50, 900, 650}, 50, 100, 800, 600},
        // A minimized window's outer rectangle is the one it is restored to.
        {"minimized", 2, {10, 20, 410, 320}, {10, 20, 410, 320}, 20, 10, 400, 300},
        {"maximized", 3, {30, 40, 630, 440}, {-4, -5, 1284, 1029}, 40, 30, 600, 400},
    };
    fake::SetWindowFrameSize(4, 5);
    auto* window = reinterpret_cast<WindowHandle>(0x10);
    for (const Row& r : rows) {
        // Clears the previous row's writes, so that the list and the batch count below cover one
        // call.
        fake::ResetRegistry();
        fake::SetWindowPlacementState(window, r.showCmd, r.normal, r.outer);
        SaveWindowPlacement(window);
        EXPECT_EQ(Written(),
                  (std::vector<std::u16string>{u"Top", u"Left", u"Width", u"Height", u"showCmd"}))
            << r.name;
        EXPECT_EQ(Dword(u"Top"), r.top) << r.name;
        EXPECT_EQ(Dword(u"Left"), r.left) << r.name;
        EXPECT_EQ(Dword(u"Width"), r.width) << r.name;
        EXPECT_EQ(Dword(u"Height"), r.height) << r.name;
        EXPECT_EQ(Dword(u"showCmd"), std::uint32_t(r.showCmd)) << r.name;
        EXPECT_EQ(fake::RegistryBatchCount(), 1) << r.name;
    }
}

TEST_F(PlacementTest, RestoreMovesOnlyWithAStoredSizeAndShowsTheStoredState) {
    auto* window = reinterpret_cast<WindowHandle>(0x20);
    // With nothing stored the window is not moved, and the show state passed in, 10, is used as it
    // is.
    RestoreWindowPlacement(window, 10);
    EXPECT_TRUE(fake::WindowMoves(window).empty()) << "first run: the platform's position";
    EXPECT_EQ(fake::WindowShowStates(window), (std::vector<int>{10}));

    fake::ResetWindowPlacements();
    fake::SetRegistryDword(kMainKey, u"Top", 50);
    fake::SetRegistryDword(kMainKey, u"Left", 100);
    // Height alone is stored. That is enough for a move, and the missing Width arrives as 0.
    fake::SetRegistryDword(kMainKey, u"Height", 600);
    // A stored state wins over the argument: 2 is shown although the call passes 1.
    fake::SetRegistryDword(kMainKey, u"showCmd", 2);
    RestoreWindowPlacement(window, 1);
    ASSERT_EQ(fake::WindowMoves(window).size(), 1u);
    fake::WindowMove m = fake::WindowMoves(window)[0];
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 50);
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.height, 600);
    EXPECT_TRUE(m.repaint);
    EXPECT_EQ(fake::WindowShowStates(window), (std::vector<int>{2}))
        << "closed minimized, opens so";
    EXPECT_TRUE(fake::RegistryWrites().empty());
}

TEST_F(PlacementTest, AStoredHiddenStateOpensTheWindowNormally) {
    auto* window = reinterpret_cast<WindowHandle>(0x30);
    // 0 is the platform's code for a hidden window. Neither it nor the 3 passed in may be used, or
    // the program could start with nothing on the screen.
    fake::SetRegistryDword(kMainKey, u"showCmd", 0);
    RestoreWindowPlacement(window, 3);
    EXPECT_EQ(fake::WindowShowStates(window), (std::vector<int>{kSwShowNormal}));
}

}  // namespace
}  // namespace tavrel
