// The shipped volume as the program links it (volume/ compiled by volc, served by the Qt records
// family): every article record decompresses and opens with its title, every link leads to an
// article, the opening article lists every other article under its own title, the index record
// has the 48 entries of its shipped shape, the records stay compact, and no long sentence is
// written twice.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QSize>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/article_format.h"
#include "content/index_data.h"
#include "content/records.h"
#include "platform/memory.h"
#include "platform/qt/qt_surface.h"
#include "platform/records.h"
#include "settings/app_state.h"
#include "view/layout.h"
#include "view/render.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

constexpr int kArticleCount = 47;
constexpr std::uint16_t kIndexResourceId = 32767;
constexpr std::uint8_t kTitleAttr = 0xDC;

struct RtDeleter {
    void operator()(std::uint8_t* p) const { RtFree(p); }
};
using Text = std::unique_ptr<std::uint8_t, RtDeleter>;

Text Load(int number) {
    std::uint32_t err = 0;
    Text text(LoadRecord(number, &err));
    EXPECT_TRUE(text) << "record " << number << " does not load, code " << err;
    return text;
}

std::vector<ArticleItem> Items(const std::uint8_t* text) {
    std::vector<ArticleItem> items;
    std::size_t pos = 0;
    ArticleItem item{};
    while (NextItem(text, pos, item)) items.push_back(item);
    return items;
}

bool IsLinkItem(const ArticleItem& item) {
    return IsSpecialItem(item.attr) && item.param != 0 && item.length > 0;
}

// A run's bytes without the spaces at either end (a caption is stored with its leading space).
std::string Trimmed(const std::uint8_t* bytes, std::size_t length) {
    std::string s(reinterpret_cast<const char*>(bytes), length);
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The text length T of a stored record (bytes 8-9, big-endian).
std::size_t StoredTextLength(const RecordBytes& record) {
    return record.size < 10 ? 0 : (std::size_t{record.data[8]} << 8) | record.data[9];
}

TEST(VolumeCheck, EveryArticleLoadsWhole) {
    for (int n = 1; n <= kArticleCount; ++n) {
        SCOPED_TRACE("article " + std::to_string(n));
        const RecordBytes record = FindRecord(static_cast<std::uint16_t>(1000 + n));
        ASSERT_NE(record.data, nullptr);
        const std::size_t length = StoredTextLength(record);
        Text text = Load(n);
        ASSERT_TRUE(text);
        ASSERT_TRUE(IsAcceptableText(text.get()));
        // The items and their end mark lie inside the text, which ends in three zero bytes.
        const std::vector<ArticleItem> items = Items(text.get());
        ASSERT_FALSE(items.empty());
        const ArticleItem& last = items.back();
        EXPECT_EQ(last.offset + 2 + last.length + 1 + 3, length);
        EXPECT_EQ(text.get()[length - 3], 0);
        EXPECT_EQ(text.get()[length - 2], 0);
        EXPECT_EQ(text.get()[length - 1], 0);
        EXPECT_EQ(text.get()[length], 0);
    }
    EXPECT_EQ(FindRecord(1000 + kArticleCount + 1).data, nullptr);
}

TEST(VolumeCheck, EveryArticleOpensWithItsTitle) {
    for (int n = 1; n <= kArticleCount; ++n) {
        SCOPED_TRACE("article " + std::to_string(n));
        Text text = Load(n);
        ASSERT_TRUE(text);
        const std::vector<ArticleItem> items = Items(text.get());
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].attr, kTitleAttr);
        EXPECT_EQ(items[0].param, 0);
        EXPECT_FALSE(Trimmed(items[0].text, items[0].length).empty());
    }
}

TEST(VolumeCheck, EveryLinkLeadsToAnotherArticle) {
    for (int n = 1; n <= kArticleCount; ++n) {
        SCOPED_TRACE("article " + std::to_string(n));
        Text text = Load(n);
        ASSERT_TRUE(text);
        for (const ArticleItem& item : Items(text.get())) {
            if (!IsLinkItem(item)) continue;
            const LinkInfo link = ParseLink(item.text, item.length);
            SCOPED_TRACE("link item at offset " + std::to_string(item.offset));
            EXPECT_TRUE(link.number != 0) << "a link item without a number";
            if (link.number == kBackLink) continue;
            EXPECT_GE(link.number, 1);
            EXPECT_LE(link.number, kArticleCount);
            EXPECT_NE(link.number, n) << "an article links to itself";
            EXPECT_FALSE(
                Trimmed(item.text + link.numberBytes, item.length - link.numberBytes).empty())
                << "a link without a caption";
        }
    }
}

TEST(VolumeCheck, OpeningListsEveryOtherArticleByItsTitle) {
    std::vector<std::string> titles(kArticleCount + 1);
    for (int n = 2; n <= kArticleCount; ++n) {
        Text text = Load(n);
        ASSERT_TRUE(text);
        const std::vector<ArticleItem> items = Items(text.get());
        ASSERT_FALSE(items.empty());
        titles[n] = Trimmed(items[0].text, items[0].length);
    }
    Text opening = Load(1);
    ASSERT_TRUE(opening);
    std::multiset<int> linked;
    for (const ArticleItem& item : Items(opening.get())) {
        if (!IsLinkItem(item)) continue;
        const LinkInfo link = ParseLink(item.text, item.length);
        if (link.number == kBackLink || link.number < 2 || link.number > kArticleCount) continue;
        linked.insert(link.number);
        EXPECT_EQ(Trimmed(item.text + link.numberBytes, item.length - link.numberBytes),
                  titles[link.number])
            << "the caption of the link to article " << link.number << " is not its title";
    }
    for (int n = 2; n <= kArticleCount; ++n)
        EXPECT_EQ(linked.count(n), 1u) << "article " << n << " in the table of contents";
}

TEST(VolumeCheck, IndexHasItsShippedShape) {
    Text index = Load(kIndexRecordNumber);
    ASSERT_TRUE(index);
    struct Expected {
        std::uint16_t id;
        std::uint8_t kind, level;
    };
    std::vector<Expected> expected;
    for (std::uint16_t n = 1; n <= 32; ++n)
        expected.push_back({std::uint16_t(0x4000 | n), 0x8C, 1});
    expected.push_back({0xBFDE, 0x8C, 1});
    for (std::uint16_t n = 33; n <= 47; ++n)
        expected.push_back({std::uint16_t(0x4000 | n), 0x01, 2});

    const std::size_t size = StoredTextLength(FindRecord(kIndexResourceId));
    std::size_t pos = 0;
    IndexEntry entry{};
    std::size_t i = 0;
    IndexStep step;
    while ((step = NextIndexEntryIn(index.get(), size, pos, entry)) == IndexStep::kEntry) {
        SCOPED_TRACE("index entry " + std::to_string(i));
        ASSERT_LT(i, expected.size());
        EXPECT_EQ(entry.id, expected[i].id);
        EXPECT_EQ(int{entry.kind}, int{expected[i].kind});
        EXPECT_EQ(int{entry.level}, int{expected[i].level});
        EXPECT_GE(entry.titleLength, 3u);
        EXPECT_LE(entry.titleLength, 21u);
        for (std::size_t k = 0; k < entry.titleLength; ++k) {
            const std::uint8_t b = entry.title[k];
            EXPECT_TRUE((b >= 0x61 && b <= 0x7B) || b == ' ' || b == '"' || b == '(' || b == ')' ||
                        b == '-')
                << "title byte " << k << " is 0x" << std::hex << int{b};
        }
        ++i;
    }
    EXPECT_EQ(step, IndexStep::kEnd);
    EXPECT_EQ(i, expected.size());
    // The end marker is five zero bytes and the last bytes of the text.
    ASSERT_EQ(pos + kIndexEndMarkerSize, size);
    for (std::size_t k = 0; k < kIndexEndMarkerSize; ++k) EXPECT_EQ(index.get()[pos + k], 0);
}

TEST(VolumeCheck, RecordsTakeAtMost57PercentOfTheText) {
    std::size_t stored = 0, text = 0;
    for (int n = 1; n <= kArticleCount + 1; ++n) {
        const std::uint16_t id = n <= kArticleCount ? 1000 + n : kIndexResourceId;
        const RecordBytes record = FindRecord(id);
        ASSERT_NE(record.data, nullptr) << "record " << id;
        stored += record.size;
        text += StoredTextLength(record);
    }
    ASSERT_GT(text, 0u);
    EXPECT_LE(stored * 100, text * 57) << stored << " record bytes for " << text << " text bytes";
}

bool IsRuleItem(const ArticleItem& item) {
    return IsSpecialItem(item.attr) && item.param != 0 && item.length == 0;
}

// Two rules in a row draw two lines where one was meant; and the lines an article opens with
// (title, subtitle, back link, the English line) each leave a gap, so that the first paragraph
// never sits flush under them.
TEST(VolumeCheck, RulesStandAloneAndTheOpeningLeavesAGap) {
    constexpr std::uint8_t kGap = 0x80;
    for (int n = 1; n <= kArticleCount; ++n) {
        SCOPED_TRACE("article " + std::to_string(n));
        Text text = Load(n);
        ASSERT_TRUE(text);
        const std::vector<ArticleItem> items = Items(text.get());
        for (std::size_t i = 1; i < items.size(); ++i) {
            EXPECT_FALSE(IsRuleItem(items[i - 1]) && IsRuleItem(items[i]))
                << "two rules back to back at item " << i;
        }
        for (std::size_t i = 0; i < items.size() && items[i].attr != 0xB1; ++i) {
            if (IsRuleItem(items[i])) break;
            EXPECT_NE(items[i].attr & kGap, 0)
                << "item " << i << " (0x" << std::hex << int{items[i].attr}
                << ") leaves no gap before the first paragraph";
        }
    }
}

// A letter (LetterCode 0x61..0x7B, the last of them '{'), a digit or a Latin capital.
bool IsWordByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x61 && b <= 0x7B) || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z');
}

// The words of one sentence, each without the punctuation at its ends, so that a sentence copied
// with another comma or quotation mark still reads as the same one.
std::vector<std::string> SentenceWords(const std::string& sentence) {
    std::vector<std::string> words;
    std::istringstream in(sentence);
    std::string word;
    while (in >> word) {
        std::size_t first = 0, last = word.size();
        while (first < last && !IsWordByte(word[first])) ++first;
        while (last > first && !IsWordByte(word[last - 1])) --last;
        if (last > first) words.push_back(word.substr(first, last - first));
    }
    return words;
}

// A stored Hebrew run (visual order, LetterCode letters) as UTF-8 in reading order, for messages.
std::string Readable(const std::string& visual) {
    std::string out;
    for (auto it = visual.rbegin(); it != visual.rend(); ++it) {
        const auto b = static_cast<unsigned char>(*it);
        if (b >= 0x61 && b <= 0x7B) {
            const unsigned code = 0x5D0 + (b - 0x61);
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (b == '(' || b == ')') {
            out += b == '(' ? ')' : '(';
        } else {
            out += static_cast<char>(b);
        }
    }
    // Numbers and Latin words are stored in reading order inside the visual run: turn them back.
    for (std::size_t i = 0; i < out.size();) {
        if (!std::isdigit(static_cast<unsigned char>(out[i])) &&
            !std::isupper(static_cast<unsigned char>(out[i]))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < out.size() &&
               (std::isdigit(static_cast<unsigned char>(out[j])) ||
                std::isupper(static_cast<unsigned char>(out[j])) || out[j] == ',' || out[j] == ':'))
            ++j;
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(i),
                     out.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    return out;
}

// Every sentence of the Hebrew items of the articles, as the words it is made of. The items are
// stored in visual order, so a sentence's full stop stands before it; splitting at the stops gives
// each sentence reversed, the same way wherever it stands, which is all a comparison needs.
struct Sentence {
    int article;
    std::vector<std::string> words;
    std::string text;  // in reading order, for the message
};
std::vector<Sentence> Sentences() {
    std::vector<Sentence> found;
    for (int n = 1; n <= kArticleCount; ++n) {
        Text text = Load(n);
        if (!text) continue;
        for (const ArticleItem& item : Items(text.get())) {
            if (IsSpecialItem(item.attr) || (item.attr & 0x10) == 0) continue;
            const std::string run(reinterpret_cast<const char*>(item.text), item.length);
            std::size_t start = 0;
            while (start <= run.size()) {
                std::size_t end = run.find_first_of(".?!", start);
                if (end == std::string::npos) end = run.size();
                const std::string sentence = run.substr(start, end - start);
                found.push_back({n, SentenceWords(sentence), Readable(sentence)});
                start = end + 1;
            }
        }
    }
    return found;
}

// A sentence of twelve words written twice, or two sentences that share a run of twelve words
// (one copied from the other and only trimmed or extended at its ends), is the same text in two
// places: it belongs in one, with a link from the other.
TEST(VolumeCheck, NoTwelveWordsStandTwice) {
    constexpr std::size_t kWords = 12;
    const std::vector<Sentence> sentences = Sentences();
    ASSERT_GT(sentences.size(), 1000u) << "the sentences were not found";
    std::map<std::vector<std::string>, std::size_t> firstSeen;  // run of words -> sentence
    std::set<std::pair<std::size_t, std::size_t>> repeated;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        const std::vector<std::string>& words = sentences[i].words;
        for (std::size_t k = 0; k + kWords <= words.size(); ++k) {
            const std::vector<std::string> run(words.begin() + k, words.begin() + k + kWords);
            const auto [it, fresh] = firstSeen.emplace(run, i);
            if (!fresh && it->second != i) repeated.emplace(it->second, i);
        }
    }
    for (const auto& [first, second] : repeated) {
        ADD_FAILURE() << "twelve words or more stand twice, in article " << sentences[first].article
                      << " (" << sentences[first].text << ") and article "
                      << sentences[second].article << " (" << sentences[second].text << ")";
    }
}

// A Hebrew letter of a reading-order UTF-8 string (U+05D0..U+05EA, two bytes) at byte i.
bool HebrewLetterAt(const std::string& s, std::size_t i) {
    if (i + 1 >= s.size()) return false;
    const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
    const unsigned code = ((a & 0x1Fu) << 6) | (b & 0x3Fu);
    return (a & 0xE0u) == 0xC0u && code >= 0x5D0 && code <= 0x5EA;
}

// The Hebrew words of a reading-order text that stand outside quotation marks. A '"' after a
// letter and before one last letter is gershayim inside an abbreviation (רש"י), not a quotation
// mark: quoted text keeps the spelling of its source.
std::vector<std::string> UnquotedWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size();) {
        if (HebrewLetterAt(text, i)) {
            word += text.substr(i, 2);
            i += 2;
            continue;
        }
        const bool gershayim = text[i] == '"' && !word.empty() && HebrewLetterAt(text, i + 1) &&
                               !HebrewLetterAt(text, i + 3);
        if (!quoted && !word.empty()) words.push_back(word);
        word.clear();
        if (text[i] == '"' && !gershayim) quoted = !quoted;
        ++i;
    }
    if (!quoted && !word.empty()) words.push_back(word);
    return words;
}

// The forms the house spelling does not use, each with the one form it uses (volume/README.md).
struct SpellingRule {
    const char* avoided;
    const char* house;
};
constexpr SpellingRule kHouseSpelling[] = {
    {"לויים", "לוויים"},   {"לוייה", "לוויה"},  {"לויה", "לוויה"}, {"סיון", "סיוון"},
    {"עיינות", "עינות"},   {"תהלים", "תהילים"}, {"הכל", "הכול"},   {"קרבן", "קורבן"},
    {"קרבנות", "קורבנות"}, {"אהל", "אוהל"},     {"מצוה", "מצווה"}, {"תפלה", "תפילה"},
    {"מאד", "מאוד"},       {"דוקא", "דווקא"},   {"חשון", "חשוון"},
};

// The form a word is written in, when it is an avoided form with at most three prefix letters.
const SpellingRule* AvoidedForm(const std::string& word) {
    static const std::string kPrefixLetters = "ובכלמהש";
    for (const SpellingRule& rule : kHouseSpelling) {
        const std::string avoided = rule.avoided;
        if (word.size() < avoided.size() || word.size() > avoided.size() + 6) continue;
        if (word.compare(word.size() - avoided.size(), avoided.size(), avoided) != 0) continue;
        bool prefixes = true;
        for (std::size_t i = 0; i + avoided.size() < word.size(); i += 2)
            prefixes = prefixes && kPrefixLetters.find(word.substr(i, 2)) != std::string::npos;
        if (prefixes) return &rule;
    }
    return nullptr;
}

TEST(VolumeCheck, TheHouseSpellingFindsItsAvoidedForms) {
    struct Case {
        const char* text;
        const char* avoided;  // nullptr: nothing to report
    };
    const Case cases[] = {
        {"משמרות הלויים", "לויים"},
        {"ובסיון חל שבועות", "סיון"},
        {"חשבון הכל", "הכל"},
        {"משמרות הלוויים", nullptr},
        {"רש\"י כותב \"ימים תהיה גאלתו\" והלויים", "לויים"},
        {"נאמר \"והלויים יחנו\" שם", nullptr},
        {"ה\"אם\" ואת ה\"אם לא\" בסיון", "סיון"},
        {"גלויה ותלויה", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SpellingRule* found = nullptr;
        for (const std::string& word : UnquotedWords(c.text))
            if (const SpellingRule* rule = AvoidedForm(word)) found = rule;
        if (c.avoided == nullptr) {
            EXPECT_EQ(found, nullptr) << "reported " << found->avoided;
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->avoided, c.avoided);
        }
    }
}

// Every Hebrew item and index title is written in the house spelling, quotations apart.
TEST(VolumeCheck, ArticlesAndIndexUseTheHouseSpelling) {
    std::size_t checked = 0;
    auto check = [&checked](const std::string& where, const std::string& visual) {
        const std::string text = Readable(visual);
        for (const std::string& word : UnquotedWords(text)) {
            ++checked;
            if (const SpellingRule* rule = AvoidedForm(word))
                ADD_FAILURE() << where << ": \"" << word << "\" in (" << text
                              << "); the house form is " << rule->house;
        }
    };
    for (int n = 1; n <= kArticleCount; ++n) {
        Text text = Load(n);
        ASSERT_TRUE(text);
        for (const ArticleItem& item : Items(text.get())) {
            if ((item.attr & 0x10) == 0) continue;
            check("article " + std::to_string(n),
                  std::string(reinterpret_cast<const char*>(item.text), item.length));
        }
    }
    Text index = Load(kIndexRecordNumber);
    ASSERT_TRUE(index);
    const std::size_t size = StoredTextLength(FindRecord(kIndexResourceId));
    std::size_t pos = 0;
    IndexEntry entry{};
    while (NextIndexEntryIn(index.get(), size, pos, entry) == IndexStep::kEntry)
        check("the index",
              std::string(reinterpret_cast<const char*>(entry.title), entry.titleLength));
    EXPECT_GT(checked, 20000u) << "the words were not found";
}

// Pixels of the image that are not white.
int InkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++inked;
    return inked;
}

TEST(VolumeCheck, EveryArticleLaysOutAndRendersAtThreeWidths) {
    ClearAppState();
    g_app.font = {u"David CLM", 12, 1488};
    struct Width {
        const char* name;
        std::int32_t px;
    };
    constexpr std::int32_t kHeight = 480;
    for (const Width width : {Width{"narrow", 180}, Width{"normal", 640}, Width{"wide", 1600}}) {
        SCOPED_TRACE(width.name);
        SurfaceHandle dc = qt::CreateImageSurface(QSize(width.px, kHeight));
        ASSERT_NE(dc, nullptr);
        const Rect area{0, 0, width.px, kHeight};
        TextView* view = CreateTextView(dc, &area, g_app.font, 0);
        ASSERT_NE(view, nullptr);
        for (int n = 1; n <= kArticleCount; ++n) {
            SCOPED_TRACE("article " + std::to_string(n));
            std::uint32_t err = 0;
            std::uint8_t* text = LoadRecord(n, &err);
            ASSERT_NE(text, nullptr) << "code " << err;
            ASSERT_EQ(LayoutText(view, text, true), 0);  // the view owns the text from here
            view->topRow = 0;                            // as an article switch does
            ASSERT_GT(view->lineCount, 0);
            EXPECT_GE(view->rowCount, view->lineCount);
            for (std::uint16_t i = 0; i < view->lineCount; ++i) {
                const LineRecord& line = view->lines[i];
                EXPECT_LE(line.x + line.width, width.px) << "line " << i << " runs past the width";
            }

            EXPECT_EQ(RenderView(view, true), 0);
            EXPECT_GT(view->rowsShown, 0);
            EXPECT_GT(InkedPixels(*qt::SurfaceImage(dc)), 0) << "nothing was drawn";
            view->topRow = view->maxTopRow;  // the last screenful
            EXPECT_EQ(RenderView(view, true), 0);
            EXPECT_GT(view->rowsShown, 0);

            TitleRecord title{}, subtitle{};
            FindTitles(view->text, &title, &subtitle);
            EXPECT_GT(title.length, 0) << "no title found";
            EXPECT_EQ(title.attr, kTitleAttr);
            EXPECT_EQ(DrawTitleBox(view), 1);
        }
        DestroyTextView(view, true);
        qt::DestroySurface(dc);
    }
    FreeConvBuffer();
}

}  // namespace
}  // namespace tavrel

int main(int argc, char** argv) {
    // Test discovery runs the binary at build time, outside ctest's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
