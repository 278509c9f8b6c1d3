// The pattern matcher: wildcards, the backward scan within an item, the limit, the item list and
// the typed text turned into the pattern.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "search/matcher.h"
#include "settings/app_state.h"
#include "settings/settings_hooks.h"
#include "unit/view_fixture.h"

namespace tavrel {
namespace {

using testing::ArticleBytes;

// Pins down what counts as a match and where it is reported. Tests store a pattern in the shared
// g_app.SearchString, build article bytes by hand and check the offset of the match's last byte,
// with 0 for none, and its length. Fixed tables cover wildcards, limits and typed text, while a
// random test compares FindPattern and FindPatternInText with a slower scan built on
// SplitParagraphs and MatchBackward. The pattern must be set before each search, since the search
// functions take it from the application state.
void SetPattern(const std::string& pattern) {
    std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
    // Copies no closing NUL; the cleared buffer supplies it, as long as the pattern is shorter
    // than the buffer.
    std::memcpy(g_app.SearchString, pattern.data(), pattern.size());
}

// Application state, forced allocation failures and recorded message boxes are all global, so they
// are reset to keep one test's failures and messages out of the next.
class MatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
    }
    void TearDown() override {
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
    }
};

// One body item; `end` is the index, in the item's bytes, of the match's last byte (-1: none).
// Item bytes start at offset 2 of the text.
struct OneItemCase {
    const char* name;
    std::string pattern;
    std::string item;
    int end;
    // Bytes from the match's first to its last, including what a star took. "a*b" in "xaqqb" ends
    // at 4 with length 4, so it starts at 1.
    int length;
};

TEST_F(MatcherTest, WildcardsAndTheBackwardScanWithinOneItem) {
    // The last pattern byte is looked for from the item's end back, then the rest to its left. In
    // "aqqbaqb", "a*b" takes the b at 6 and the nearest a before it, at 4, for a length of 3. A
    // wildcard needs a plain neighbour: a star in first place matches nothing, a star in last
    // place is literal, and so is a question mark in last place or before a star. Hence "a?*c"
    // finds "a?yc" but not "axyc".
    const OneItemCase cases[] = {
        {"nearest the item's end first", "ab", "xxabyyab", 7, 2},
        {"star takes any run", "a*b", "xaqqb", 4, 4},
        {"star takes the last b with its nearest a", "a*b", "aqqbaqb", 6, 3},
        {"star takes the empty run", "a*b", "xab", 2, 2},
        {"star stays a wildcard over a literal star", "a*b", "ax*b", 3, 4},
        {"leading star never matches", "*ab", "xxab", -1, 0},
        {"leading star never matches a literal star either", "*ab", "*ab", -1, 0},
        {"trailing star is literal", "ab*", "ab*", 2, 3},
        {"trailing star needs the byte 0x2A", "ab*", "abx", -1, 0},
        {"question mark takes a letter", "a?c", "abc", 2, 3},
        {"question mark takes a space", "a?c", "a c", 2, 3},
        {"question mark in last place is literal", "ab?", "abc", -1, 0},
        {"question mark in last place matches itself", "ab?", "ab?", 2, 3},
        {"question mark before a star is literal", "a?*c", "axyc", -1, 0},
        {"question mark before a star matches itself", "a?*c", "a?yc", 3, 4},
        {"two stars: the length covers both runs", "a*b*c", "aXXbYc", 5, 6},
        {"match at the item's first byte", "ab", "abxx", 1, 2},
        {"pattern longer than the item", "abcdef", "abc", -1, 0},
        {"one-byte pattern", "q", "xqx", 1, 1},
    };
    for (const OneItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetPattern(c.pattern);
        std::vector<std::uint8_t> text = ArticleBytes({{0xB1, 0, c.item}});
        // A value no case expects, so a match that leaves the length unwritten fails.
        std::uint16_t length = 0xBEEF;
        const std::uint16_t found = FindPattern(text.data(), 0, &length);
        if (c.end < 0) {
            EXPECT_EQ(found, 0);
        } else {
            // The attribute and parameter bytes come first, so index 0 of the item is offset 2 of
            // the text. This is also why 0 can stand for no match.
            EXPECT_EQ(found, 2 + c.end);
            EXPECT_EQ(length, c.length);
        }
    }
}

TEST_F(MatcherTest, ALimitSearchesItsItemFromTheLimitBackThenLaterItemsWhole) {
    // Item offsets: A at 0 (bytes 2-5, NUL 6), B at 7 (bytes 9-17, NUL 18), C at 19 (bytes 21-22).
    std::vector<std::uint8_t> text =
        ArticleBytes({{0xB1, 0, "abxx"}, {0xB1, 0, "xxab xxab"}, {0xB1, 0, "ab"}});
    SetPattern("ab");
    // The limit is the last offset a match may end on, and it applies to the item it falls in;
    // items that end before it are skipped. B's matches end at 12 and 17, so limit 15 gives 12,
    // while limit 11 leaves nothing in B and the search goes forward to C, where "ab" ends at 22.
    // At 200 every item is skipped.
    const struct {
        const char* name;
        std::uint16_t limit;
        std::uint16_t found;
    } cases[] = {
        {"limit 0: the whole text, first item first", 0, 3},
        {"limit at the last byte of B", 17, 17},
        {"limit one before B's second match", 15, 12},
        {"limit on B's first match's last byte", 12, 12},
        {"limit before B's first match: C, never A", 11, 22},
        {"limit on B's first byte: C", 9, 22},
        {"limit on B's parameter byte: nothing of B is left", 8, 22},
        {"limit on B's attribute byte", 7, 22},
        {"limit on A's NUL: A is searched whole", 6, 3},
        {"limit past the text", 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint16_t length = 0;
        EXPECT_EQ(FindPattern(text.data(), c.limit, &length), c.found);
        if (c.found != 0) {
            EXPECT_EQ(length, 2);
        }
    }
}

TEST_F(MatcherTest, AMatchNeverCrossesItemsAndLinkNumbersAreSearched) {
    // The a and the b are parted by the first item's NUL and the second item's two leading bytes.
    SetPattern("ab");
    std::vector<std::uint8_t> split = ArticleBytes({{0xB1, 0, "xxa"}, {0xB1, 0, "bxx"}});
    EXPECT_EQ(FindPattern(split.data(), 0, nullptr), 0);

    // A link item: number 5 (one byte), caption " abc"; and a two-byte number 0x85 0x81.
    std::vector<std::uint8_t> link =
        ArticleBytes({{0xB1, 0, "title"}, {0xD7, 0xA0, "\x05 abc"}, {0xD7, 0xA0, "\x85\x81 q"}});
    // The space also ends the \x escape: a, b and c are hex digits and would otherwise be read
    // into it.
    SetPattern("\x05 a");
    std::uint16_t length = 0;
    EXPECT_EQ(FindPattern(link.data(), 0, &length), 8 + 4);  // link item at 8, bytes from 10
    EXPECT_EQ(length, 3);
    // The first link item takes 2 + 5 + 1 bytes from 8, so the second starts at 16, its bytes at
    // 18, and the pair ends at 19.
    SetPattern("\x85\x81");
    EXPECT_EQ(FindPattern(link.data(), 0, &length), 16 + 3);
}

TEST_F(MatcherTest, EmptyTextAndEmptyPatternFindNothing) {
    SetPattern("ab");
    const std::uint8_t empty[] = {0, 0, 0, 0};
    EXPECT_EQ(SplitParagraphs(empty), nullptr);
    EXPECT_EQ(FindPattern(empty, 0, nullptr), 0);
    SetPattern("");
    std::vector<std::uint8_t> text = ArticleBytes({{0xB1, 0, "ab"}});
    EXPECT_EQ(FindPattern(text.data(), 0, nullptr), 0);
    const std::uint8_t byte = 'a';
    // Called directly with a pattern length of 0; the length pointer may be null.
    EXPECT_EQ(MatchBackward(&byte, &byte, 0, &byte, nullptr), nullptr);
}

TEST_F(MatcherTest, TheItemListHoldsEveryItemAndAZeroParameterIsNoEnd) {
    // An empty rule item and an item whose parameter byte is 0.
    std::vector<std::uint8_t> text =
        ArticleBytes({{0xC7, 0xD2, ""}, {0xB1, 0, "abc"}, {0x31, 0, ""}});
    ItemNode* items = SplitParagraphs(text.data());
    ASSERT_NE(items, nullptr);
    std::vector<std::pair<long, long>> spans;
    for (ItemNode* n = items; n; n = n->next)
        spans.emplace_back(n->start - text.data(), n->end - text.data());
    // The spans are copied out as offsets first, because the nodes are gone after this.
    FreeItemList(items);
    // Each end is the offset of the item's closing NUL. The second item starts at 3 with its zero
    // parameter at 4, and still runs through "abc" to 8. Taking the first zero for the end would
    // cut it off at 4.
    EXPECT_EQ(spans, (std::vector<std::pair<long, long>>{{0, 2}, {3, 8}, {9, 11}}));
}

// The hook takes no arguments, so the count is kept in a global that the test sets to zero before
// use.
int g_shutdowns = 0;
void CountShutdown() {
    ++g_shutdowns;
}

TEST_F(MatcherTest, ANodeThatCannotBeAllocatedEndsTheItemListAndTheSearchNeedsNone) {
    g_shutdowns = 0;
    SetShutdownHook(CountShutdown);
    SetPattern("ab");
    std::vector<std::uint8_t> text = ArticleBytes({{0xB1, 0, "ab"}, {0xB1, 0, "ab"}});
    fake::FailAllocations(1);  // the second node
    bool failed = false;
    // The first node was allocated, yet no partial list comes back. The flag tells this null from
    // the null of an empty text.
    EXPECT_EQ(SplitParagraphs(text.data(), &failed), nullptr);
    EXPECT_TRUE(failed);
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    EXPECT_EQ(fake::ShownMessages()[0].text, "There is not enough memory, aborting");
    EXPECT_EQ(g_shutdowns, 1);
    // Taken out again so that later tests do not run the counter.
    SetShutdownHook(nullptr);

    // The search walks the items in place: with no memory at all it still finds both patterns.
    fake::FailAllocations(0, -1);
    std::uint16_t length = 0;
    EXPECT_EQ(FindPattern(text.data(), 0, &length), 3);
    SetPattern("a?b");
    std::vector<std::uint8_t> wild = ArticleBytes({{0xB1, 0, "xaqb"}});
    // "xaqb" fills offsets 2 to 5 and the match is its last three bytes.
    EXPECT_EQ(FindPattern(wild.data(), 0, &length), 5);
    EXPECT_EQ(length, 3);
    // Still the one message from the failed list: the searches asked for no memory that was
    // refused.
    EXPECT_EQ(fake::ShownMessages().size(), 1u);
}

// The search order as first written: the item list, then each item from the limit (or its last
// byte) back to its first byte.
std::uint16_t ReferenceFindPattern(const std::uint8_t* text, std::uint16_t limit,
                                   std::uint16_t* length) {
    // Serves as the yardstick for the random test, so it stays plain: no shortcut for words
    // without wildcards, and each item is tried in turn.
    const auto* pattern = reinterpret_cast<const std::uint8_t*>(g_app.SearchString);
    const std::size_t k = std::strlen(g_app.SearchString);
    ItemNode* items = SplitParagraphs(text);
    const std::uint8_t* found = nullptr;
    for (const ItemNode* item = items; item != nullptr && found == nullptr; item = item->next) {
        const long start = item->start - text;
        const long end = item->end - text;
        // The item's last byte before its NUL. For an empty item this lies before start + 2, so
        // there is nothing to scan.
        const std::uint8_t* last = item->end - 1;
        if (limit != 0) {
            // For an item with start 7 and end 18, limit 19 skips it, 7 and 8 leave nothing of it,
            // 11 scans from 11 back, and 18, its NUL, scans it whole. A limit below 7 belongs to
            // an earlier item, so this one is also scanned whole.
            if (limit > end) continue;
            if (limit >= start) {
                if (limit < start + 2) continue;
                if (limit < end) last = text + limit;
            }
        }
        found = MatchBackward(item->start + 2, pattern, k, last, length);
    }
    FreeItemList(items);
    // The match points into the text, not into the list, so it outlives the freed nodes.
    return found ? static_cast<std::uint16_t>(found - text) : 0;
}

TEST_F(MatcherTest, TheSearchFindsWhatTheItemListScanFinds) {
    // Small alphabets make matches, near misses and patterns on control bytes frequent: attribute
    // and parameter bytes are drawn from the pattern letters too (a word that memmem finds across
    // them is no match), parameter bytes are sometimes 0.
    std::mt19937 random(28);
    const std::string letters = "ab*?";
    auto pick = [&](const std::string& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    int matches = 0;
    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::uint8_t> text;
        const int items = std::uniform_int_distribution<int>(1, 5)(random);
        for (int i = 0; i < items; ++i) {
            // The attribute byte is never 0, since a zero there would end the text early. The
            // parameter byte is 0 about one time in three, which must not end it.
            text.push_back(static_cast<std::uint8_t>(random() % 2 ? pick("ab") : 0xB1));
            text.push_back(static_cast<std::uint8_t>(random() % 3 ? pick("ab") : 0));
            const int n = std::uniform_int_distribution<int>(0, 9)(random);
            for (int j = 0; j < n; ++j) text.push_back(static_cast<std::uint8_t>(pick(letters)));
            text.push_back(0);
        }
        text.insert(text.end(), {0, 0, 0});
        std::string pattern;
        const int k = std::uniform_int_distribution<int>(1, 4)(random);
        // Half of the patterns are plain words, the rest may hold wildcards.
        for (int j = 0; j < k; ++j) pattern += pick(round % 2 ? "ab" : letters);
        SetPattern(pattern);
        // One round in four is forced to 0, the search of the whole text. The others may fall
        // anywhere, on control bytes and NULs and up to one past the last byte.
        const auto limit = static_cast<std::uint16_t>(
            random() % 4 == 0 ? 0
                              : std::uniform_int_distribution<std::size_t>(0, text.size())(random));
        std::uint16_t length = 0;
        std::uint16_t expectedLength = 0;
        const std::uint16_t expected = ReferenceFindPattern(text.data(), limit, &expectedLength);
        ASSERT_EQ(FindPattern(text.data(), limit, &length), expected)
            << "pattern " << pattern << " limit " << limit;
        // The length means something only when there is a match, so it is not compared on a miss.
        if (expected != 0) {
            EXPECT_EQ(length, expectedLength);
        }
        // With the text's size known, and with spare bytes after its end mark that hold the
        // pattern (not article bytes).
        std::vector<std::uint8_t> padded = text;
        padded.insert(padded.end(), pattern.begin(), pattern.end());
        for (std::size_t size : {text.size(), padded.size()}) {
            // Cleared before each call, so that a length left by the one before cannot pass.
            length = 0;
            ASSERT_EQ(FindPatternInText(padded.data(), size, limit, &length), expected)
                << "pattern " << pattern << " limit " << limit << " size " << size;
            if (expected != 0) {
                EXPECT_EQ(length, expectedLength);
            }
        }
        matches += expected != 0;
    }
    EXPECT_GT(matches, 1000);  // the cases are not all misses
}

TEST_F(MatcherTest, TypedTextBecomesThePattern) {
    const struct {
        const char* name;
        std::u16string typed;
        // The code of the first letter: base to base + 26 become 'a' to '{'. With 1488, U+05EA is
        // 26 places on and gives '{'; U+05EB is one too far and keeps its low byte, 0xEB.
        std::int32_t base;
        std::string stored;
    } cases[] = {
        {"two spaces keep one", u"ab  cd", 1488, "ab cd"},
        {"a run of spaces keeps its last", u"a   b  ", 1488, "a b "},
        {"Hebrew letters become letter codes", u"\u05D0 \u05EA", 1488, "a {"},
        {"past the 27 letters the low 8 bits", u"\u05EB\u05CF", 1488, "\xEB\xCF"},
        {"base 224", u"\u00E0\u00FA\u00FB", 224, "a{\xFB"},
        {"wildcards and digits keep their codes", u"*?12", 1488, "*?12"},
        {"Latin letters keep their codes in base 1488", u"ab", 1488, "ab"},
        {"cut at 33 bytes", std::u16string(40, u'x'), 1488, std::string(33, 'x')},
        {"empty", u"", 1488, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with a nonzero byte, so the stored pattern ends in the right place only if
        // StorePattern writes the NUL itself, for empty and cut text too.
        std::memset(g_app.SearchString, 'Z', sizeof g_app.SearchString);
        g_app.font.FontAsciiBase = c.base;
        StorePattern(c.typed.c_str());
        EXPECT_EQ(std::string(g_app.SearchString), c.stored);
    }
}

}  // namespace
}  // namespace tavrel
