// Search Again walked over the whole shipped volume in the real main window: for several patterns
// and view widths, the matches it shows must be every match of the volume once per round, in
// search order, and then the same again from the start (the wrap). The expected order comes from
// a brute-force search over the decoded records that knows nothing of lines or views: articles
// 1 to 47, items in order, each item from its last byte back, every match going on before the
// first byte of the one before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "content/articles.h"
#include "content/records.h"
#include "platform/memory.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_window.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "reader_fixture.h"
#include "search/search.h"
#include "settings/app_state.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

struct Match {
    int lesson;
    int last;    // offset of the match's last byte
    int length;  // bytes
    bool operator==(const Match&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Match& m) {
    return os << "article " << m.lesson << " bytes " << m.last - m.length + 1 << ".." << m.last;
}

// The length of a match of p[0 .. k) whose last byte is text[t], looking no further back than
// text[first]; 0 when there is none. "?" is any byte except in the last place of p; "*" takes the
// part before it at its occurrence nearest to what follows it; an empty part is never found.
int MatchEndingAt(const std::uint8_t* text, int first, int t, const char* p, int k) {
    if (k == 0 || t < first || text[t] != static_cast<std::uint8_t>(p[k - 1])) return 0;
    int s = t - 1;
    for (int j = k - 2; j >= 0; --j, --s) {
        if (p[j] == '*') {
            for (int m = s; m >= first; --m)
                if (const int part = MatchEndingAt(text, first, m, p, j)) return t - m + part;
            return 0;
        }
        if (s < first || (p[j] != '?' && static_cast<std::uint8_t>(p[j]) != text[s])) return 0;
    }
    return t - s;
}

// Every match of the volume in search order.
std::vector<Match> AllMatches(const char* pattern) {
    const int k = static_cast<int>(std::strlen(pattern));
    std::vector<Match> out;
    for (int lesson = 1; lesson <= kArticleCount; ++lesson) {
        std::uint8_t* text = LoadRecord(static_cast<std::uint16_t>(lesson), nullptr);
        if (text == nullptr) continue;
        // Items: ItemAttr, ItemParam, bytes up to a NUL (link number bytes included); a 0 where
        // the next ItemAttr would stand ends the article.
        for (int at = 0; text[at] != 0;) {
            const int first = at + 2;
            int end = first;
            while (text[end] != 0) ++end;
            for (int t = end - 1; t >= first;) {
                if (const int length = MatchEndingAt(text, first, t, pattern, k)) {
                    out.push_back({lesson, t, length});
                    t -= length;  // the next match ends before this one's first byte
                } else {
                    --t;
                }
            }
            at = end + 1;
        }
        RtFree(text);
    }
    return out;
}

// LetterCode bytes of Hebrew letters (U+05D0 upwards) in the order given.
std::string Letters(const std::u16string& letters) {
    std::string out;
    for (char16_t c : letters)
        out.push_back(c == u'?' || c == u'*' ? static_cast<char>(c)
                                             : static_cast<char>(0x61 + (c - 0x05D0)));
    return out;
}

struct WalkCase {
    const char* name;
    std::string pattern;
};

// Search Again from the view as it stands: the first match is wherever the view puts it; from
// there the walk must follow the volume's order exactly, through the end of the round and into
// the next one.
::testing::AssertionResult Walk(const std::vector<Match>& all) {
    std::size_t at = all.size();
    for (std::size_t step = 0; step < all.size() + 2; ++step) {
        if (SearchNext(g_app.mainWindow) != 1)
            return ::testing::AssertionFailure() << "step " << step << ": nothing found";
        const TextView& v = *g_app.view;
        const Match shown{g_app.Lesson, v.markEnd - 1, v.markEnd - v.markStart};
        if (step == 0) {
            for (at = 0; at < all.size() && !(all[at] == shown); ++at) {
            }
            if (at == all.size())
                return ::testing::AssertionFailure()
                       << "the first match shown is no match: " << shown;
            continue;
        }
        at = (at + 1) % all.size();
        if (!(shown == all[at]))
            return ::testing::AssertionFailure()
                   << "step " << step << " of " << all.size() << ": showed " << shown
                   << ", expected " << all[at];
    }
    return ::testing::AssertionSuccess();
}

class AppSearchWalkTest : public testing::ReaderWindowTest {
  protected:
    void Open(int lesson) { OpenReader(testing::WalkSettings(lesson)); }
};

TEST_F(AppSearchWalkTest, SearchAgainShowsEveryMatchOnceARoundInOrderAtEveryWidth) {
    // Stored order, as the right-to-left box stores a typed word: the reading order reversed.
    const WalkCase cases[] = {
        {"hyphen (link number bytes of articles 32-47 among them)", "-"},
        {"Latin T", "T"},
        {"a word", Letters(u"\u05E8\u05E4\u05E1")},  // "book", stored order
        {"a letter, any byte, a letter", Letters(u"\u05D4?\u05E9")},
        {"a letter, any run, a letter", Letters(u"\u05DD*\u05D9\u05D1")},
    };
    const int widths[] = {262, 300, 800};
    const int starts[] = {1, 2, 4};

    Open(1);
    for (const WalkCase& c : cases) {
        const std::vector<Match> all = AllMatches(c.pattern.c_str());
        ASSERT_GE(all.size(), 3u) << c.name << ": a pattern worth walking";
        for (const int width : widths) {
            for (const int start : starts) {
                GoToArticle(handle_, static_cast<std::uint16_t>(start), 0, false);
                ASSERT_EQ(g_app.Lesson, start);
                ASSERT_EQ(ResizeTextView(g_app.view, width, g_app.view->height), 0);
                std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
                std::memcpy(g_app.SearchString, c.pattern.data(), c.pattern.size());

                EXPECT_TRUE(Walk(all))
                    << c.name << ", width " << width << ", from article " << start;
            }
        }
    }
}

}  // namespace
}  // namespace tavrel
