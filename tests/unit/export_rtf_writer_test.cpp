// The RTF writer: body bytes, the decomposition table, and the document on the fake clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "content/article_format.h"
#include "content/records.h"
#include "export/clipboard.h"
#include "export/rtf_writer.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "platform/records.h"
#include "settings/app_state.h"
#include "view/text_view.h"

namespace tavrel {
// Tests the RTF writer from the inside out: first the escaped body, then the decomposition table,
// then whole documents that PutRtf and CopyArticle leave on the fake clipboard. Expected documents
// are put together from the header, bodies, separators and the closing brace, so a change to one
// of these constants carries through. An append reopens the old document by dropping its closing
// brace, which is why several tests depend on exactly what the previous write left there. RtfTest
// works at base 1488, where CopyArticle produces RTF.
extern const RecordTable kVolumeRecords;

namespace {

// What a run of line breaks becomes; the body also ends with one of its own, so even empty text
// gives this much. The closing CR LF ends the second \par, so spaces that start the next line
// count as text.
const std::string kEnd = "\\par\\par\r\n";

// BuildRtfBody hands over a buffer that the caller frees with RtFree; its length leaves out the
// terminator. The "<null>" result turns a failed build into a readable mismatch.
std::string Body(const std::u16string& text) {
    std::size_t length = 0;
    char* body = BuildRtfBody(text.c_str(), &length);
    if (body == nullptr) return "<null>";
    std::string out(body, length);
    EXPECT_EQ(body[length], 0) << "body not terminated";
    RtFree(body);
    return out;
}

// Checks that a document's groups open and close in balance, ending at depth 0 on its last brace,
// and that no escape's number runs into a digit that follows it.
::testing::AssertionResult WellFormed(const std::string& rtf) {
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        // Handled before the braces, so that \{ and \} are skipped as a pair and do not change the
        // depth.
        if (c == '\\') {
            const char next = i + 1 < rtf.size() ? rtf[i + 1] : 0;
            if (next == 'u' && i + 2 < rtf.size() &&
                std::isdigit(static_cast<unsigned char>(rtf[i + 2]))) {
                std::size_t j = i + 2;
                while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j]))) ++j;
                const unsigned long n = std::stoul(rtf.substr(i + 2, j - i - 2));
                if (n > 65535)
                    return ::testing::AssertionFailure() << "escape beyond 16 bits at " << i;
            }
            ++i;  // an escaped symbol or the first letter of a control word
            continue;
        }
        if (c == '{') ++depth;
        // The decrement sits inside the condition and runs for each unescaped closing brace. At
        // depth 0 nothing but CR and LF may follow, so text after the final brace fails here.
        if (c == '}' && --depth == 0 && rtf.find_first_not_of("\r\n", i + 1) != std::string::npos)
            return ::testing::AssertionFailure() << "document closes early at " << i;
        // Reached with -1 when a closing brace comes before any opening one.
        if (depth < 0) return ::testing::AssertionFailure() << "unbalanced } at " << i;
    }
    if (depth != 0) return ::testing::AssertionFailure() << "depth " << depth << " at the end";
    return ::testing::AssertionSuccess();
}

class RtfTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        g_app.font = {u"David", 12, 1488};
        g_app.Flags = kDefaultFlags;
        fake::ResetAllocations();
        fake::ResetClipboard();
        fake::ResetMessageBoxes();
        fake::ResetMessageLoop();
        fake::ResetRegistry();
        fake::ResetSurfaceFake();
        dc_ = fake::CreateSurface();
    }
    void TearDown() override {
        fake::DestroySurface(dc_);
        FreeConvBuffer();
        fake::ResetAllocations();
        fake::ResetClipboard();
        fake::ResetMessageBoxes();
        fake::ResetMessageLoop();
        fake::ResetRegistry();
    }
    void SetRtf(const std::string& s) {
        std::vector<std::uint8_t> bytes(s.begin(), s.end());
        bytes.push_back(0);
        fake::SetClipboardBytes(ClipKind::Rtf, bytes);
    }
    std::string Rtf() const { return fake::ClipboardRtf(); }
    SurfaceHandle dc_ = nullptr;
};

TEST_F(RtfTest, BodyBytes) {
    const struct {
        const char* name;
        std::u16string text;
        std::string body;
    } rows[] = {
        {"empty text", u"", kEnd},
        {"an extracted article ends in two paragraph ends", u"x\r\n", "x" + kEnd + kEnd},
        {"spaces after plain characters stay as they are", u"a  b c, 3 .", "a  b c, 3 ." + kEnd},
        {"spaces that start a line stay as they are", u"x\r\n  y", "x" + kEnd + "  y" + kEnd},
        {"an escape then one space", u"\u05D0 \u05D1", "\\u1488  \\u1489" + kEnd},
        {"an escape then a run of k spaces gives k + 1", u"\u05D0   .", "\\u1488    ." + kEnd},
        {"a decomposition then a space", u"\uFB2C b", "\\u1513\\u1468\\u1473  b" + kEnd},
        {"an escape, a digit, then a space", u"\u05D01 ", "\\u1488 1 " + kEnd},
        {"Hebrew letter", u"\u05D0", "\\u1488" + kEnd},
        {"8-bit base letter", u"\u00E0", "\\u224" + kEnd},
        {"tab and other controls", u"\t\x01", "\\u9\\u1" + kEnd},
        {"DEL", u"\x7F", "\\u127" + kEnd},
        {"shin with dagesh and shin dot", u"\uFB2C", "\\u1513\\u1468\\u1473" + kEnd},
        {"vav with holam", u"\uFB4B", "\\u1493\\u1465" + kEnd},
        {"a form not in the table", u"\uFB1D", "\\u64285" + kEnd},
        {"any run of line breaks is one paragraph end", u"a\r\n\r\n\r\nb\n\r\rc",
         "a" + kEnd + "b" + kEnd + "c" + kEnd},
        {"printable ASCII as it is", u"AZaz09!~()<>", "AZaz09!~()<>" + kEnd},
        {"braces and backslash cannot change the document", u"{\\par}", "\\{\\\\par\\}" + kEnd},
        {"an escape before a digit is delimited", u"\u05D012", "\\u1488 12" + kEnd},
        {"an escape before a capital needs nothing", u"\u05D0A", "\\u1488A" + kEnd},
        {"a decomposition before a digit", u"\uFB2C7", "\\u1513\\u1468\\u1473 7" + kEnd},
        {"surrogates escaped one unit at a time", u"\U0001F600", "\\u55357\\u56832" + kEnd},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Body(row.text), row.body) << row.name;
        // With a null output the function only measures. The result may be larger than the body
        // but must not be smaller, or a buffer of that size would overflow.
        EXPECT_GE(FormatRtfBody(row.text.c_str(), nullptr), row.body.size()) << row.name;
    }
}

TEST_F(RtfTest, DecompositionTableHoldsExactlyTheListedForms) {
    // Written out apart from the table, so that a form missing there or added by mistake is
    // noticed. A new form needs an entry here, a new total below and a new index for the end mark.
    std::vector<char16_t> listed = {0xFB2A, 0xFB2B, 0xFB2C, 0xFB2D, 0xFB3E,
                                    0xFB40, 0xFB41, 0xFB43, 0xFB44};
    for (char16_t u = 0xFB30; u <= 0xFB36; ++u) listed.push_back(u);
    for (char16_t u = 0xFB38; u <= 0xFB3C; ++u) listed.push_back(u);
    for (char16_t u = 0xFB46; u <= 0xFB4B; ++u) listed.push_back(u);
    // Guards the list itself: 9 single forms + 7 + 5 + 6 from the ranges = 27.
    ASSERT_EQ(listed.size(), 27u);
    for (char16_t u = 0xFB00; u <= 0xFB4F; ++u) {
        const Decomposition* d = FindDecomposition(u);
        const bool wanted = std::find(listed.begin(), listed.end(), u) != listed.end();
        // Compares in both directions, and being an ASSERT it also lets the lookup of 0xFB49 below
        // go without a null check.
        ASSERT_EQ(d != nullptr, wanted) << std::hex << unsigned(u);
        if (!d) continue;
        // A letter, then a point (dagesh U+05BC, shin/sin dot, holam), and only shin takes three.
        EXPECT_GE(d->parts[0], 0x05D0);
        EXPECT_LE(d->parts[0], 0x05EA);
        EXPECT_GE(d->parts[1], 0x05B0);
        EXPECT_LE(d->parts[1], 0x05C2);
        EXPECT_EQ(d->parts[2] != 0, u == 0xFB2C || u == 0xFB2D) << std::hex << unsigned(u);
    }
    EXPECT_EQ(FindDecomposition(0xFB49)->parts[0], 0x05E9);
    EXPECT_EQ(FindDecomposition(0xFB2D)->parts[2], 0x05C2);
    EXPECT_EQ(FindDecomposition(0x05D0), nullptr);
    // The entry after the 27 forms has key 0 and marks the end of the table.
    EXPECT_EQ(HebrewDecompositions[27].key, 0);
}

TEST_F(RtfTest, CopyGivesTheHeaderTheBodyAndTheTrailerWithThePlainTextBeside) {
    fake::SetClipboardText(u"plain");
    PutRtf(u"a\r\n", false);
    const std::vector<std::uint8_t> bytes = fake::ClipboardBytes(ClipKind::Rtf);
    const std::string doc = std::string(kRtfHeader) + "a" + kEnd + kEnd + "}\r\n";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), doc);  // the document exactly, no 0 byte
    // One put of both forms; the old plain text is gone.
    EXPECT_EQ(fake::ClipboardKinds(), (std::vector<ClipKind>{ClipKind::Rtf, ClipKind::Text}));
    EXPECT_EQ(fake::ClipboardText(), u"a\r\n");
    EXPECT_EQ(fake::ClipboardCalls().back(), "put rtf+text");
    EXPECT_TRUE(WellFormed(Rtf()));
}

TEST_F(RtfTest, AppendJoinsOntoTheOldDocument) {
    const std::string sep = kRtfSeparator;
    const struct {
        const char* name;
        bool present;
        std::string old;
        std::string kept;  // what stays of the old document; empty: the Copy document
    } rows[] = {
        {"brace and white space dropped", true, "{\\rtf1 old}\r\n  \t\r\n", "{\\rtf1 old"},
        {"only one brace goes", true, "{\\rtf1 {old}}", "{\\rtf1 {old}"},
        {"no brace after trimming", true, "{\\rtf1 old\r\n\t ", "{\\rtf1 old"},
        {"nothing but white space", true, " \r\n", ""},
    };
    for (const auto& row : rows) {
        fake::ResetClipboard();
        fake::SetClipboardText(u"plain");
        if (row.present) SetRtf(row.old);
        PutRtf(u"b", true);
        EXPECT_EQ(Rtf(), row.kept + sep + "b" + kEnd + "}\r\n") << row.name;
        EXPECT_EQ(fake::ClipboardKinds(), (std::vector<ClipKind>{ClipKind::Rtf, ClipKind::Text}))
            << row.name;
        EXPECT_EQ(fake::ClipboardText(), u"plainb") << row.name;  // the old text kept in front
    }
}

// Another program's plain text, without RTF beside it, is what an Append keeps: it opens the new
// document under the header, written as a body (braces and backslashes escaped, a line break a
// paragraph end), then the separator and the article. A clipboard with neither gives the Copy.
TEST_F(RtfTest, AppendKeepsAnotherProgramsPlainTextAsTheFirstPart) {
    const std::string sep = kRtfSeparator;
    const struct {
        const char* name;
        bool rtf;  // an empty RTF beside the text
        bool text;
        std::u16string old;
        std::string first;  // the old text as a body; empty: the Copy document
    } rows[] = {
        {"text alone", false, true, u"plain", "plain" + std::string(kEnd)},
        {"escaped, in paragraphs", false, true, u"a{b}\\c \u05D0\r\nd",
         "a\\{b\\}\\\\c \\u1488" + std::string(kEnd) + "d" + kEnd},
        {"its own last break", false, true, u"x\r\n", "x" + std::string(kEnd) + kEnd},
        {"beside an empty RTF", true, true, u"plain", "plain" + std::string(kEnd)},
        {"empty text", false, true, u"", ""},
        {"neither", false, false, u"", ""},
    };
    for (const auto& row : rows) {
        fake::ResetClipboard();
        if (row.text) fake::SetClipboardText(row.old);
        if (row.rtf) SetRtf("");
        PutRtf(u"b", true);
        const std::string article = "b" + std::string(kEnd) + "}\r\n";
        EXPECT_EQ(Rtf(),
                  row.first.empty() ? kRtfHeader + article : kRtfHeader + row.first + sep + article)
            << row.name;
        EXPECT_TRUE(WellFormed(Rtf())) << row.name;
        // Beside it the plain text: the old text, then the article.
        EXPECT_EQ(fake::ClipboardKinds(), (std::vector<ClipKind>{ClipKind::Rtf, ClipKind::Text}))
            << row.name;
        EXPECT_EQ(fake::ClipboardText(), row.old + u"b") << row.name;
    }

    // No memory for the old text's copy: the command ends and the text stays on the clipboard.
    fake::ResetClipboard();
    const std::u16string old(3000, u'\u05D0');
    fake::SetClipboardText(old);
    fake::FailAllocationsOfAtLeast(6000);
    PutRtf(u"b", true);
    fake::ResetAllocations();
    EXPECT_TRUE(fake::ClipboardText() == old);
    EXPECT_FALSE(fake::ClipboardHas(ClipKind::Rtf));
}

TEST_F(RtfTest, RepeatedAppendsMakeOneDocument) {
    PutRtf(u"one\r\n", false);
    PutRtf(u"two\r\n", true);
    PutRtf(u"three\r\n", true);
    const std::string doc = Rtf();
    const std::string sep = kRtfSeparator;
    EXPECT_EQ(doc, std::string(kRtfHeader) + "one" + kEnd + kEnd + sep + "two" + kEnd + kEnd + sep +
                       "three" + kEnd + kEnd + "}\r\n");
    EXPECT_TRUE(WellFormed(doc));
    EXPECT_EQ(fake::ClipboardText(), u"one\r\ntwo\r\nthree\r\n");
}

TEST_F(RtfTest, WithoutMemoryForThePlainTextTheRtfGoesAlone) {
    PutRtf(u"one\r\n", false);
    // The old RTF's copy, the body, the document, the old text's copy, then the plain text of the
    // Append: only the last fails.
    fake::FailAllocations(4);
    PutRtf(u"two\r\n", true);
    fake::ResetAllocations();
    EXPECT_EQ(fake::ClipboardKinds(), std::vector<ClipKind>{ClipKind::Rtf});
    EXPECT_NE(Rtf().find("two"), std::string::npos);
}

TEST_F(RtfTest, Failures) {
    const struct {
        const char* name;
        bool append;
        void (*arrange)();
        bool keepsOld;  // else the clipboard is left empty
    } rows[] = {
        {"clipboard busy", false, [] { fake::MakeClipboardBusy(-1); }, true},
        {"clipboard busy for the join", true, [] { fake::MakeClipboardBusy(1); }, true},
        // The allocations of a Copy: the body, then the document.
        {"document cannot be allocated", false, [] { fake::FailAllocations(1); }, false},
        {"no memory for the body", false, [] { fake::FailAllocations(0); }, false},
    };
    for (const auto& row : rows) {
        fake::ResetClipboard();
        fake::ResetAllocations();
        SetRtf("{\\rtf1 old}");
        row.arrange();
        PutRtf(u"new", row.append);
        fake::ResetAllocations();
        EXPECT_EQ(Rtf(), row.keepsOld ? "{\\rtf1 old}" : "") << row.name;
    }
}

// Every article of the test volume through Copy at the Unicode base, then all six appended: each
// document is well formed and every Hebrew letter arrives as its code point.
TEST_F(RtfTest, ArticlesOfTheTestVolume) {
    fake::SetRecords(kVolumeRecords);
    for (int number = 1; number <= 6; ++number) {
        TextView* view = CreateTextView(dc_, nullptr, g_app.font, 0);
        view->text = LoadRecord(number, nullptr);
        ASSERT_NE(view->text, nullptr);
        CopyArticle(view, false);
        const std::string doc = Rtf();
        EXPECT_TRUE(WellFormed(doc)) << "article " << number;
        EXPECT_EQ(doc.rfind(kRtfHeader, 0), 0u) << "article " << number;
        EXPECT_NE(doc.find("\\u14"), std::string::npos) << "article " << number;
        // Anything beyond ASCII must have been escaped, so only printable characters and line ends
        // may remain.
        for (unsigned char c : doc) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F));
        DestroyTextView(view, true);
    }
    // Without this the first append would join onto article 6 from the loop above and yield a
    // sixth separator.
    fake::ResetClipboard();
    for (int number = 1; number <= 6; ++number) {
        TextView* view = CreateTextView(dc_, nullptr, g_app.font, 0);
        view->text = LoadRecord(number, nullptr);
        CopyArticle(view, true);
        DestroyTextView(view, true);
    }
    const std::string all = Rtf();
    EXPECT_TRUE(WellFormed(all));
    std::size_t separators = 0;
    for (std::size_t at = 0; (at = all.find(kRtfSeparator, at)) != std::string::npos; ++at)
        ++separators;
    // The first append finds no RTF and starts the document; the other five each add one
    // separator.
    EXPECT_EQ(separators, 5u);
    // Article 3's note holds braces: they arrive as text, escaped.
    TextView* view = CreateTextView(dc_, nullptr, g_app.font, 0);
    view->text = LoadRecord(3, nullptr);
    CopyArticle(view, false);
    DestroyTextView(view, true);
    EXPECT_NE(Rtf().find("\\}"), std::string::npos);
    EXPECT_NE(Rtf().find("\\{"), std::string::npos);
}

}  // namespace
}  // namespace tavrel
