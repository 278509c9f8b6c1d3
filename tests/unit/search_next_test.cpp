// Search Again over the main window: where it starts, the order of the articles, what a match
// does to the view and the current article, and "Not Found!".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/message_box.h"
#include "resources/menu.h"
#include "search/search.h"
#include "settings/bookmarks.h"
#include "settings/settings_hooks.h"
#include "unit/app_fixture.h"
#include "view/colours.h"
#include "view/layout.h"
#include "volc/volc.h"

namespace tavrel {
namespace {

// The bytes of an article: items (ItemAttr, ItemParam, text, NUL), the end mark and two zeros.
std::vector<std::uint8_t> ArticleBytes(
    std::initializer_list<std::tuple<std::uint8_t, std::uint8_t, std::string>> items) {
    std::vector<std::uint8_t> out;
    for (const auto& [attr, param, text] : items) {
        out.push_back(attr);
        out.push_back(param);
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
    out.insert(out.end(), {0, 0, 0});
    return out;
}

constexpr const char* kWord = "mno";

// Where a match stands: the article, the item (0 = the title) and the position in its text.
struct Place {
    int lesson;
    int item;
    int at;
    bool operator==(const Place&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Place& p) {
    return os << "article " << p.lesson << " item " << p.item << " at " << p.at;
}

class SearchTest : public testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        fake::ClearRecords();
    }
    void TearDown() override {
        SetShutdownHook(nullptr);
        AppTest::TearDown();
    }

    // Article n: a title (a heading with a gap row: rows 0 and 1), then one short line per body
    // string (no gap rows), so body item i stands on row i + 1.
    static std::vector<std::uint8_t> Bytes(const std::vector<std::string>& body) {
        std::vector<std::uint8_t> out = ArticleBytes({{0xDC, 0, "ttt"}});
        out.resize(out.size() - 3);
        for (const std::string& s : body) {
            std::vector<std::uint8_t> item = ArticleBytes({{0x31, 0, s}});
            out.insert(out.end(), item.begin(), item.end() - 3);
        }
        out.insert(out.end(), {0, 0, 0});
        return out;
    }
    static void PutBytes(int n, const std::vector<std::uint8_t>& text) {
        std::string reason;
        volc::Bytes record = volc::BuildRecord(0, 0, text, reason);
        ASSERT_FALSE(record.empty()) << reason;
        fake::PutRecord(static_cast<std::uint16_t>(1000 + n), record);
    }
    static void Put(int n, const std::vector<std::string>& body) { PutBytes(n, Bytes(body)); }
    // `count` filler lines, with `word` placed in line i for each i in `at`.
    static std::vector<std::string> Lines(int count, std::vector<std::pair<int, std::string>> at) {
        std::vector<std::string> lines(count, "xxxx");
        for (auto& [i, s] : at) lines[i - 1] = s;
        return lines;
    }

    static void SetPattern(const char* pattern) {
        std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
        std::strcpy(g_app.SearchString, pattern);
    }

    // Where the view's highlight stands, and that it covers the pattern.
    Place Mark() {
        const TextView* v = View();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(v->text) + v->markStart,
                              v->markEnd - v->markStart),
                  std::string(g_app.SearchString));
        const auto* text = reinterpret_cast<const char*>(v->text);
        for (std::size_t pos = 0, i = 0; text[pos] != 0; ++i) {
            const std::size_t start = pos + 2, end = start + std::strlen(text + start);
            if (v->markStart >= start && v->markStart < end)
                return {g_app.Lesson, static_cast<int>(i), static_cast<int>(v->markStart - start)};
            pos = end + 1;
        }
        return {g_app.Lesson, -1, -1};
    }
    // The row the line of body item i stands on, clamped to the last page.
    int RowOf(int item) const { return std::min<int>(item + 1, View()->maxTopRow); }

    int NotFounds() const {
        int n = 0;
        for (const auto& m : fake::ShownMessages()) n += m.text == "Not Found!";
        return n;
    }
};

TEST_F(SearchTest, SearchAgainGoesOnThroughTheArticleInReadingOrder) {
    // Hebrew items are stored in visual order and searched from their end: in item 1 the
    // occurrence at 10 comes before the one at 3.
    Put(3, Lines(40, {{1, "xx mno xx mno"}, {3, "mno xx"}}));
    ASSERT_NE(Open(3), nullptr);
    ASSERT_GT(View()->maxTopRow, 10);
    SetPattern(kWord);

    EXPECT_TRUE(Press(Key::Enter));
    EXPECT_EQ(Mark(), (Place{3, 1, 10}));
    EXPECT_EQ(Top(), RowOf(1));
    EXPECT_TRUE(Choose(kCmdSearchAgain));
    EXPECT_EQ(Mark(), (Place{3, 1, 3})) << "the next match, before the first";
    EXPECT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{3, 3, 0})) << "on to the next item";
    EXPECT_EQ(Top(), RowOf(3));
    EXPECT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{3, 1, 10})) << "through the volume and back to the article's start";
    EXPECT_EQ(NotFounds(), 0);
    EXPECT_EQ(g_app.Lesson, 3);
}

TEST_F(SearchTest, TheHighlightIsDrawnBlueOnYellowUnderTheTitleBox) {
    Put(3, Lines(40, {{5, "xx mno"}}));
    ASSERT_NE(Open(3), nullptr);
    SetPattern(kWord);
    fake::ClearDrawCalls(View()->dc);
    ASSERT_EQ(SearchNext(window_), 1);
    int marked = 0;
    for (const fake::DrawCall& c : fake::TextCalls(View()->dc))
        if (c.textColour == kColourBlue && c.bkColour == kColourYellow) {
            EXPECT_EQ(c.text, u"\u05DC\u05DD\u05DE");
            ++marked;
        }
    EXPECT_EQ(marked, 1);
    // The title box comes last: its text red (deeper than the frame, for contrast) on yellow.
    const auto texts = fake::TextCalls(View()->dc);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().textColour, kLightColours.titleText);
    EXPECT_EQ(texts.back().text, u"\u05E3\u05E3\u05E3");
}

TEST_F(SearchTest, TheFollowingArticlesAreSearchedInTurnAndTheMatchBecomesCurrent) {
    Put(2, Lines(3, {{2, "mno"}}));
    Put(3, Lines(40, {}));
    fake::PutRecord(1004, {0, 1, 2});  // damaged: passed over without a word
    // Refused by the layout (its first item has no text), though it holds the word.
    PutBytes(5, ArticleBytes({{0x31, 0, ""}, {0x31, 0, "mno"}}));
    Put(6, Lines(30, {{20, "mno"}}));
    Put(47, Lines(3, {}));
    Put(1, Lines(3, {}));
    ASSERT_NE(Open(3, 7), nullptr);
    g_app.Lesson = 6;
    AddBookmark();
    g_app.Lesson = 3;
    SetPattern(kWord);

    ASSERT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{6, 20, 0}));
    EXPECT_EQ(Top(), RowOf(20));
    EXPECT_TRUE(g_app.Flags & kFlagChosenArticle);
    EXPECT_EQ(g_app.PreviousLesson, 0) << "no link history";
    EXPECT_TRUE(IsMenuItemChecked(GetMenu(window_), kCmdBookmark));

    ASSERT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{2, 2, 0})) << "after 47 comes 1";
    EXPECT_FALSE(IsMenuItemChecked(GetMenu(window_), kCmdBookmark));

    ASSERT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{6, 20, 0}));
    EXPECT_EQ(fake::ShownMessages().size(), 0u);
}

TEST_F(SearchTest, AMatchOnlyAboveTheTopIsFoundAfterTheOtherArticles) {
    Put(3, Lines(40, {{1, "mno"}}));
    Put(4, Lines(5, {}));
    Put(47, Lines(5, {}));
    ASSERT_NE(Open(3, 20), nullptr);
    ASSERT_EQ(Top(), 20);
    SetPattern(kWord);
    ASSERT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{3, 1, 0}));
    EXPECT_EQ(Top(), RowOf(1));
    EXPECT_EQ(NotFounds(), 0);
}

TEST_F(SearchTest, AfterScrollingAwayFromTheMatchTheSearchGoesOnAfterTheMatch) {
    Put(3, Lines(40, {{1, "mno"}, {2, "mno"}, {12, "mno"}}));
    ASSERT_NE(Open(3), nullptr);
    SetPattern(kWord);
    ASSERT_EQ(SearchNext(window_), 1);
    ASSERT_EQ(Mark(), (Place{3, 1, 0}));
    SetTop(11);  // item 10 at the top; the previous match out of sight, not the last page
    ASSERT_LT(Top(), View()->maxTopRow);
    ASSERT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{3, 2, 0})) << "the match after the last one shown, not the view's";
    // Once a layout has dropped the highlight, the view is all there is to go on.
    ASSERT_EQ(ResizeTextView(View(), View()->width, View()->height), 0);
    SetTop(11);
    ASSERT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{3, 12, 0}));
}

TEST_F(SearchTest, AMatchAtAnItemsFirstByteOnTheLastPageMovesOnToTheNextItem) {
    // A short article: one page, so every search after a match goes on from the byte before it.
    Put(3, {"mno xx mno", "xx mno"});
    ASSERT_NE(Open(3), nullptr);
    ASSERT_EQ(View()->maxTopRow, 0);
    SetPattern(kWord);
    ASSERT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{3, 1, 7}));
    ASSERT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{3, 1, 0}));
    ASSERT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{3, 2, 3})) << "not the same item again from its end";
}

TEST_F(SearchTest, NothingFoundSaysSoAndLeavesTheViewAsItWas) {
    Put(3, Lines(40, {{8, "mno"}}));
    Put(9, Lines(5, {}));
    ASSERT_NE(Open(3), nullptr);
    SetPattern(kWord);
    ASSERT_EQ(SearchNext(window_), 1);
    const Place before = Mark();
    const std::uint16_t top = Top(), start = View()->markStart, end = View()->markEnd;
    const std::uint8_t* text = View()->text;

    SetPattern("zzz");
    int dialog = 0;  // stands for the Search dialog as the owner
    auto* owner = reinterpret_cast<WindowHandle>(&dialog);
    EXPECT_EQ(SearchNext(owner), 0);
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    const fake::ShownMessage& m = fake::ShownMessages()[0];
    EXPECT_EQ(m.text, "Not Found!");
    EXPECT_EQ(m.caption, "Tavrel - 33");
    EXPECT_EQ(m.style, kMbOk);
    EXPECT_EQ(m.owner, owner);
    EXPECT_EQ(g_app.Lesson, 3);
    EXPECT_EQ(View()->text, text);
    EXPECT_EQ(Top(), top);
    EXPECT_EQ(View()->markStart, start);
    EXPECT_EQ(View()->markEnd, end);
    SetPattern(kWord);
    EXPECT_EQ(Mark(), before);
}

TEST_F(SearchTest, AnEmptyPatternDoesNothing) {
    Put(3, Lines(40, {{8, "mno"}}));
    ASSERT_NE(Open(3, 4), nullptr);
    SetPattern("");
    fake::ClearDrawCalls(View()->dc);
    EXPECT_EQ(SearchNext(window_), 0);
    EXPECT_TRUE(Press(Key::Enter));
    EXPECT_EQ(Top(), 4);
    EXPECT_TRUE(fake::ShownMessages().empty());
    EXPECT_TRUE(fake::DrawCalls(View()->dc).empty());
}

TEST_F(SearchTest, AViewWithoutTextSearchesTheOtherArticles) {
    Put(5, Lines(5, {{3, "mno"}}));
    ASSERT_NE(Open(3), nullptr);  // article 3 has no record: "Resource not found"
    ASSERT_EQ(View()->text, nullptr);
    fake::ResetMessageBoxes();
    SetPattern(kWord);
    ASSERT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{5, 3, 0}));

    SetPattern("zzz");
    g_app.Lesson = 3;
    LayoutText(View(), nullptr, true);  // the view empty again
    EXPECT_EQ(SearchNext(window_), 0);
    EXPECT_EQ(NotFounds(), 1);
}

int g_shutdowns = 0;
void CountShutdown() {
    ++g_shutdowns;
}

TEST_F(SearchTest, WithNoMemoryTheCurrentArticleIsStillSearchedAndOthersArePassedOver) {
    Put(3, Lines(10, {{8, "mno"}}));
    Put(4, Lines(10, {{2, "mno"}}));
    Put(5, Lines(10, {{2, "mno"}}));
    ASSERT_NE(Open(3), nullptr);
    g_shutdowns = 0;
    SetShutdownHook(CountShutdown);
    SetPattern(kWord);
    // The matcher needs no memory: the match in the current article is shown.
    fake::FailAllocations(0, -1);
    EXPECT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(Mark(), (Place{3, 8, 0}));
    // Past it, the next articles cannot be decoded: passed over, as a damaged record is, and
    // back at article 3 the match before the start is found again.
    EXPECT_EQ(SearchNext(window_), 1);
    fake::ResetAllocations();
    EXPECT_EQ(Mark(), (Place{3, 8, 0}));
    EXPECT_EQ(g_shutdowns, 0);
    EXPECT_EQ(g_app.Lesson, 3);
}

}  // namespace
}  // namespace tavrel
