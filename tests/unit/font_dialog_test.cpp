// The Choose Font dialog's handlers on the fake dialog: the face and size lists, the letter
// bases, the preview, and what OK and Cancel leave in the FontSpec.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "dialogs/font_dialog.h"
#include "platform/fake/fake.h"
#include "resources/dialog_layout.h"

namespace tavrel {
namespace {

using namespace dlgres;

// Drives ShowFontDialog on the fake platform, checking the controls while the dialog is open and
// the FontSpec after it has closed. A test fills spec_ with SetSpec and hands Show a callback;
// Show stores the handle in dialog_ first and then runs the callback, which reads lists, clicks
// entries and presses buttons. SetUp resets the fakes and installs four faces, two of them Hebrew.
// Tests that open the dialog more than once call ResetDialogs in between. TearDown compares the
// live font count with the one taken in SetUp.
std::vector<FontFace> TestFaces() {
    // Enumeration order differs from the list's case-blind order on purpose.
    return {{u"zeta Latin", false}, {u"Frank Hebrew", true}, {u"arial", false}, {u"David", true}};
}

class FontDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::ResetWindowHost();
        fake::ResetAllocations();
        fake::ResetSurfaceFake();
        fake::ResetDialogs();
        fake::SetFontFaces(TestFaces());
        // The baseline is taken before a dialog can make its preview font, so TearDown's
        // comparison counts what the test left behind.
        fontsBefore_ = fake::LiveFontCount();
        owner_ = fake::MakeChildWindow(nullptr);
        std::memset(&spec_, 0, sizeof spec_);
    }
    void TearDown() override {
        // Counted before the fakes are reset below, so that a reset cannot hide a font that is
        // still live.
        EXPECT_EQ(fake::LiveFontCount(), fontsBefore_) << "the preview font outlived the dialog";
        fake::ResetDialogs();
        fake::ResetSurfaceFake();
    }

    // The copy includes the terminating zero, so a shorter name replaces a longer one from an
    // earlier pass of a loop. The name and its terminator must fit in FontName.
    void SetSpec(const char16_t* face, std::int32_t size, std::int32_t base) {
        std::u16string f(face);
        std::memcpy(spec_.FontName, f.c_str(), (f.size() + 1) * sizeof(char16_t));
        spec_.FontSize = size;
        spec_.FontAsciiBase = base;
    }
    // Runs the dialog over spec_; `whileOpen` runs once it has opened. The answer.
    int Show(std::function<void()> whileOpen) {
        // Registered before ShowFontDialog, because that call returns only after the dialog has
        // ended. dialog_ is set before whileOpen runs, since the callbacks and SelectedFace read
        // it.
        fake::WhileDialogOpen(kFontDialogId, [this, whileOpen](WindowHandle dialog) {
            dialog_ = dialog;
            whileOpen();
        });
        return ShowFontDialog(owner_, &spec_);
    }
    std::u16string SelectedFace() {
        return ListText(dialog_, kIdFaceList, ListSelection(dialog_, kIdFaceList));
    }
    static std::u16string Letters(std::int32_t base) {
        std::u16string s;
        // Counts down from 26 to 0 and so gives 27 characters: base 1488 starts at 1514 (0x05EA)
        // and ends at 1488 (0x05D0).
        for (int i = 26; i >= 0; --i) s.push_back(static_cast<char16_t>(base + i));
        return s;
    }

    int fontsBefore_ = 0;
    WindowHandle owner_ = nullptr, dialog_ = nullptr;
    FontSpec spec_{};
};

TEST_F(FontDialogTest, FaceListIsCaseBlindSortedAndSelectsTheStoredFaceByPrefix) {
    // The stored name is a lower-case prefix of Frank Hebrew, so an exact or case-sensitive match
    // would not find it.
    SetSpec(u"frank", 12, 1488);
    Show([&] {
        EXPECT_EQ(
            fake::ListEntries(dialog_, kIdFaceList),
            (std::vector<std::u16string>{u"arial", u"David", u"Frank Hebrew", u"zeta Latin"}));
        EXPECT_EQ(SelectedFace(), u"Frank Hebrew");
        EXPECT_EQ(fake::FocusedControl(dialog_), kIdFaceList);
        // The focus change previewed the selection at once, at the size number as cell height.
        const fake::FontInfo preview = fake::FontInfoOf(GetControlFont(dialog_, kIdPreview));
        EXPECT_EQ(preview.face, u"Frank Hebrew");
        EXPECT_EQ(preview.height, 12);
        EXPECT_EQ(preview.weight, 0);
    });
}

TEST_F(FontDialogTest, FirstRunSelectsTheFirstFaceAlphabeticallyAndOkStoresIt) {
    SetSpec(u"", 0, 0);
    const int answer = Show([&] {
        EXPECT_EQ(SelectedFace(), u"arial");
        fake::PressOk(dialog_);
        EXPECT_TRUE(fake::DialogEnded(dialog_));
    });
    EXPECT_EQ(answer, kIdOk);
    EXPECT_EQ(std::u16string(spec_.FontName), u"arial");
    EXPECT_EQ(spec_.FontSize, 0) << "no size was selected";
    // arial is not a Hebrew face, so the 1488 comes from the stored 0 and not from the switch a
    // Hebrew face makes.
    EXPECT_EQ(spec_.FontAsciiBase, 1488);
}

TEST_F(FontDialogTest, SizeListHoldsTheTableAndAStoredSizeInItsPlace) {
    const std::vector<std::u16string> table = {u"10", u"11", u"12", u"14", u"16", u"18", u"20",
                                               u"22", u"24", u"26", u"28", u"32", u"52", u"72"};
    struct Case {
        const char* name;
        std::int32_t stored;
        // The stored 15 goes before index 4, between 14 at index 3 and 16; 60 goes before index
        // 13, which holds 72.
        int insertedBefore;  // index in the table, -1: nothing inserted
        // Null means that no entry may be selected, which ListSelection reports as -1.
        const char16_t* selected;
    } cases[] = {
        {"in the table", 14, -1, u"14"},           {"between 14 and 16", 15, 4, u"15"},
        {"below the table", 8, 0, u"8"},           {"between 52 and 72", 60, 13, u"60"},
        {"above 72 is dropped", 100, -1, nullptr}, {"not chosen", 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::ResetDialogs();
        SetSpec(u"David", c.stored, 1488);
        Show([&] {
            std::vector<std::u16string> expected = table;
            if (c.insertedBefore >= 0) {
                const std::string s = std::to_string(c.stored);
                expected.insert(expected.begin() + c.insertedBefore,
                                std::u16string(s.begin(), s.end()));
            }
            EXPECT_EQ(fake::ListEntries(dialog_, kIdSizeList), expected);
            const int sel = ListSelection(dialog_, kIdSizeList);
            if (c.selected)
                EXPECT_EQ(ListText(dialog_, kIdSizeList, sel), c.selected);
            else
                EXPECT_EQ(sel, -1);
            fake::PressCancel(dialog_);
        });
    }
}

TEST_F(FontDialogTest, StoredLetterBaseSetsTheButtonsAndThePreview) {
    struct Case {
        const char* name;
        std::int32_t stored, afterOpen;
        bool checked224, checked5D0;
    } cases[] = {
        {"224", 224, 224, true, false},
        {"1488", 1488, 1488, false, true},
        {"0 becomes 1488", 0, 1488, false, true},
        {"97 checks neither", 97, 97, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::ResetDialogs();
        SetSpec(u"arial", 12, c.stored);  // a face without Hebrew leaves the buttons alone
        EXPECT_EQ(Show([&] {
                      // Opening the dialog already writes to the caller's FontSpec when the stored
                      // base is 0; the other bases come through unchanged.
                      EXPECT_EQ(spec_.FontAsciiBase, c.afterOpen);
                      EXPECT_EQ(fake::IsControlChecked(dialog_, kIdBase224), c.checked224);
                      EXPECT_EQ(fake::IsControlChecked(dialog_, kIdBase5D0), c.checked5D0);
                      EXPECT_EQ(fake::ControlText(dialog_, kIdPreview), Letters(c.afterOpen));
                      fake::PressCancel(dialog_);
                  }),
                  kIdCancel);
        EXPECT_EQ(spec_.FontAsciiBase, c.afterOpen) << "the 1488 of a stored 0 stays after Cancel";
    }
}

TEST_F(FontDialogTest, PreviewLettersRunFromTheLastLetterDownToTheBase) {
    SetSpec(u"arial", 12, 224);
    Show([&] {
        const std::u16string p224 = fake::ControlText(dialog_, kIdPreview);
        ASSERT_EQ(p224.size(), 27u);
        EXPECT_EQ(p224.front(), 0x00FA);
        EXPECT_EQ(p224.back(), 0x00E0);
        fake::ClickRadio(dialog_, kIdBase5D0, {kIdBase224});
        const std::u16string p1488 = fake::ControlText(dialog_, kIdPreview);
        ASSERT_EQ(p1488.size(), 27u);
        EXPECT_EQ(p1488.front(), 0x05EA);
        EXPECT_EQ(p1488.back(), 0x05D0);
    });
}

TEST_F(FontDialogTest, HebrewFaceSwitchesToTheUnicodeBaseOtherFacesDoNot) {
    SetSpec(u"arial", 12, 224);
    Show([&] {
        // The Latin face goes first: after David the base is already 1488, and a wrong switch by
        // zeta Latin could not be seen.
        fake::ClickListEntry(dialog_, kIdFaceList, 3);  // zeta Latin
        EXPECT_TRUE(fake::IsControlChecked(dialog_, kIdBase224));
        EXPECT_EQ(fake::ControlText(dialog_, kIdPreview), Letters(224));

        fake::ClickListEntry(dialog_, kIdFaceList, 1);  // David: Hebrew
        EXPECT_FALSE(fake::IsControlChecked(dialog_, kIdBase224));
        EXPECT_TRUE(fake::IsControlChecked(dialog_, kIdBase5D0));
        EXPECT_EQ(fake::ControlText(dialog_, kIdPreview), Letters(1488));
        EXPECT_EQ(fake::FontInfoOf(GetControlFont(dialog_, kIdPreview)).face, u"David");
    });
}

TEST_F(FontDialogTest, OkStoresFaceSizeAndBaseCancelLeavesThemAlone) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        fake::ResetDialogs();
        // The matching list entry is zeta Latin while the stored name is just zeta, so the Cancel
        // pass would also notice the full name being written back.
        SetSpec(u"zeta", 12, 97);
        const int answer = Show([&] {
            fake::ClickListEntry(dialog_, kIdFaceList, 0);  // arial
            // Index 8 is 24 because the stored 12 is already in the table; a stored 15 would be
            // inserted and shift 24 to index 9.
            fake::ClickListEntry(dialog_, kIdSizeList, 8);  // 24
            fake::ClickRadio(dialog_, kIdBase224, {kIdBase5D0});
            EXPECT_EQ(fake::FontInfoOf(GetControlFont(dialog_, kIdPreview)).height, 24);
            ok ? fake::PressOk(dialog_) : fake::PressCancel(dialog_);
            // Checked inside the callback: the button handler itself must free the list, before
            // ShowFontDialog returns.
            EXPECT_EQ(g_fontDialog.head, nullptr) << "the face list is freed";
        });
        EXPECT_EQ(answer, ok ? kIdOk : kIdCancel);
        EXPECT_EQ(std::u16string(spec_.FontName), ok ? u"arial" : u"zeta");
        EXPECT_EQ(spec_.FontSize, ok ? 24 : 12);
        EXPECT_EQ(spec_.FontAsciiBase, ok ? 224 : 97);
    }
}

TEST_F(FontDialogTest, OkWithAnOddBaseAndNoButtonClickedKeepsIt) {
    // Base 97 leaves both buttons unchecked, so OK has no button to take a base from and must keep
    // the stored one.
    SetSpec(u"arial", 12, 97);
    Show([&] { fake::PressOk(dialog_); });
    EXPECT_EQ(spec_.FontAsciiBase, 97);
    EXPECT_EQ(spec_.FontSize, 12);
}

TEST_F(FontDialogTest, CancelKeepsThePreviewFontForTheDialogsEndToDelete) {
    // Freeing the face list on Cancel must not forget the preview font: the dialog's end
    // deletes it.
    SetSpec(u"arial", 12, 1488);
    int live = 0;
    Show([&] {
        ASSERT_NE(g_fontDialog.previewFont, nullptr);
        // This count includes the preview font. It must stay the same through the Cancel press and
        // fall by one after Show has returned.
        live = fake::LiveFontCount();
        fake::PressCancel(dialog_);
        EXPECT_NE(g_fontDialog.previewFont, nullptr);
        EXPECT_EQ(fake::LiveFontCount(), live);
    });
    EXPECT_EQ(fake::LiveFontCount(), live - 1);
    EXPECT_EQ(GetControlFont(dialog_, kIdPreview), nullptr) << "the edit no longer uses it";
}

TEST_F(FontDialogTest, FacesComeInBlocksOfTwentyFiveAndAFailedBlockStopsQuietly) {
    std::vector<FontFace> many;
    for (int i = 0; i < 60; ++i) {
        // Starting at 100 keeps the numbers at three digits, so alphabetical order is numeric
        // order and Face 100 comes first.
        const std::string n = "Face " + std::to_string(100 + i);
        many.push_back({std::u16string(n.begin(), n.end()), false});
    }
    fake::SetFontFaces(many);
    SetSpec(u"", 0, 1488);
    // Cancel frees three blocks (the sanitizer build checks for leaks).
    Show([&] { EXPECT_EQ(fake::ListEntries(dialog_, kIdFaceList).size(), 60u); });

    fake::ResetDialogs();
    fake::FailAllocations(1);  // the second block cannot be had
    Show([&] {
        // The first block survives the failure: Face 100 to Face 124 are listed and the dialog
        // still opens with them.
        EXPECT_EQ(fake::ListEntries(dialog_, kIdFaceList).size(), 25u);
        EXPECT_EQ(SelectedFace(), u"Face 100");
    });
}

TEST_F(FontDialogTest, ShowFontDialogRunsDialog105OnTheSpec) {
    // A null spec must return 0 without opening a dialog, so the later count of one run belongs to
    // Show alone.
    EXPECT_EQ(ShowFontDialog(owner_, nullptr), 0);
    EXPECT_TRUE(fake::DialogRuns().empty());
    EXPECT_EQ(Show([&] { fake::PressOk(dialog_); }), kIdOk);
    ASSERT_EQ(fake::DialogRuns().size(), 1u);
    EXPECT_EQ(fake::DialogRuns()[0].layoutId, kFontDialogId);
    EXPECT_EQ(fake::DialogRuns()[0].owner, owner_);
    // The dialog gets the caller's own FontSpec, not a copy, which is how OK can change spec_
    // directly.
    EXPECT_EQ(fake::DialogRuns()[0].context, &spec_);
}

}  // namespace
}  // namespace tavrel
