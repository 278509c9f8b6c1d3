// Find All: every match of the volume against a brute-force search of the decoded records, the
// limit, the rows of the Search Results list, and choosing a row from the Search dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/history.h"
#include "content/article_format.h"
#include "content/records.h"
#include "platform/memory.h"
#include "resources/dialog_layout.h"
#include "resources/menu.h"
#include "search/find_all.h"
#include "search/matcher.h"
#include "search/search.h"
#include "search/search_dialog.h"
#include "unit/app_fixture.h"
#include "volc/volc.h"

namespace tavrel {

// Checks Find All from two sides. Over the volume's own records its list is compared with two
// lists worked out here: one chains FindPattern through each article, the other compares bytes
// without the matcher. Over small articles written by the tests, the Search command is run with
// callbacks registered beforehand; they press Find All, read or pick rows in the results dialog,
// and the test then looks at the view, the history and the messages. Records and the remembered
// row outlive a single run, so the fixtures reset them before and after each test.
inline void PrintTo(const FoundMatch& m, std::ostream* os) {
    *os << "article " << m.article << " at " << m.offset << " length " << m.length;
}

namespace {

void SetPattern(const char* pattern) {
    std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
    std::strcpy(g_app.SearchString, pattern);
}

// ---- against a brute-force search ---------------------------------------------------------

// What Search Again shows, one match after another, in each decoded article from its start: the
// whole text first, then from the byte before each match's first byte.
std::vector<FoundMatch> SearchAgainChain() {
    // Offsets follow FindPattern: the position of a match's last byte, not its first.
    std::vector<FoundMatch> out;
    for (int a = 1; a <= 47; ++a) {
        std::uint8_t* text = LoadRecord(a, nullptr);
        // Article numbers may have gaps; a number with no record is passed over.
        if (text == nullptr) continue;
        std::uint16_t limit = 0, length = 0;
        while (const std::uint16_t pos = FindPattern(text, limit, &length)) {
            out.push_back({static_cast<std::uint16_t>(a), pos, length});
            // A match of length 2 ending at 10 gives limit 8. If the match began at its item's
            // first byte, the limit falls on the parameter byte, which leaves nothing of that item
            // and sends the search to the next one. It cannot become 0, which would restart the
            // whole text: item bytes start at offset 2, so the smallest limit is 1.
            limit = static_cast<std::uint16_t>(pos - length);
        }
        // Each loaded record belongs to this loop, so it is freed before the next article is
        // loaded.
        RtFree(text);
    }
    return out;
}

// A plain word, by hand: each item's bytes from the end back, every occurrence that does not
// overlap the one found after it.
std::vector<FoundMatch> PlainOccurrences(const std::string& word) {
    std::vector<FoundMatch> out;
    // Signed, like t below: for an empty item t starts at -1 and the loop must end at once, which
    // an unsigned index would not do.
    const auto k = static_cast<std::ptrdiff_t>(word.size());
    for (int a = 1; a <= 47; ++a) {
        std::uint8_t* text = LoadRecord(a, nullptr);
        if (text == nullptr) continue;
        std::size_t pos = 0;
        ArticleItem item{};
        // NextItem moves pos on by itself; the + 2 below steps over the item's attribute and
        // parameter bytes.
        while (NextItem(text, pos, item)) {
            const std::uint8_t* first = text + item.offset + 2;
            // t is the index of a candidate's last byte. With "mno" in "xx mno xx mno" it starts
            // at 12 and matches there, goes on from 9, and matches again at 5. Below k - 1 the
            // word no longer fits.
            for (std::ptrdiff_t t = static_cast<std::ptrdiff_t>(item.length) - 1; t >= k - 1;) {
                if (std::memcmp(first + t - k + 1, word.data(), word.size()) == 0) {
                    out.push_back({static_cast<std::uint16_t>(a),
                                   static_cast<std::uint16_t>(first + t - text),
                                   static_cast<std::uint16_t>(k)});
                    // Stepping over the whole word keeps matches apart: "aa" in "aaa" counts once,
                    // as the last two bytes.
                    t -= k;
                } else {
                    --t;
                }
            }
        }
        RtFree(text);
    }
    return out;
}

class FindAllVolumeTest : public testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // Kept records are released on both sides of a test, so that one test's records do not
        // serve another.
        ReleaseKeptRecords();
    }
    void TearDown() override {
        ReleaseKeptRecords();
        AppTest::TearDown();
    }
};

// Whole lists are compared, so article, offset, length and order must all agree, and a pattern
// that matches nothing must give an empty list on both sides.
TEST_F(FindAllVolumeTest, ListsWhatSearchAgainShowsOneByOne) {
    // Letter codes: e is he, f vav, a alef; wildcards, a pattern starting with "*" and a miss.
    for (const char* pattern : {"e", "fe", "a?e", "a*e", "e ?", "*e", "zzzzzz", "?"}) {
        SetPattern(pattern);
        const FoundMatches found = FindAllMatches();
        EXPECT_EQ(found.matches, SearchAgainChain()) << pattern;
        EXPECT_FALSE(found.stopped) << pattern;
        int articles = 0;
        // Counts the places where the article number changes. This equals the number of articles
        // only because an article's matches stand together in the list.
        for (std::size_t i = 0; i < found.matches.size(); ++i)
            articles += i == 0 || found.matches[i].article != found.matches[i - 1].article;
        EXPECT_EQ(found.articles, articles) << pattern;
    }
    SetPattern("e");
    EXPECT_GT(FindAllMatches().matches.size(), 50u) << "the test needs a common letter";
}

// Only words without wildcards are used here, since PlainOccurrences compares literal bytes. It
// does not call the matcher, so an error shared by Find All and FindPattern would still show.
TEST_F(FindAllVolumeTest, APlainWordIsEveryOccurrenceFoundByHand) {
    for (const char* word : {"e", "fe", "ek", "ab"}) {
        SetPattern(word);
        EXPECT_EQ(FindAllMatches().matches, PlainOccurrences(word)) << word;
    }
}

TEST_F(FindAllVolumeTest, StopsAtTheLimitAndSaysSo) {
    SetPattern("e");
    const FoundMatches all = FindAllMatches();
    // More than 7 matches are needed for a limit of 7 to cut anything off.
    ASSERT_GT(all.matches.size(), 7u);
    const FoundMatches first = FindAllMatches(7);
    EXPECT_TRUE(first.stopped);
    // The cut list must be the start of the full one, in the same order.
    EXPECT_EQ(first.matches, std::vector<FoundMatch>(all.matches.begin(), all.matches.begin() + 7));
    EXPECT_EQ(FindAllSummary(first).find(u"The first 7 matches in "), 0u);
    // Exactly as many as there are is no stop.
    EXPECT_FALSE(FindAllMatches(static_cast<int>(all.matches.size())).stopped);
}

TEST_F(FindAllVolumeTest, AnEmptyPatternFindsNothing) {
    SetPattern("");
    const FoundMatches found = FindAllMatches();
    EXPECT_TRUE(found.matches.empty());
    EXPECT_EQ(found.articles, 0);
}

// ---- over articles of our own ---------------------------------------------------------------

std::vector<std::uint8_t> Item(std::uint8_t attr, const std::string& s) {
    // Attribute, parameter byte 0, the text, a closing NUL: three bytes more than the string, so
    // the title "ttt" takes 6.
    std::vector<std::uint8_t> out;
    out.push_back(attr);
    out.push_back(0);
    for (char c : s) out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
    return out;
}

// Runs on a volume that holds just the articles a test puts there. Find All carries the chosen row
// over to its next run, so that state is reset as well, before and after each test.
class FindAllTest : public testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        fake::ClearRecords();
        ReleaseKeptRecords();
        ResetFindAll();
    }
    void TearDown() override {
        ReleaseKeptRecords();
        ResetFindAll();
        AppTest::TearDown();
    }
    // Article n: the title `title`, then one short Hebrew line per body string.
    static void Put(int n, const std::vector<std::string>& body, const std::string& title = "ttt") {
        std::vector<std::uint8_t> text = Item(0xDC, title);
        for (const std::string& s : body) {
            const std::vector<std::uint8_t> item = Item(0x31, s);
            text.insert(text.end(), item.begin(), item.end());
        }
        // The zero bytes after the last item's NUL end the text.
        text.insert(text.end(), {0, 0, 0});
        std::string reason;
        volc::Bytes record = volc::BuildRecord(0, 0, text, reason);
        // An empty record means that building failed, and reason then says why.
        ASSERT_FALSE(record.empty()) << reason;
        fake::PutRecord(static_cast<std::uint16_t>(1000 + n), record);
    }
    static std::u16string Hebrew(const std::string& s, int base = 1488) {
        std::u16string out;
        // '{' follows 'z' in ASCII, so 'a' to '{' are 27 codes for 27 letters: with base 1488, 'a'
        // gives 1488 and '{' gives 1514. Spaces and other characters pass through unchanged.
        for (char c : s) out += c >= 'a' && c <= '{' ? char16_t(base + (c - 'a')) : char16_t(c);
        return out;
    }

    // Runs the Search dialog with `pattern` in its box and presses Find All; `inList` runs in
    // the Search Results dialog when it opens.
    void FindAll(const char* pattern, std::function<void(WindowHandle)> inList) {
        // Both callbacks have to be registered before the command is chosen: they run inside
        // Choose, and the tests read what the callbacks captured as soon as it returns.
        SetPattern(pattern);
        fake::WhileDialogOpen(kSearchDialogId, [](WindowHandle dialog) {
            fake::UseControl(dialog, dlgres::kIdFindAll);
        });
        if (inList) fake::WhileDialogOpen(kFindAllDialogId, inList);
        Choose(kCmdSearch);
    }
    // Counts the runs of one dialog, so a test can show that the results dialog did not open at
    // all.
    int Runs(int layoutId) const {
        int n = 0;
        for (const fake::DialogRun& r : fake::DialogRuns()) n += r.layoutId == layoutId;
        return n;
    }
    std::string Marked() const {
        const TextView* v = View();
        // The mark is a half-open range of offsets into the view's text. An article must be open,
        // since the view is not checked for null.
        return std::string(reinterpret_cast<const char*>(v->text) + v->markStart,
                           v->markEnd - v->markStart);
    }
};

TEST_F(FindAllTest, RowsAreGroupedUnderTheirArticlesWithTheLineAndTheMatchMarked) {
    Put(2, {"xx mno xx mno", "mno xx"}, "abc");
    Put(5, {"yy mno"});
    // Article 1 has no match and so must not get a heading.
    Put(1, {"xxxx"});
    ASSERT_TRUE(Open(1));
    std::vector<ResultRow> rows;
    std::u16string summary;
    // Neither a row nor -1, so a callback that never ran cannot pass for a selection.
    int selected = -2;
    FindAll("mno", [&](WindowHandle dialog) {
        const fake::ResultListRecord* list = fake::ResultListOf(dialog);
        ASSERT_NE(list, nullptr);
        rows = list->rows;
        summary = list->summary;
        selected = list->selected;
        EXPECT_EQ(list->fontFace, u"David");
        EXPECT_TRUE(list->focused);
    });
    EXPECT_EQ(summary, u"4 matches in 2 articles");
    // Two headings and four matches. The check stops the test here on a mismatch, before the rows
    // are indexed.
    ASSERT_EQ(rows.size(), 6u);
    // Article 2: its title, then the item's two matches from its end back, then the next item.
    EXPECT_TRUE(rows[0].heading);
    EXPECT_EQ(rows[0].text, Hebrew("abc"));
    EXPECT_EQ(rows[1].text, Hebrew("xx mno xx mno"));
    // Row marks count characters within the line, end excluded: the last "mno" fills places 10 to
    // 12.
    EXPECT_EQ(rows[1].markStart, 10);
    EXPECT_EQ(rows[1].markEnd, 13);
    EXPECT_EQ(rows[2].markStart, 3);
    EXPECT_EQ(rows[2].markEnd, 6);
    EXPECT_EQ(rows[3].text, Hebrew("mno xx"));
    EXPECT_EQ((std::pair{rows[3].markStart, rows[3].markEnd}), (std::pair{0, 3}));
    EXPECT_TRUE(rows[4].heading);
    EXPECT_EQ(rows[5].text, Hebrew("yy mno"));
    // Spoken: the article's title and the line, both in reading order, in Unicode letters.
    EXPECT_EQ(rows[3].spoken, Hebrew("cba", 0x5D0) + u", " + Hebrew("xx onm", 0x5D0));
    // Row 0 is a heading, which cannot be selected, so the first match is row 1.
    EXPECT_EQ(selected, 1) << "the first match";
}

TEST_F(FindAllTest, RowsFollowTheLetterBaseAndTheReverseOption) {
    Put(2, {"ab mno"});
    ASSERT_TRUE(Open(2));
    // With base 224 the row's letters start at code 224 instead of 1488.
    g_app.font.FontAsciiBase = 224;
    g_app.Flags |= kFlagReverse;
    std::vector<ResultRow> rows;
    FindAll("mno", [&](WindowHandle dialog) { rows = fake::ResultListOf(dialog)->rows; });
    ASSERT_EQ(rows.size(), 2u);
    std::u16string drawn = Hebrew("ab mno", 224);
    std::reverse(drawn.begin(), drawn.end());
    // The reversed line has 6 characters, so the mark 3 to 6 in stored order becomes 6 - 6 = 0 to
    // 6 - 3 = 3 as drawn.
    EXPECT_EQ(rows[1].text, drawn);
    EXPECT_EQ((std::pair{rows[1].markStart, rows[1].markEnd}), (std::pair{0, 3}));
}

// Rows here: 0 is article 2's heading, 1 its match at 10, 2 its match at 3, 3 the next item's
// match, 4 the heading of article 5, 5 its match.
TEST_F(FindAllTest, AChosenRowIsShownAsAHitAndSearchAgainGoesOnFromIt) {
    Put(1, {"xxxx"});
    Put(2, {"xx mno xx mno", "mno xx"});
    Put(5, {"yy mno"});
    ASSERT_TRUE(Open(1));
    FindAll("mno", [](WindowHandle dialog) {
        ASSERT_TRUE(fake::PickResultRow(dialog, 2));  // article 2, the match at 3
        fake::PressOk(dialog);
    });
    EXPECT_EQ(g_app.Lesson, 2);
    EXPECT_EQ(Marked(), "mno");
    const std::uint16_t chosenStart = View()->markStart;
    EXPECT_EQ(chosenStart, 6 + 2 + 3) << "the title's 6 bytes, the item's 2, then 3 in";
    // Search Again: the next row of the list, then on to article 5.
    EXPECT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(g_app.Lesson, 2);
    // Nothing matches before place 3 of the first item, so the search moves on. That item starts
    // at 6 and takes 2 + 13 + 1 bytes; the next starts at 22 and its "mno" at 24.
    EXPECT_GT(View()->markStart, chosenStart + 3) << "the next item";
    EXPECT_EQ(SearchNext(window_), 1);
    EXPECT_EQ(g_app.Lesson, 5);
    // The switch was recorded: Back returns to where the list was opened.
    Choose(kCmdBack);
    // The first Back undoes Search Again's switch from 2 to 5, the second the chosen row's switch
    // from 1 to 2.
    EXPECT_EQ(g_app.Lesson, 2);
    Choose(kCmdBack);
    EXPECT_EQ(g_app.Lesson, 1);
}

TEST_F(FindAllTest, TheNextFindAllWithTheSamePatternOpensOnTheRowChosen) {
    Put(2, {"xx mno xx mno", "mno xx"});
    Put(5, {"yy mno", "mnp"});
    ASSERT_TRUE(Open(2));
    FindAll("mno", [](WindowHandle dialog) {
        // Row 5 follows article 2's heading with three matches and article 5's heading.
        ASSERT_TRUE(fake::PickResultRow(dialog, 5));
        fake::PressOk(dialog);
    });
    EXPECT_EQ(g_app.Lesson, 5);
    int selected = -1;
    FindAll("mno", [&](WindowHandle dialog) { selected = fake::ResultListOf(dialog)->selected; });
    EXPECT_EQ(selected, 5);
    // "?no" finds the same four places as "mno", so it is the changed pattern, not a changed list,
    // that puts the selection back on row 1.
    FindAll("?no", [&](WindowHandle dialog) { selected = fake::ResultListOf(dialog)->selected; });
    EXPECT_EQ(selected, 1) << "another pattern starts at the first match";
}

TEST_F(FindAllTest, AHeadingOrEscChoosesNothing) {
    Put(2, {"xx mno"});
    ASSERT_TRUE(Open(2));
    View()->topRow = 0;
    FindAll("mno", [](WindowHandle dialog) {
        EXPECT_FALSE(fake::PickResultRow(dialog, 0));  // the heading cannot be selected
        fake::PressCancel(dialog);
    });
    // Had the match been chosen, the mark would start at 6 + 2 + 3 = 11.
    EXPECT_EQ(View()->markStart, 0);
    EXPECT_EQ(MainHistory().count, 0);
}

TEST_F(FindAllTest, AnEmptyBoxDoesNothingAndAMissSaysNotFound) {
    Put(2, {"xx mno"});
    ASSERT_TRUE(Open(2));
    SetPattern("mno");
    bool stillOpen = false;
    fake::WhileDialogOpen(kSearchDialogId, [&](WindowHandle dialog) {
        // Empty the box, then Find All.
        for (int i = 0; i < 3; ++i) fake::PressInDialog(dialog, {Key::Delete, Modifiers::None});
        // The box opens with its text selected, so Delete may have emptied it already. End and the
        // loop remove whatever is left, so the box is empty in either case.
        fake::PressInDialog(dialog, {Key::End, Modifiers::None});
        while (OpenSearchBox()->length > 0) fake::Type(dialog, kBackspace);
        fake::UseControl(dialog, dlgres::kIdFindAll);
        // Read while the callback runs, because the dialog is gone once Choose returns.
        stillOpen = !fake::DialogEnded(dialog);
    });
    Choose(kCmdSearch);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Runs(kFindAllDialogId), 0);
    EXPECT_STREQ(g_app.SearchString, "mno") << "the pattern stays";

    bool selectedAll = false;
    SetPattern("qqq");
    fake::WhileDialogOpen(kSearchDialogId, [&](WindowHandle dialog) {
        fake::UseControl(dialog, dlgres::kIdFindAll);
        stillOpen = !fake::DialogEnded(dialog);
        // All three characters of "qqq" are selected, so the next typing replaces them.
        selectedAll = OpenSearchBox()->selStart == 0 && OpenSearchBox()->selEnd == 3;
    });
    Choose(kCmdSearch);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(selectedAll);
    ASSERT_FALSE(fake::ShownMessages().empty());
    EXPECT_EQ(fake::ShownMessages().back().text, "Not Found!");
    EXPECT_EQ(Runs(kFindAllDialogId), 0);
}

TEST_F(FindAllTest, AtMostTenThousandRows) {
    // Three articles of 4,000 alefs each: 12,000 matches of "a".
    for (int n : {1, 2, 3}) Put(n, {std::string(4000, 'a')});
    // The limit of 10,000 is reached 2,000 matches into the third article, so all three articles
    // count although the last is only partly listed.
    SetPattern("a");
    const FoundMatches found = FindAllMatches();
    EXPECT_EQ(found.matches.size(), static_cast<std::size_t>(kFindAllLimit));
    EXPECT_TRUE(found.stopped);
    EXPECT_EQ(found.articles, 3);
    EXPECT_EQ(FindAllSummary(found),
              u"The first 10000 matches in 3 articles; the search stopped there.");
}

}  // namespace
}  // namespace tavrel
