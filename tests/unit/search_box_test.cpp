// The search dialog's logic without a window: the Latin-key map, the alphabet picture's cells and
// the search box's right-to-left editing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "content/article_format.h"
#include "platform/fake/fake.h"
#include "platform/window.h"
#include "search/key_map.h"
#include "search/search_box.h"
#include "settings/app_state.h"

namespace tavrel {
namespace {

// Hebrew letters in Unicode (letter base 1488).
enum : char16_t {
    // 0x5D0 is 1488 and the rest count up from it in Unicode order, final forms before the
    // ordinary ones, so kTav is 1488 + 26 = 1514. The order of the names must not change, as only
    // the first has an explicit value.
    kAlef = 0x5D0,
    kBet,
    kGimel,
    kDalet,
    kHe,
    kVav,
    kZayin,
    kHet,
    kTet,
    kYod,
    kFinalKaf,
    kKaf,
    kLamed,
    kFinalMem,
    kMem,
    kFinalNun,
    kNun,
    kSamekh,
    kAyin,
    kFinalPe,
    kPe,
    kFinalTsadi,
    kTsadi,
    kQof,
    kResh,
    kShin,
    kTav,
};

// The expected layout is spelled out key by key and not computed, so a slip in the map cannot
// repeat itself here. Some keys give punctuation: q types a slash and the slash key types a full
// stop.
TEST(KeyMapTest, EveryKeyOfTheHebrewKeyboardTypesItsLetter) {
    const struct {
        char16_t key;
        char16_t typed;
    } keys[] = {
        {u'a', kShin},     {u'b', kNun},   {u'c', kBet},      {u'd', kGimel},
        {u'e', kQof},      {u'f', kKaf},   {u'g', kAyin},     {u'h', kYod},
        {u'i', kFinalNun}, {u'j', kHet},   {u'k', kLamed},    {u'l', kFinalKaf},
        {u'm', kTsadi},    {u'n', kMem},   {u'o', kFinalMem}, {u'p', kPe},
        {u'q', u'/'},      {u'r', kResh},  {u's', kDalet},    {u't', kAlef},
        {u'u', kVav},      {u'v', kHe},    {u'w', u'\''},     {u'x', kSamekh},
        {u'y', kTet},      {u'z', kZayin}, {u';', kFinalPe},  {u'.', kFinalTsadi},
        {u',', kTav},      {u'/', u'.'},   {u'\'', u','},
    };
    // Ties the table to the size of the map, so a key added there without a row here stops the
    // build.
    static_assert(std::size(keys) == kKeyLetterCount);
    for (const auto& k : keys) {
        SCOPED_TRACE(static_cast<char>(k.key));
        EXPECT_EQ(MapTypedKey(k.key, 1488), std::optional<char16_t>(k.typed));
    }
}

TEST(KeyMapTest, CaseLowBytesDigitsControlsAndTheLetterBase) {
    const struct {
        const char* name;
        char16_t ch;
        std::int32_t base;
        // nullopt means the map does not handle the character and the box deals with it, which
        // differs from a character returned unchanged. U+0161 has the low byte 61 hex, "a", and so
        // types shin. With base 224, tav is 224 + 26 = 250, or FA hex.
        std::optional<char16_t> typed;
    } cases[] = {
        {"capital T as t", u'T', 1488, kAlef},
        {"U+0161 by its low byte, as a", u'\u0161', 1488, kShin},
        {"a digit is left to the box", u'5', 1488, std::nullopt},
        {"a control character is left to the box", 0x1F, 1488, std::nullopt},
        {"no key: inserted as it is", u'!', 1488, u'!'},
        {"a Hebrew letter typed as it is", kAyin, 1488, kAyin},
        {"base 224: alef", u't', 224, u'\u00E0'},
        {"base 224: tav", u',', 224, u'\u00FA'},
        {"base 224: punctuation unchanged", u'q', 224, u'/'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapTypedKey(c.ch, c.base), c.typed);
    }
}

// Cells are 17 pixels wide and 25 high, nine to a row, so the letters cover columns 0 to 152 and
// column 153 is border. The number is row * 9 + 9 - column: pixel 152, 50 is row 2, column 8,
// giving 18 + 9 - 8 = 19. The space bar is cell 0, and -1 means no cell.
TEST(KeyMapTest, PictureCellsAreNumberedFromTheRight) {
    const struct {
        const char* name;
        int px, py;
        int cell;
    } cases[] = {
        {"top band, rightmost cell", 152, 0, 1},
        {"top band, leftmost cell", 0, 24, 9},
        {"middle band, leftmost cell", 0, 25, 18},
        {"bottom band, rightmost cell", 152, 50, 19},
        {"bottom band, leftmost cell's last pixel", 16, 74, 27},
        {"space bar, first column", 34, 75, 0},
        {"space bar, last column", 6 * 17 + 16, 94, 0},
        {"beside the space bar, left", 33, 80, -1},
        {"beside the space bar, right", 7 * 17, 80, -1},
        {"the border column at the right edge", 153, 10, -1},
        {"the border column in the middle band", 153, 30, -1},
        {"left of the picture", -1, 10, -1},
        {"above the picture", 10, -1, -1},
        {"right of the picture", 154, 10, -1},
        {"below the picture", 10, 95, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureCell(c.px, c.py), c.cell);
    }
}

TEST(KeyMapTest, AClickFindsThePictureFromTheDialogBaseUnits) {
    // The corner depends on the dialog's base units, here 8 by 16. Click positions are taken
    // relative to it: 298 - 157 = 141 and 127 - 117 = 10.
    const PicturePoint corner = PictureCorner(8, 16);
    EXPECT_EQ(corner.x, 157);
    EXPECT_EQ(corner.y, 117);
    EXPECT_EQ(PictureHitCell(298, 127, 8, 16), 1);  // px 141, py 10: row 0, column 8
    // 156 is one pixel left of the corner, which gives x = -1.
    EXPECT_EQ(PictureHitCell(156, 127, 8, 16), -1);
}

// The picture does not follow Unicode order throughout: cell 11 is kaf and cell 12 final kaf,
// while plain counting from alef would give them the other way round. A cell outside 0 to 27 gives
// character 0.
TEST(KeyMapTest, PictureCellsInsertTheirLettersInTheLetterBase) {
    const struct {
        int cell;
        std::int32_t base;
        char16_t ch;
    } cases[] = {
        {0, 1488, u' '},  {1, 1488, kAlef}, {11, 1488, kKaf},    {12, 1488, kFinalKaf},
        {16, 1488, kNun}, {27, 1488, kTav}, {1, 224, u'\u00E0'}, {27, 224, u'\u00FA'},
        {28, 1488, 0},    {-1, 1488, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(PictureCellCharacter(c.cell, c.base), c.ch);
    }
}

// ---- the search box
// ------------------------------------------------------------------------------

class SearchBoxTest : public ::testing::Test {
  protected:
    // The letter base is set after the state is cleared, so the clearing cannot undo it.
    void SetUp() override {
        ClearAppState();
        g_app.font.FontAsciiBase = 1488;
        fake::ResetMessageBoxes();
        SetSearchBoxText(box, u"");
    }
    void TearDown() override { FreeConvBuffer(); }

    // Feeds the characters one at a time, as typing would, with "\b" as the Backspace key. The
    // letter base is fixed at 1488.
    void Type(const std::u16string& keys, bool scrollLock = false) {
        for (char16_t ch : keys) SearchBoxChar(box, ch, 1488, scrollLock);
    }
    std::u16string Text() const { return std::u16string(box.text, box.length); }
    // Also checks that nothing is selected, so every use of Caret() is an expectation about the
    // selection too. It has to be EXPECT, as ASSERT cannot be used in a function that returns a
    // value.
    int Caret() const {
        EXPECT_EQ(box.selStart, box.selEnd);
        return box.selStart;
    }

    // The framework builds a new fixture for each test, so no text or selection carries over from
    // one to the next.
    SearchBox box{};
};

// The buffer is in left-to-right screen order. A letter goes in at the caret and the caret stays
// to its left, so the next letter lands before it; a digit moves the caret past itself.
TEST_F(SearchBoxTest, LettersRunRightToLeftAndDigitsLeftToRight) {
    Type(u"tc");
    EXPECT_EQ(Text(), (std::u16string{kBet, kAlef}));  // bet to the left of alef
    EXPECT_EQ(Caret(), 0);
    SetSearchBoxText(box, u"");
    Type(u"12");
    EXPECT_EQ(Text(), u"12");
    EXPECT_EQ(Caret(), 2);
}

// Caret positions still count from the left, so Home gives 4 in "abcd" and End gives 0. Backspace
// at 0 removes "a"; two steps right in "bcd" put the caret at 2, where Delete removes "c" and
// leaves it at 1.
TEST_F(SearchBoxTest, BackspaceDeleteHomeAndEndAreMirrored) {
    SetSearchBoxText(box, u"abcd");
    SearchBoxKey(box, Key::Home, false, false);
    EXPECT_EQ(Caret(), 4) << "Home goes to the right end";
    SearchBoxKey(box, Key::End, false, false);
    EXPECT_EQ(Caret(), 0) << "End goes to the left end";
    SearchBoxKey(box, Key::Delete, false, false);
    EXPECT_EQ(Text(), u"abcd") << "nothing left of the caret";
    Type(u"\b");
    EXPECT_EQ(Text(), u"bcd") << "Backspace takes the character right of the caret";
    SearchBoxKey(box, Key::Right, false, false);
    SearchBoxKey(box, Key::Right, false, false);
    SearchBoxKey(box, Key::Delete, false, false);
    EXPECT_EQ(Text(), u"bd") << "Delete takes the character left of the caret";
    EXPECT_EQ(Caret(), 1);
    SearchBoxKey(box, Key::Home, false, false);
    Type(u"\b");
    EXPECT_EQ(Text(), u"bd") << "nothing right of the caret";
    // The first flag is Shift and the second Scroll Lock.
    SearchBoxKey(box, Key::Delete, true, false);
    EXPECT_EQ(Text(), u"bd") << "Shift+Delete is a plain Delete: nothing right of the caret";
}

// With Scroll Lock the letter map and the mirroring are both off: "t" stays "t", Backspace takes
// the character on the left, Home goes to 0 and Delete takes the one on the right.
TEST_F(SearchBoxTest, WithScrollLockOnTheBoxIsAPlainLatinField) {
    Type(u"tc", true);
    EXPECT_EQ(Text(), u"tc");
    EXPECT_EQ(Caret(), 2);
    Type(u"\b", true);
    EXPECT_EQ(Text(), u"t");
    SearchBoxKey(box, Key::Home, false, true);
    EXPECT_EQ(Caret(), 0);
    SearchBoxKey(box, Key::Delete, false, true);
    EXPECT_EQ(Text(), u"");
}

TEST_F(SearchBoxTest, TheBoxHoldsAtMost33CharactersAndTypingReplacesTheSelection) {
    SetSearchBoxText(box, std::u16string(40, u'x').c_str());
    EXPECT_EQ(box.length, kSearchBoxLimit);
    EXPECT_EQ(box.selEnd, kSearchBoxLimit);  // all selected
    Type(u"t");
    EXPECT_EQ(Text(), std::u16string{kAlef}) << "the selection replaced";
    SetSearchBoxText(box, std::u16string(33, u'x').c_str());
    // Setting the text selects all of it, and typing would then replace it. End drops the
    // selection, so the box is truly full when the next characters come.
    SearchBoxKey(box, Key::End, false, false);
    EXPECT_FALSE(InsertBeforeCaret(box, kAlef));
    Type(u"t1");
    EXPECT_EQ(Text(), std::u16string(33, u'x'));
    EXPECT_EQ(Caret(), 0) << "a refused character does not move the caret";
}

// Each character goes in at position 0 and the caret stays there, so the buffer ends up in the
// reverse of the insertion order. Cell 28 has no character and must leave the text alone.
TEST_F(SearchBoxTest, PictureCellsInsertBeforeTheCaret) {
    InsertPictureCell(box, 1, 1488);
    InsertPictureCell(box, 0, 1488);
    InsertPictureCell(box, 27, 1488);
    InsertPictureCell(box, 28, 1488);
    EXPECT_EQ(Text(), (std::u16string{kTav, u' ', kAlef}));
    EXPECT_EQ(Caret(), 0);
}

TEST_F(SearchBoxTest, TheBoxOpensOnThePatternInStoredOrderAllSelected) {
    // The stored pattern writes letters as codes from "a" up: "a" is alef, "c" gimel, and "{", 26
    // places after "a", is tav. The space and the star pass through unchanged.
    std::strcpy(g_app.SearchString, "ab c*{");
    // The reverse flag is set to show that it neither turns the loaded text round nor gets cleared
    // by loading.
    g_app.Flags = kFlagReverse;
    LoadSearchBox(box);
    EXPECT_EQ(Text(), (std::u16string{kAlef, kBet, u' ', kGimel, u'*', kTav}));
    EXPECT_EQ(box.selStart, 0);
    EXPECT_EQ(box.selEnd, 6);
    EXPECT_EQ(g_app.Flags, kFlagReverse);
}

TEST_F(SearchBoxTest, EnterStoresTheBoxAndClosesUnlessNothingWasFound) {
    std::strcpy(g_app.SearchString, "old");
    SetSearchBoxText(box, u"");
    EXPECT_TRUE(SearchFromBox(box, nullptr)) << "an empty box closes the dialog";
    // The empty text is stored as well, so the earlier "old" must be gone.
    EXPECT_EQ(g_app.SearchString[0], 0);

    Type(u"ct");  // no main view: nothing can be found
    // Moves the caret away first, so the selection checked below can only come from the failed
    // search. Typing c and then t gave bet with alef before it, which is stored as "ab".
    SearchBoxKey(box, Key::Home, false, false);
    EXPECT_FALSE(SearchFromBox(box, nullptr));
    EXPECT_EQ(std::string(g_app.SearchString), "ab");
    EXPECT_EQ(box.selStart, 0) << "the text selected for correction";
    EXPECT_EQ(box.selEnd, 2);
}

}  // namespace
}  // namespace tavrel
