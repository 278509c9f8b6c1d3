// Copy and Append as Unicode text: the extraction of every item kind, the sizing, and the
// clipboard on the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/records.h"
#include "export/clipboard.h"
#include "export/rtf_writer.h"
#include "platform/fake/fake.h"
#include "platform/message_box.h"
#include "platform/records.h"
#include "settings/app_state.h"
#include "unit/view_fixture.h"
#include "view/text_view.h"

namespace tavrel {
// Declared outside the unnamed namespace below on purpose: inside it the name would have internal
// linkage and would not refer to the table defined in the volume's own source.
extern const RecordTable kVolumeRecords;  // the compiled test volume (tests/volume)

namespace {

using testing::ArticleBytes;
using testing::Item;

// The value is 0xD11402E5. Tests compare g_app.Flags with it after a copy, so a copy that clears,
// sets or normalises a bit shows up as a failure.
constexpr std::uint32_t kOddFlags = 0xD1140040 | 0x2A5;  // bits nothing reads must survive too

std::u16string Spaces(std::size_t n) {
    return std::u16string(n, u' ');
}
// The code under test works through globals (g_app, the conversion buffer, the fake platform), so
// the fixture resets them around each test. A test that changes the font base or the flags need
// not restore them.
class ClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        // The third value is FontAsciiBase, the code that a stored 'a' maps to. At 224 'a' becomes
        // U+00E0, 'b' U+00E1 and '~', which stands right after 'z' in this mapping, U+00FA.
        g_app.font = {u"David", 12, 224};
        g_app.Flags = kOddFlags;
        fake::ResetAllocations();
        fake::ResetClipboard();
        fake::ResetMessageBoxes();
        fake::ResetMessageLoop();
        fake::ResetRegistry();
        fake::ResetSurfaceFake();
        // Comes after ResetSurfaceFake, so the reset does not run over the surface that the test's
        // views are created on.
        dc_ = fake::CreateSurface();
    }
    void TearDown() override {
        // The view goes before the surface it was created on. view_ is still null in tests that
        // only extract text, so this call has to accept null.
        DestroyTextView(view_, true);
        fake::DestroySurface(dc_);
        FreeConvBuffer();
        fake::ResetAllocations();
        fake::ResetClipboard();
        fake::ResetMessageBoxes();
        fake::ResetMessageLoop();
        fake::ResetRegistry();
    }

    // A view holding a copy of `bytes` as its text, as the main window's view holds its article.
    TextView* View(const std::vector<std::uint8_t>& bytes) {
        // Destroys the view of the previous call, so a pointer returned earlier is dead once View
        // is called again. Table-driven tests rely on this to use one view per row.
        DestroyTextView(view_, true);
        view_ = CreateTextView(dc_, nullptr, g_app.font, 0);
        // The view gets its own block from RtAlloc because it outlives `bytes`, which some callers
        // pass as a temporary.
        view_->text = static_cast<std::uint8_t*>(RtAlloc(bytes.size()));
        std::memcpy(view_->text, bytes.data(), bytes.size());
        return view_;
    }
    // The extraction at exactly the capacity the sizing gives; "<failed>" when it reports failure.
    static std::u16string Extract(const std::vector<std::uint8_t>& bytes) {
        ArticleTextSums sums;
        MeasureArticleText(bytes.data(), &sums);
        // One unit beyond the computed capacity leaves room for the ending zero. The '#' filling
        // means the buffer holds no zero of its own, so the terminator the result is read up to
        // must come from the extraction.
        std::vector<char16_t> buffer(ArticleTextCapacity(sums) + 1, u'#');
        // The size is passed in bytes, hence the doubling. The reverse option is taken from
        // g_app.Flags here, so a test selects it by setting the flags before the call.
        if (ExtractArticleText(bytes.data(), buffer.data(), buffer.size() * 2,
                               (g_app.Flags & kFlagReverse) != 0) != 0)
            return u"<failed>";
        return std::u16string(buffer.data());
    }
    static std::string Rtf() { return fake::ClipboardRtf(); }

    TextView* view_ = nullptr;
    SurfaceHandle dc_ = nullptr;
};

TEST_F(ClipboardTest, SpecialItemsBecomeDashesAndTheirBytesAreNeverCopied) {
    // Up to 160 the parameter is the dash count itself. Above that it counts in steps of two from
    // 160: 161 gives 2, 210 gives (210 - 160) * 2 = 100, and 255 gives 190.
    const struct {
        std::uint8_t param;
        std::size_t dashes;
    } counts[] = {{0, 0}, {1, 1}, {160, 160}, {161, 2}, {210, 100}, {255, 190}};
    for (const auto& c : counts) EXPECT_EQ(DashCount(c.param), c.dashes) << int(c.param);

    // The texts must leave no trace in the output, not even the bytes in front of a link's
    // caption. With parameter 0 an item yields no dashes but still takes its line.
    const struct {
        const char* name;
        Item item;
        std::size_t dashes;
    } rows[] = {
        {"rule of 160 pixels", {0xC7, 160, ""}, 160},
        {"rule of 100 percent", {0xC7, 0xD2, ""}, 100},
        {"back link", {0xC7, 0xA0, "\xFF\xFF<<<"}, 160},
        {"article link", {0xD7, 0xA0, "\x05 abc"}, 160},
        {"ignored item with text", {0xC7, 0, "ignored"}, 0},
        {"special item with the Hebrew and gap bits", {0xF7, 0xA1, "ab"}, 2},
    };
    for (const auto& row : rows) {
        std::u16string expected = std::u16string(row.dashes, u'-') + u"\r\n";
        // Bit 0x80 of the attribute is the gap: one more line break after the item's own.
        if (row.item.attr & 0x80) expected += u"\r\n";
        EXPECT_EQ(Extract(ArticleBytes({row.item})), expected) << row.name;
    }
}

TEST_F(ClipboardTest, TextItemsKeepTheirIndentOnTheirOwnSideAndReverseOnlyHebrew) {
    // The Hebrew rows have attribute bit 0x20 set and the Latin ones do not. The indent becomes
    // spaces after Hebrew text and before Latin text. Parameter 0xCC gives the same 12 spaces as
    // 12, so its two top bits are not part of the indent.
    const struct {
        const char* name;
        std::int32_t base;
        bool reverse;
        Item item;
        std::u16string expected;
    } rows[] = {
        {"Hebrew, indent 12 behind",
         224,
         false,
         {0xB2, 12, "ab"},
         u"\u00E0\u00E1" + Spaces(12) + u"\r\n\r\n"},
        {"Hebrew, marker bits ignored",
         224,
         false,
         {0xB2, 0xCC, "a"},
         u"\u00E0" + Spaces(12) + u"\r\n\r\n"},
        {"Latin, indent 12 in front",
         224,
         false,
         {0x81, 12, "az{~("},
         Spaces(12) + u"az{~(\r\n\r\n"},
        {"Latin, never reversed", 224, true, {0x41, 0, "az{~("}, u"az{~(\r\n"},
        {"Hebrew in stored order",
         224,
         false,
         {0x31, 0, "(ab{~ Z1"},
         u"(\u00E0\u00E1\u00FA{ Z1\r\n"},
        {"Hebrew reversed, brackets swapped",
         224,
         true,
         {0x31, 0, "(ab{~ Z1"},
         u"1Z }\u00FA\u00E1\u00E0)\r\n"},
        {"Hebrew reversed, indent still behind",
         224,
         true,
         {0x32, 3, "[ab"},
         u"\u00E1\u00E0]" + Spaces(3) + u"\r\n"},
        {"base 97 leaves Hebrew bytes as they are", 97, true, {0x31, 0, "(ab~"}, u"(ab~\r\n"},
        {"empty item", 224, false, {0xB1, 0, ""}, u"\r\n\r\n"},
    };
    // In "(ab{~ Z1" at base 224 the letters and '~' are mapped while '{' stays. Reversing then
    // turns the whole line round and swaps each bracket for its partner, giving "1Z }", U+00FA,
    // U+00E1, U+00E0 and ")". At base 97 'a' maps to itself, and the line is not reversed even
    // with the flag on.
    for (const auto& row : rows) {
        g_app.font.FontAsciiBase = row.base;
        g_app.Flags = row.reverse ? kFlagReverse : 0;
        EXPECT_EQ(Extract(ArticleBytes({row.item})), row.expected) << row.name;
    }
}

TEST_F(ClipboardTest, SizingCoversTheArticleAndATooSmallBufferIsReportedNotOverrun) {
    // Three of the four items have the gap bit, so the measured line count is 4 + 3 = 7. The
    // indents add up to 12 + 24 = 36, and the rule's 0xD2 gives the 100 dashes.
    std::vector<std::uint8_t> bytes =
        ArticleBytes({{0xDC, 0, "abc"}, {0xC7, 0xD2, ""}, {0x81, 12, "Latin"}, {0x31, 24, "xy"}});
    ArticleTextSums s;
    EXPECT_EQ(MeasureArticleText(bytes.data(), &s), 4u + 3u);
    EXPECT_EQ(s.bytes, bytes.size() - 3);
    EXPECT_EQ(s.items, 4u);
    EXPECT_EQ(s.gaps, 3u);
    EXPECT_EQ(s.dashes, 100u);
    EXPECT_EQ(s.indents, 36u);
    // An upper bound, not the exact length: indents, two units for each of the 7 breaks, dashes,
    // and one and a half times the byte count for the text.
    EXPECT_EQ(ArticleTextCapacity(s), 36 + 2 * 7 + 100 + s.bytes + s.bytes / 2);

    // The text needs 3+4 + 100+4 + 17+4 + 26+2 + 1 = 161 units; one unit short must fail.
    const std::u16string full = Extract(bytes);
    ASSERT_EQ(full.size() + 1, 161u);
    // An arbitrary non-null value, there to be recognised as the owner of the message box below.
    g_app.mainWindow = reinterpret_cast<WindowHandle>(0x1234);
    // The 8 units behind the 160 on offer are a guard zone: the failing call must leave their '#'
    // filling alone.
    std::vector<char16_t> buffer(160 + 8, u'#');
    // 160 * 2 + 1 = 321 bytes hold 160 whole units, one fewer than the text and its zero need.
    // Rounding up would let the call succeed.
    EXPECT_EQ(ExtractArticleText(bytes.data(), buffer.data(), 160 * 2 + 1, false),
              1);  // odd size rounds down
    for (std::size_t i = 160; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], u'#') << "written past the end at " << i;
    // The failed call reports itself in one message box whose text is the condition that was met.
    // This is checked before the successful call, so the box can only come from the first one.
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    EXPECT_EQ(fake::ShownMessages()[0].text, "(obuf > (start + size))");
    EXPECT_TRUE(fake::ShownMessages()[0].defaultCaption);
    EXPECT_EQ(fake::ShownMessages()[0].owner, g_app.mainWindow);
    EXPECT_EQ(fake::ShownMessages()[0].style, kMbOk);
    EXPECT_EQ(ExtractArticleText(bytes.data(), buffer.data(), 161 * 2, false), 0);
    EXPECT_EQ(std::u16string(buffer.data()), full);
}

TEST_F(ClipboardTest, CopyAndAppendOfUnicodeText) {
    const std::vector<std::uint8_t> bytes = ArticleBytes({{0xB1, 0, "ab"}, {0x41, 2, "Hi"}});
    const std::u16string copy = u"\u00E0\u00E1\r\n\r\n  Hi\r\n";
    // `oldText` tells a clipboard without text from one holding an empty string, which `old` alone
    // could not express. Both must give the same result as a plain copy.
    const struct {
        const char* name;
        bool append;
        bool oldText;
        std::u16string old;
        std::u16string expected;
    } rows[] = {
        {"copy replaces text", false, true, u"old\r\n", copy},
        {"append onto nothing is a copy", true, false, u"", copy},
        {"append keeps non-ASCII and adds no separator", true, true, u"\u05E9\u05DC\u00E9\r\n",
         u"\u05E9\u05DC\u00E9\r\n" + copy},
        {"append without a final break joins directly", true, true, u"end", u"end" + copy},
        {"append onto empty text", true, true, u"", copy},
    };
    for (const auto& row : rows) {
        fake::ResetClipboard();
        // An RTF form is put there first to show that a text copy replaces the whole clipboard:
        // afterwards Text must be the sole kind, also when appending.
        fake::SetClipboardBytes(ClipKind::Rtf, {'{', '}', 0});
        if (row.oldText) fake::SetClipboardText(row.old);
        EXPECT_EQ(CopyArticle(View(bytes), row.append), 0) << row.name;
        EXPECT_EQ(fake::ClipboardText(), row.expected) << row.name;
        EXPECT_EQ(fake::ClipboardKinds(), std::vector<ClipKind>{ClipKind::Text}) << row.name;
        EXPECT_EQ(g_app.Flags, kOddFlags) << row.name;
    }
}

TEST_F(ClipboardTest, UnicodeBaseGoesOutAsRtfWithThePlainTextBesideInReadingOrder) {
    g_app.font.FontAsciiBase = 1488;
    const std::vector<std::uint8_t> bytes = ArticleBytes({{0xB1, 0, "(ab"}});
    // The flag works the other way round from the 8-bit bases: with kFlagReverse off the stored
    // "(ab" is turned to "ba)", bracket swapped, and with it on the stored order is kept.
    const struct {
        std::uint32_t flags;
        const char* body;
        std::u16string plain;  // the same text, as the RTF has it
    } rows[] = {
        // option off: turned to reading order
        {kOddFlags & ~kFlagReverse, "\\u1489\\u1488)", u"\u05D1\u05D0)\r\n\r\n"},
        {kOddFlags | kFlagReverse, "(\\u1488\\u1489", u"(\u05D0\u05D1\r\n\r\n"},
        {0xFFFFFFFF, "(\\u1488\\u1489", u"(\u05D0\u05D1\r\n\r\n"},
    };
    for (const auto& row : rows) {
        fake::ResetClipboard();
        fake::SetClipboardText(u"old");
        g_app.Flags = row.flags;
        CopyArticle(View(bytes), false);
        EXPECT_EQ(g_app.Flags, row.flags);
        // The item's own break and its gap collapse into one paragraph end in the RTF, and the
        // second one closes the body. The plain text keeps both breaks.
        EXPECT_EQ(Rtf(), std::string(kRtfHeader) + row.body + "\\par\\par\r\n\\par\\par\r\n}\r\n");
        EXPECT_EQ(fake::ClipboardKinds(), (std::vector<ClipKind>{ClipKind::Rtf, ClipKind::Text}));
        EXPECT_EQ(fake::ClipboardText(), row.plain);  // "old" replaced
    }
}

// Numbers and Latin words inside a Hebrew line are drawn left to right: turned to reading order
// for the RTF, they must read as the source wrote them, and angle brackets face as they should.
TEST_F(ClipboardTest, RtfReadingOrderKeepsNumbersAndLatinWordsLeftToRight) {
    g_app.font.FontAsciiBase = 1488;
    // Where the body shows two spaces after an escape, the first ends the escape and the second is
    // text. In "3 12 a" the numbers change places but keep their digits in order, while "ABC DEF"
    // moves as one run. "<b>" still reads "<b>" because its brackets are swapped as the line is
    // turned.
    const struct {
        const char* name;
        const char* stored;  // visual order, as the volume compiler stores it
        bool reverse;
        const char* body;
    } rows[] = {
        {"number", "12 a", false, "\\u1488  12"},
        {"decimal number", "3.14 a", false, "\\u1488  3.14"},
        {"percentage", "50% a", false, "\\u1488  50%"},
        {"two Latin words", "ABC DEF a", false, "\\u1488  ABC DEF"},
        {"two numbers stay apart", "3 12 a", false, "\\u1488  12 3"},
        {"number after a maqaf", "1998-b", false, "\\u1489-1998"},
        {"angle brackets", "<b> a", false, "\\u1488  <\\u1489>"},
        {"round brackets", "(b) a", false, "\\u1488  (\\u1489)"},
        {"Reverse on keeps the stored order", "12 a", true, "12 \\u1488"},
    };
    for (const auto& row : rows) {
        fake::ResetClipboard();
        g_app.Flags = row.reverse ? kFlagReverse : 0;
        CopyArticle(View(ArticleBytes({{0x31, 0, row.stored}})), false);
        EXPECT_EQ(Rtf(), std::string(kRtfHeader) + row.body + "\\par\\par\r\n\\par\\par\r\n}\r\n")
            << row.name;
    }
}

TEST_F(ClipboardTest, FailuresLeaveTheClipboardAsItWas) {
    const std::vector<std::uint8_t> bytes = ArticleBytes({{0xB1, 0, "ab"}});
    // A busy count of 1 fails one opening and lets later ones through. An append whose read fails
    // must therefore stop there, or its write would succeed and lose the old text.
    const struct {
        const char* name;
        bool append;
        void (*arrange)();
        bool outOfMemory;
    } rows[] = {
        {"clipboard busy (copy)", false, [] { fake::MakeClipboardBusy(-1); }, false},
        {"clipboard busy (append)", true, [] { fake::MakeClipboardBusy(-1); }, false},
        {"clipboard busy for the append's read", true, [] { fake::MakeClipboardBusy(1); }, false},
        {"text for the clipboard not allocated", false, nullptr, false},  // the last allocation
        {"no memory for the text buffer", false, [] { fake::FailAllocations(0); }, true},
        {"no memory for the old text's copy", true, [] { fake::FailAllocationsOfAtLeast(4000); },
         true},
    };
    // 2000 units are 4000 bytes, the threshold of the last row, so that row fails the copy of this
    // old text and not the article's much smaller buffers.
    const std::u16string old(2000, u'\u05D0');
    for (const auto& row : rows) {
        fake::ResetClipboard();
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
        fake::SetClipboardText(old);
        // Built before the failure is arranged, because the view's own allocations would otherwise
        // be the ones to fail.
        TextView* view = View(bytes);
        // A conversion buffer left by an earlier row could be reused without allocating, and "the
        // first allocation" would then be a different one.
        FreeConvBuffer();
        if (row.arrange) {
            row.arrange();
        } else {
            // A trial Copy counts the allocations; the real one fails the last of them.
            fake::ResetAllocations();
            CopyArticle(view, row.append);
            const int allocations = fake::AllocationCount();
            // The real run must start as the trial did, without a conversion buffer. Otherwise it
            // makes fewer allocations and the last index is never reached.
            FreeConvBuffer();
            fake::SetClipboardText(old);
            fake::ResetAllocations();
            // The index counts from zero, so with n allocations in the trial the last is n - 1.
            fake::FailAllocations(allocations - 1);
        }
        CopyArticle(view, row.append);
        // Lifts the arranged failure before the checks, which should look at the result under
        // normal conditions.
        fake::ResetAllocations();
        EXPECT_TRUE(fake::ClipboardText() == old) << row.name;
        // Running out of memory for the working buffers shows one message and posts a quit. A busy
        // clipboard, or failing to allocate the clipboard's own block, is silent and the program
        // goes on.
        EXPECT_EQ(fake::ShownMessages().size(), row.outOfMemory ? 1u : 0u) << row.name;
        if (row.outOfMemory && !fake::ShownMessages().empty()) {
            EXPECT_EQ(fake::ShownMessages()[0].text, "There is not enough memory, aborting");
        }
        EXPECT_EQ(fake::QuitPosted(), row.outOfMemory) << row.name;
        // The loop's start does not reset the message loop, so a quit posted in this row would be
        // seen by the next one.
        fake::ResetMessageLoop();
    }
}

TEST_F(ClipboardTest, AViewWithoutTextLeavesTheClipboardUntouched) {
    fake::SetClipboardText(u"kept");
    EXPECT_EQ(CopyArticle(nullptr, false), -1);
    // A new view has no text until some is assigned, which is the second way to have nothing to
    // copy. Storing it in view_ leaves its release to TearDown.
    view_ = CreateTextView(dc_, nullptr, g_app.font, 0);
    EXPECT_EQ(CopyArticle(view_, true), -1);
    // Checks the call log as well as the content: the refusal comes before the clipboard is even
    // opened.
    EXPECT_TRUE(fake::ClipboardCalls().empty());
    EXPECT_EQ(fake::ClipboardText(), u"kept");
}

TEST_F(ClipboardTest, ReadClipboardCopyStopsAtTheFirstZeroAndAtTheBlockEnd) {
    // 99 is a value the call has to overwrite: with no data the length must come back as 0.
    std::size_t length = 99;
    ClipRead status = ClipRead::kCopied;
    EXPECT_EQ(ReadClipboardCopy(ClipKind::Text, &length, &status), nullptr);  // nothing there
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(status, ClipRead::kNoData);
    fake::MakeClipboardBusy(1);
    EXPECT_EQ(ReadClipboardCopy(ClipKind::Rtf, &length, &status), nullptr);
    // The status separates a clipboard that could not be opened from one without the wanted kind.
    // Both return null.
    EXPECT_EQ(status, ClipRead::kNotOpened);

    // As little-endian UTF-16 this is 'a', zero, 'b', zero. The copy stops at the first zero unit,
    // and its length of 2 is in bytes without the terminator.
    fake::SetClipboardBytes(ClipKind::Text, {'a', 0, 0, 0, 'b', 0, 0, 0});
    fake::SetClipboardBytes(ClipKind::Rtf, {'x', 'y', 'z'});  // no terminator
    void* text = ReadClipboardCopy(ClipKind::Text, &length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, 2u);
    // The caller owns the returned copy and must release it with RtFree.
    RtFree(text);
    void* bytes = ReadClipboardCopy(ClipKind::Rtf, &length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(bytes), length), "xyz");
    RtFree(bytes);
    const std::vector<std::string> calls = {"read text", "read rtf busy", "read text", "read rtf"};
    EXPECT_EQ(fake::ClipboardCalls(), calls);
}

// Every article of the test volume, both 8-bit bases: the text has one line per item plus one per
// gap, and the items of every kind come out as the reader would expect to paste them.
TEST_F(ClipboardTest, ArticlesOfTheTestVolume) {
    fake::SetRecords(kVolumeRecords);
    // Both bases take the plain text path, so the same break count must hold with Hebrew letters
    // mapped (224) and left as stored (97).
    for (int base : {224, 97}) {
        for (int number = 1; number <= 6; ++number) {
            g_app.font.FontAsciiBase = base;
            std::uint8_t* text = LoadRecord(number, nullptr);
            ASSERT_NE(text, nullptr);
            DestroyTextView(view_, true);
            view_ = CreateTextView(dc_, nullptr, g_app.font, 0);
            // The loaded record is handed to the view as its text, so the old view has to be
            // destroyed before view_ is overwritten.
            view_->text = text;
            ArticleTextSums sums;
            const std::size_t lines = MeasureArticleText(text, &sums);
            fake::ResetClipboard();
            CopyArticle(view_, false);
            const std::u16string out = fake::ClipboardText();
            std::size_t breaks = 0;
            // Steps over both units of a found break, so the count can be compared with the
            // measured lines, which are items plus gaps.
            for (std::size_t at = 0; (at = out.find(u"\r\n", at)) != std::u16string::npos; at += 2)
                ++breaks;
            EXPECT_EQ(breaks, lines) << "article " << number;
            EXPECT_EQ(out.substr(out.size() - 2), u"\r\n") << "article " << number;
            EXPECT_EQ(g_app.Flags, kOddFlags);
        }
    }

    // Article 2: Latin lines, rules, back links and an ignored special item.
    g_app.font.FontAsciiBase = 224;
    DestroyTextView(view_, true);
    view_ = CreateTextView(dc_, nullptr, g_app.font, 0);
    view_->text = LoadRecord(2, nullptr);
    fake::ResetClipboard();
    CopyArticle(view_, false);
    const std::u16string out = fake::ClipboardText();
    // A back link comes out as a 160-dash rule, its line end and its gap; the caption is dropped.
    const std::u16string backLink = std::u16string(160, u'-') + u"\r\n\r\n";
    // These fragments are searched for anywhere in the text. Each spans several items, so it also
    // fixes their order and the number of breaks between them.
    const std::u16string expected[] = {
        u"\r\n\r\n" + backLink +
            u"Latin line, centred, without a gap\r\nLatin Line In Bold\r\n"
            u"Latin line, centred, with a gap (and ~tilde)\r\n\r\n"
            u"Latin line on the left, with a gap\r\n\r\n" +
            std::u16string(74, u'-') + u"\r\n\r\n",
        u"\r\n" + std::u16string(24, u'-') + u"\r\n\r\n",
        u"\r\n\r\n\r\n" + backLink +
            backLink,  // the ignored item, the 160-pixel rule, the back link
    };
    // Narrowing to char for the failure message loses nothing, as the fragments are plain ASCII.
    for (const std::u16string& part : expected)
        EXPECT_NE(out.find(part), std::u16string::npos) << std::string(part.begin(), part.end());
    // The article must end in a back link with nothing after its gap.
    EXPECT_EQ(out.substr(out.size() - backLink.size()), backLink);
}

}  // namespace
}  // namespace tavrel
