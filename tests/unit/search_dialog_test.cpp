// The Search dialog's handlers on the fake platform: the box as the dialog opens, typing through
// the box's handlers, picture clicks, Enter and Esc.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/fake/fake.h"
#include "resources/dialog_layout.h"
#include "resources/letter_picture.h"
#include "resources/menu.h"
#include "search/key_map.h"
#include "search/search_dialog.h"
#include "unit/app_fixture.h"
#include "volc/volc.h"

namespace tavrel {
namespace {

constexpr char16_t kAlef = 0x5D0, kBet = 0x5D1, kLamed = 0x5DC, kFinalMem = 0x5DD, kMem = 0x5DE;

class SearchDialogTest : public testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        fake::ResetDialogs();
        fake::ClearRecords();
    }
    void TearDown() override {
        fake::ResetDialogs();
        AppTest::TearDown();
    }

    // Article n: a title and one body line per string.
    static void Put(int n, const std::vector<std::string>& body) {
        // The title and the body lines share one layout: a leading byte, a zero, the characters
        // and a closing zero. Three more zeros end the text.
        std::vector<std::uint8_t> text = {0xDC, 0, 't', 't', 't', 0};
        for (const std::string& s : body) {
            text.insert(text.end(), {0x31, 0});
            text.insert(text.end(), s.begin(), s.end());
            text.push_back(0);
        }
        text.insert(text.end(), {0, 0, 0});
        std::string reason;
        // An empty record means that building failed, and reason then says why.
        const volc::Bytes record = volc::BuildRecord(0, 0, text, reason);
        ASSERT_FALSE(record.empty()) << reason;
        // Article n is stored under record number 1000 + n, so Put(2, ...) fills record 1002.
        fake::PutRecord(static_cast<std::uint16_t>(1000 + n), record);
    }
    static void SetPattern(const char* pattern) {
        // Clears the whole array first, so nothing of a longer pattern remains behind the new one.
        std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
        std::strcpy(g_app.SearchString, pattern);
    }

    // Runs the Search command; `whileOpen` runs while the dialog is open. The dialog's answer.
    int Search(std::function<void()> whileOpen) {
        fake::WhileDialogOpen(kSearchDialogId, [this, whileOpen](WindowHandle dialog) {
            dialog_ = dialog;
            box_ = GetSearchBox(dialog);
            whileOpen();
        });
        EXPECT_TRUE(Choose(kCmdSearch));
        EXPECT_EQ(OpenSearchBox(), nullptr) << "the box buffer went with the dialog";
        return fake::DialogRuns().back().answer;
    }
    // Types and presses keys through the dialog's handlers, as the box would.
    void Type(const std::u16string& keys) {
        for (char16_t c : keys) fake::Type(dialog_, c);
    }
    bool KeyDown(tavrel::Key key, bool shift = false) {
        return fake::Press(dialog_, key, shift ? Modifiers::Shift : Modifiers::None);
    }
    // A click in the dialog's client area: whether it hit the picture.
    bool ClickAt(int x, int y) { return fake::ClickAt(dialog_, {x, y}); }
    const fake::SearchBoxRecord& Box() const { return *fake::SearchBoxRecordOf(box_); }
    std::u16string Shown() const { return Box().text; }

    WindowHandle dialog_ = nullptr, box_ = nullptr;
};

TEST_F(SearchDialogTest, CommandOpensDialog115OwnedByTheMainWindowWithTheBoxFocused) {
    Put(1, {"xxxx"});
    ASSERT_NE(Open(1), nullptr);
    EXPECT_EQ(Search([] {}), kIdCancel);  // closed by the close box
    ASSERT_EQ(fake::DialogRuns().size(), 1u);
    EXPECT_EQ(fake::DialogRuns()[0].layoutId, kSearchDialogId);
    EXPECT_EQ(fake::DialogRuns()[0].owner, window_);
    EXPECT_TRUE(fake::DialogRuns()[0].textFocused);
}

TEST_F(SearchDialogTest, TheBoxOpensOnThePatternInTheLetterBaseAllSelectedInTheViewsFont) {
    Put(1, {"xxxx"});
    ASSERT_NE(Open(1), nullptr);
    g_app.font.FontSize = 14;
    SetPattern("ab 1*");
    Search([&] {
        EXPECT_EQ(Shown(), (std::u16string{kAlef, kBet, u' ', u'1', u'*'}));
        EXPECT_EQ(Box().selStart, 0);
        EXPECT_EQ(Box().selEnd, 5);
        EXPECT_EQ(Box().fontHeight, 14);
        EXPECT_EQ(Box().fontFace, u"David");
        ASSERT_NE(OpenSearchBox(), nullptr);
    });
}

TEST_F(SearchDialogTest, TypingWritesHebrewRightToLeftAndScrollLockMakesAPlainField) {
    Put(1, {"xxxx"});
    ASSERT_NE(Open(1), nullptr);
    Search([&] {
        Type(u"tc");
        EXPECT_EQ(Shown(), (std::u16string{kBet, kAlef})) << "bet to the left of alef";
        EXPECT_EQ(Box().selStart, 0);
        Type(u"T12");
        // The caret stays left of T's alef; the digits go in after it, left to right.
        EXPECT_EQ(Shown(), (std::u16string{u'1', u'2', kAlef, kBet, kAlef}));
        Type(u"\b");  // the character right of the caret
        EXPECT_EQ(Shown(), (std::u16string{u'1', u'2', kBet, kAlef}));
        EXPECT_TRUE(KeyDown(Key::Backspace));  // the key as Backspace types it
        EXPECT_EQ(Shown(), (std::u16string{u'1', u'2', kAlef}));
        EXPECT_TRUE(KeyDown(Key::Home));  // the right end
        EXPECT_EQ(Box().selStart, 3);
        EXPECT_FALSE(KeyDown(Key::Up)) << "not one of the box's keys";

        fake::SetScrollLock(true);
        Type(u"t");
        EXPECT_EQ(Shown(), (std::u16string{u'1', u'2', kAlef, u't'}));
        KeyDown(Key::Home);
        EXPECT_EQ(Box().selStart, 0) << "Home is the left end of a plain field";
    });
}

TEST_F(SearchDialogTest, PictureClicksInsertTheCellsLetterOrASpace) {
    Put(1, {"xxxx"});
    ASSERT_NE(Open(1), nullptr);
    fake::SetSearchDialogBaseUnits(8, 16);  // the picture's corner at (157, 117)
    Search([&] {
        // The dialog is handed bitmap 119 where the clicks below expect it.
        const SearchPicture& picture = Box().picture;
        EXPECT_EQ(picture.bits, kLetterPictureBits);
        EXPECT_EQ(picture.width, kPictureWidth);
        EXPECT_EQ(picture.height, kPictureHeight);
        EXPECT_EQ(picture.stride, kLetterPictureStride);
        EXPECT_EQ(picture.x, 157);
        EXPECT_EQ(picture.y, 117);
        Type(u"t");
        EXPECT_TRUE(ClickAt(298, 127)) << "cell 1, the rightmost of the top band";
        EXPECT_EQ(Shown(), (std::u16string{kAlef, kAlef}));
        EXPECT_TRUE(ClickAt(157 + 60, 117 + 80)) << "the space bar";
        EXPECT_EQ(Shown(), (std::u16string{u' ', kAlef, kAlef}));
        const struct {
            int x, y;
        } misses[] = {{156, 127}, {157 + 153, 127}, {157 + 10, 117 + 80}, {157 + 20, 117 + 95}};
        for (const auto& m : misses) EXPECT_FALSE(ClickAt(m.x, m.y)) << m.x << "," << m.y;
        EXPECT_EQ(Shown(), (std::u16string{u' ', kAlef, kAlef}));
    });
}

TEST_F(SearchDialogTest, EnterStoresTheTypedWordAndShowsItsMatchInAnotherArticle) {
    Put(1, {"xxxx"});
    Put(2, {"xxxx", "qmnoq"});
    ASSERT_NE(Open(1), nullptr);
    SetPattern("zz");
    const int answer = Search([&] {
        Type(u"nok");  // mem, final mem, lamed, each left of the one before
        EXPECT_EQ(Shown(), (std::u16string{kLamed, kFinalMem, kMem}));
        EXPECT_TRUE(KeyDown(Key::Enter));
        EXPECT_TRUE(fake::DialogEnded(dialog_));
        Type(u"t");  // input after the end reaches nothing
        EXPECT_EQ(Shown(), (std::u16string{kLamed, kFinalMem, kMem}));
    });
    EXPECT_EQ(answer, kIdOk);
    EXPECT_STREQ(g_app.SearchString, "mno");
    EXPECT_EQ(g_app.Lesson, 2);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(View()->text) + View()->markStart,
                          View()->markEnd - View()->markStart),
              "mno");
}

TEST_F(SearchDialogTest, NothingFoundKeepsTheDialogOpenWithTheTextSelected) {
    Put(1, {"xxxx"});
    Put(2, {"xxxx"});
    ASSERT_NE(Open(1), nullptr);
    Search([&] {
        Type(u"nok");
        fake::PressOk(dialog_);
        EXPECT_STREQ(g_app.SearchString, "mno") << "stored although nothing was found";
        ASSERT_EQ(fake::ShownMessages().size(), 1u);
        EXPECT_EQ(fake::ShownMessages()[0].text, "Not Found!");
        EXPECT_EQ(fake::ShownMessages()[0].owner, dialog_);
        EXPECT_FALSE(fake::DialogEnded(dialog_));
        EXPECT_EQ(Box().selStart, 0);
        EXPECT_EQ(Box().selEnd, 3);
        EXPECT_EQ(g_app.Lesson, 1);
    });
}

TEST_F(SearchDialogTest, EscLeavesThePatternAndEnterOnAnEmptyBoxClosesWithAnEmptyPattern) {
    Put(1, {"xxxx"});
    ASSERT_NE(Open(1), nullptr);
    SetPattern("ab");
    EXPECT_EQ(Search([&] {
                  Type(u"nok");
                  EXPECT_TRUE(KeyDown(Key::Escape));
              }),
              kIdCancel);
    EXPECT_STREQ(g_app.SearchString, "ab");

    EXPECT_EQ(Search([&] {
                  KeyDown(Key::Delete);  // the whole text was selected
                  EXPECT_EQ(Shown(), u"");
                  fake::PressOk(dialog_);
              }),
              kIdOk);
    EXPECT_EQ(g_app.SearchString[0], 0);
    EXPECT_TRUE(fake::ShownMessages().empty());
}

// Bitmap 119 against the cell arithmetic the clicks use: every letter cell has ink inside its
// borders, and the space bar band has ink only over cell columns 2 to 6.
TEST(LetterPictureTest, EveryCellHoldsADrawingAndTheSpaceBarLiesOverColumnsTwoToSix) {
    for (int cell = 1; cell <= 27; ++cell) {
        // Inverts the cell numbering: cell 12 gives row 11 / 9 = 1 and column 18 - 12 = 6.
        const int row = (cell - 1) / 9, column = (row + 1) * 9 - cell;
        int ink = 0;
        // Starts two pixels inside the cell and stops one short of its far edge on both axes, so
        // border lines do not count as ink.
        for (int y = row * kPictureCellHeight + 2; y < (row + 1) * kPictureCellHeight - 1; ++y)
            for (int x = column * kPictureCellWidth + 2; x < (column + 1) * kPictureCellWidth - 1;
                 ++x) {
                ASSERT_EQ(PictureCell(x, y), cell);
                ink += LetterPicturePixel(x, y);
            }
        // A bound above zero keeps a few stray pixels from passing as a letter.
        EXPECT_GT(ink, 8) << "cell " << cell;
    }
    int barInk = 0;
    // Starts one line into the fourth band, which leaves out the line where the letter cells end.
    for (int y = 3 * kPictureCellHeight + 1; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (LetterPicturePixel(x, y)) {
                // Ink beside the bar would give -1 here, so this ties the drawing to the area that
                // accepts a click.
                EXPECT_EQ(PictureCell(x, y), 0) << x << "," << y;
                ++barInk;
            }
    // Without this a blank band would pass, since the check inside the loop would never run.
    EXPECT_GT(barInk, 0);
}

}  // namespace
}  // namespace tavrel
