// Printing on the fake printer: page setup with the stored margins and set-up block, the text area
// from the printer's resolution, pages continued with startLine / nextLine, header mark, footer
// and page numbers, and the ways a job ends early.
//
// Fake metrics at the default 600 DPI printer (4800 x 6300 printable pixels): a 12-point line is
// 100 px high, the 8-point header and footer fonts 67 px. With one-inch margins the text area is
// x 600 .. 4200; the header band is y 600 .. 667, the text starts at 672 and has 4956 px (49 rows),
// the footer band is y 5633 .. 5700.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/article_format.h"
#include "export/print.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "settings/app_state.h"
#include "settings/settings_store.h"
#include "view/colours.h"
#include "view/layout.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

using fake::DrawCall;
using fake::PageSetupAnswer;
using fake::PrintJob;

// Runs PrintArticle on a small article and checks what the fake dialog, registry, message boxes
// and printer recorded. A test lays out the view with Article, queues dialog answers or failures,
// prints, and reads the last job through Job, Body and Bands. The checks follow the order of a
// print: dialog, set-up block stored, printer made, document and first page begun, margins stored,
// pages rendered, document ended. Where a run stops in that order decides what has been stored and
// what is shown. The handle is a mere token that is compared as an owner.
const WindowHandle kMainWindow = reinterpret_cast<WindowHandle>(0x5000);

// An article of `count` one-line paragraphs "L0", "L1", ... (no gap rows).
std::uint8_t* Lines(int count) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        bytes.push_back(0x01);
        bytes.push_back(0);
        std::string text = "L" + std::to_string(i);
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    bytes.insert(bytes.end(), {0, 0, 0});
    auto* text = static_cast<std::uint8_t*>(RtAlloc(bytes.size()));
    std::memcpy(text, bytes.data(), bytes.size());
    return text;
}

// Widens char by char without decoding, so it is right for ASCII text such as "L12" and not for
// UTF-8 beyond that.
std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

class PrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::ResetRegistry();
        fake::ResetMessageBoxes();
        fake::ResetAllocations();
        fake::ResetSurfaceFake();
        fake::ResetPrinting();
        ClearAppState();
        // The last dialog's block is kept in the process and not in the registry, so resetting the
        // registry would leave it to be offered in the next test.
        ForgetLastSetupBlock();
        g_app.mainWindow = kMainWindow;
        g_app.font = {u"David CLM", 12, 1488};
        // Counted before the view exists, so the comparison in TearDown covers the view's fonts as
        // well as those made for printing.
        liveFonts_ = fake::LiveFontCount();
        dc_ = fake::CreateSurface();
        Rect area{10, 10, 390, 290};
        view_ = CreateTextView(dc_, &area, g_app.font, 100);
        // A row other than 0, so that a print which scrolled the main view would be noticed.
        view_->topRow = 3;
    }
    void TearDown() override {
        // The view goes before the surface it draws on, and before the fonts are counted. The
        // printer surfaces are counted before ResetPrinting, so that the reset cannot hide one
        // that was left behind.
        DestroyTextView(view_, true);
        fake::DestroySurface(dc_);
        EXPECT_EQ(fake::LivePrinterSurfaces(), 0) << "printer surface left behind";
        fake::ResetPrinting();
        ForgetLastSetupBlock();
        FreeConvBuffer();
        EXPECT_EQ(fake::LiveFontCount(), liveFonts_) << "print fonts left behind";
    }

    // Lays the main view out over an article of `count` lines.
    void Article(int count) { ASSERT_EQ(LayoutText(view_, Lines(count), true), 0); }

    // Puts the four bytes together, lowest first: 750 is stored as EE 02 00 00, and 238 + 2 * 256
    // is 750. The top byte is widened to unsigned before the shift, since as an int it could run
    // into the sign bit. A value that is missing or of another type or size gives 0xBAD0BAD0,
    // which no test expects.
    static std::uint32_t Dword(const char16_t* name) {
        fake::RegistryValue v;
        if (!fake::GetRegistryValue(kMainKey, name, &v) || v.type != kRegDword ||
            v.bytes.size() != 4)
            return 0xBAD0BAD0;
        return v.bytes[0] | v.bytes[1] << 8 | v.bytes[2] << 16 | std::uint32_t(v.bytes[3]) << 24;
    }
    // Gives an empty vector for a missing value, so a stored block of no bytes would look the
    // same.
    static std::vector<std::uint8_t> DevMode() {
        fake::RegistryValue v;
        if (!fake::GetRegistryValue(kMainKey, u"DevMode", &v) || v.type != kRegBinary) return {};
        return v.bytes;
    }
    // Lists the names in the order they were written, with the main key and its backslash cut off.
    // The cut goes by length alone, so it relies on the writes being under that key.
    static std::vector<std::u16string> Written() {
        std::vector<std::u16string> names;
        const std::u16string prefix = std::u16string(kMainKey) + u"\\";
        for (const std::u16string& w : fake::RegistryWrites())
            names.push_back(w.substr(prefix.size()));
        return names;
    }
    // Gives the newest job, or an empty one when nothing was printed, so that a check fails on its
    // values and does not read past an empty list. Call it again after each PrintArticle, as a
    // reference taken earlier does not move on to the new job.
    static const PrintJob& Job() {
        static const PrintJob none;
        return fake::PrintJobs().empty() ? none : fake::PrintJobs().back();
    }
    // The text calls of a page, split: body lines, and the header and footer (8-point fonts).
    // (`band`: the 8-point line height at the printer's resolution.)
    static std::vector<DrawCall> Body(const fake::PrintedPage& page, std::int32_t band = 67) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : page.calls)
            if (c.kind == fake::DrawKind::Text && c.fontHeight != band) out.push_back(c);
        return out;
    }
    // Keeps the order of drawing: footer text, page number, header mark. The tests index the
    // result in that order.
    static std::vector<DrawCall> Bands(const fake::PrintedPage& page, std::int32_t band = 67) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : page.calls)
            if (c.kind == fake::DrawKind::Text && c.fontHeight == band) out.push_back(c);
        return out;
    }

    SurfaceHandle dc_ = nullptr;
    TextView* view_ = nullptr;

  private:
    int liveFonts_ = 0;
};

TEST_F(PrintTest, MarginsAndSetupBlockAreStoredAndOfferedNextTime) {
    Article(3);
    PageSetupAnswer chosen;
    chosen.keepMargins = false;
    // Left, top, right, bottom in thousandths of an inch. The four values differ, so two that were
    // swapped on the way to the registry would show.
    chosen.margins = {500, 750, 1250, 1500};
    chosen.block = {1, 2, 3};
    fake::QueuePageSetupAnswers({chosen});
    PrintArticle(view_);

    ASSERT_EQ(fake::PageSetupCalls().size(), 1u);
    const fake::PageSetupCall& first = fake::PageSetupCalls()[0];
    EXPECT_EQ(first.owner, kMainWindow);
    EXPECT_EQ(first.margins.left, 1000);
    EXPECT_EQ(first.margins.top, 1000);
    EXPECT_EQ(first.margins.right, 1000);
    EXPECT_EQ(first.margins.bottom, 1000);
    EXPECT_FALSE(first.hadBlock) << "nothing stored, nothing kept: the default printer";

    // The block is written before the printer is made and the margins after the job has started,
    // hence DevMode first.
    EXPECT_EQ(Written(), (std::vector<std::u16string>{u"DevMode", u"PrintTop", u"PrintBottom",
                                                      u"PrintLeft", u"PrintRight"}));
    EXPECT_EQ(DevMode(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Dword(u"PrintTop"), 750u);
    EXPECT_EQ(Dword(u"PrintBottom"), 1500u);
    EXPECT_EQ(Dword(u"PrintLeft"), 500u);
    EXPECT_EQ(Dword(u"PrintRight"), 1250u);
    EXPECT_EQ(Job().setup, (std::vector<std::uint8_t>{1, 2, 3}))
        << "the printer comes from the block";
    EXPECT_EQ(Job().documentName, u"Tavrel - 33 (Hebrew)");
    EXPECT_EQ(Job().EndedPages(), 1);

    // No answer is queued this time; what counts is what the dialog is offered, which has to be
    // what the first run stored.
    PrintArticle(view_);
    ASSERT_EQ(fake::PageSetupCalls().size(), 2u);
    const fake::PageSetupCall& second = fake::PageSetupCalls()[1];
    EXPECT_EQ(second.margins.left, 500);
    EXPECT_EQ(second.margins.top, 750);
    EXPECT_EQ(second.margins.right, 1250);
    EXPECT_EQ(second.margins.bottom, 1500);
    EXPECT_EQ(second.block, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(PrintTest, AStoredBlockWinsOverTheLastOneOfTheRun) {
    Article(3);
    PageSetupAnswer giveA, giveC;
    giveA.block = {'A'};
    giveC.block = {'C'};
    fake::QueuePageSetupAnswers({giveA, giveC});
    PrintArticle(view_);
    // The first run left A both in the registry and in the process. With B now in the registry,
    // the second dialog shows which of the two is preferred.
    fake::SetRegistryBinary(kMainKey, u"DevMode", {'B'});  // edited by hand meanwhile
    PrintArticle(view_);
    fake::ResetRegistry();  // the stored block is gone: the one the last dialog gave is offered
    PrintArticle(view_);

    ASSERT_EQ(fake::PageSetupCalls().size(), 3u);
    EXPECT_EQ(fake::PageSetupCalls()[1].block, std::vector<std::uint8_t>{'B'});
    EXPECT_TRUE(fake::PageSetupCalls()[2].hadBlock);
    EXPECT_EQ(fake::PageSetupCalls()[2].block, std::vector<std::uint8_t>{'C'});
    // The third dialog had no queued answer and handed back the block it was offered, so C is
    // stored again in the emptied registry.
    EXPECT_EQ(DevMode(), std::vector<std::uint8_t>{'C'});
}

TEST_F(PrintTest, TextAreaFollowsResolutionAndMargins) {
    struct Row {
        const char* name;
        std::int32_t dpi, width, height;
        PrintMargins margins;  // left, top, right, bottom
        std::int32_t left, headerTop, right, footerBottom;
        // 5 px at 96 DPI, scaled and rounded: 5 * 600 / 96 = 31.25 gives 31, and 5 * 300 / 96 =
        // 15.6 gives 16. The margins drop their fractions instead: 333 * 300 / 1000 = 99.9 gives
        // 99, and 1999 gives 599, so the footer ends at 3150 - 599 = 2551.
        std::int32_t gap;  // the 5 screen pixels below the header, at the printer's resolution
    } rows[] = {
        {"600 DPI, one inch", 600, 4800, 6300, {1000, 1000, 1000, 1000}, 600, 600, 4200, 5700, 31},
        {"300 DPI, fractions dropped",
         300,
         2400,
         3150,
         {333, 250, 1001, 1999},
         99,
         75,
         2100,
         2551,
         16},
        {"no margins", 600, 4800, 6300, {0, 0, 0, 0}, 0, 0, 4800, 6300, 31},
        {"96 DPI, as on screen", 96, 800, 1000, {1000, 1000, 1000, 1000}, 96, 96, 704, 904, 5},
    };
    Article(2);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fake::SetPrinter(r.dpi, r.width, r.height);
        PageSetupAnswer answer;
        answer.keepMargins = false;
        answer.margins = r.margins;
        fake::QueuePageSetupAnswers({answer});
        PrintArticle(view_);
        ASSERT_GE(Job().pages.size(), 1u);
        // MulDiv rounds to the nearest, so 8 points are 67 px at 600 DPI, 33 at 300 and 11 at 96.
        const std::int32_t h = MulDiv(8, r.dpi, 72);
        const std::vector<DrawCall> bands = Bands(Job().pages[0], h);
        ASSERT_EQ(bands.size(), 3u) << "footer text, page number, mark";
        for (const DrawCall& c : bands) {
            // Each band's box spans the whole text area; only the alignment places a text at the
            // left or right of it.
            EXPECT_EQ(c.box.left, r.left);
            EXPECT_EQ(c.box.right, r.right);
        }
        EXPECT_EQ(bands[0].box.bottom, r.footerBottom);
        EXPECT_EQ(bands[0].box.top, r.footerBottom - h);
        EXPECT_EQ(bands[2].box.top, r.headerTop);
        EXPECT_EQ(bands[2].box.bottom, r.headerTop + h);
        const std::vector<DrawCall> body = Body(Job().pages[0], h);
        ASSERT_EQ(body.size(), 2u);
        EXPECT_EQ(body[0].box.top, r.headerTop + h + r.gap) << "the text starts below the header";
        EXPECT_EQ(body[0].box.left, r.left) << "lines are placed in the text area";
        EXPECT_LE(body[0].box.right, r.right);
    }
}

TEST_F(PrintTest, PagesContinueWhereThePreviousOneStopped) {
    // The text runs from 698 to the footer band at 5633. These 4935 px take 49 lines of 100 px
    // each, and 120 - 49 - 49 leaves 22 for the third page.
    Article(120);  // 49 rows a page: 49, 49, 22
    PrintArticle(view_);
    const PrintJob& job = Job();
    EXPECT_TRUE(job.documentEnded);
    EXPECT_FALSE(job.aborted);
    EXPECT_EQ(job.EndedPages(), 3);
    // The end is found only by rendering: a fourth page is begun, its render places no row, and
    // the document is then ended without ending that page.
    ASSERT_EQ(job.pages.size(), 4u) << "the page whose render placed no row is begun, never ended";
    EXPECT_FALSE(job.pages[3].ended);
    EXPECT_TRUE(job.pages[3].calls.empty()) << "no header or footer on it";

    std::vector<std::u16string> printed;
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const std::vector<DrawCall> body = Body(job.pages[p]);
        // 600 for the top margin, 67 for the header band and 31 for the gap.
        EXPECT_EQ(body.front().box.top, 698) << "every page starts at the text area's top";
        for (const DrawCall& c : body) printed.push_back(c.text);
        const std::vector<DrawCall> bands = Bands(job.pages[p]);
        ASSERT_EQ(bands.size(), 3u);
        EXPECT_EQ(bands[0].text, u"www.korvane.example -- Tavrel - 33 (Hebrew)");
        EXPECT_EQ(bands[1].text, U16(" Page " + std::to_string(p + 1)));
        EXPECT_EQ(bands[2].text, u"\u05D3\"\u05E1\u05D1");
    }
    EXPECT_EQ(Body(job.pages[0]).size(), 49u);
    EXPECT_EQ(Body(job.pages[2]).size(), 22u);
    ASSERT_EQ(printed.size(), 120u) << "every line once, none twice";
    // The numbers in the texts also prove the order, which the count of 120 alone would not.
    for (int i = 0; i < 120; ++i) EXPECT_EQ(printed[i], U16("L" + std::to_string(i)));

    EXPECT_EQ(view_->topRow, 3) << "the main view is not touched";
    EXPECT_EQ(view_->lineCount, 120);
}

TEST_F(PrintTest, FooterAndHeaderMarkOfAOnePageArticle) {
    // The mark's letters are offsets 3, 17 and 1 from the font's base, with a quote after the
    // first. From 1488 they are U+05D3, U+05E1 and U+05D1; from 224 they are U+00E3, U+00F1 and
    // U+00E1. Base 97 is expected to give the same mark as 224.
    struct Row {
        std::int32_t base;
        std::u16string mark;
    } rows[] = {
        {1488, u"\u05D3\"\u05E1\u05D1"},
        {224, u"\u00E3\"\u00F1\u00E1"},
        {97, u"\u00E3\"\u00F1\u00E1"},
    };
    Article(5);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.base);
        // Set on the view and not in g_app.font, so the mark has to follow the font of the view
        // being printed.
        view_->font.FontAsciiBase = r.base;
        PrintArticle(view_);
        ASSERT_EQ(Job().EndedPages(), 1);
        const std::vector<DrawCall> bands = Bands(Job().pages[0]);
        ASSERT_EQ(bands.size(), 3u);
        const unsigned band = kDtNoPrefix | kDtSingleLine | kDtVCenter;
        EXPECT_EQ(bands[0].format, band) << "footer text at the left";
        EXPECT_EQ(bands[0].textLeft, 600);
        EXPECT_EQ(bands[1].text, u" Page 1");
        EXPECT_EQ(bands[1].format, band | kDtRight);
        // " Page 1" has seven characters of 8 px, the leading space among them, so it starts at
        // 4200 - 56 = 4144.
        EXPECT_EQ(bands[1].textLeft + 7 * 8, 4200) << "the page number ends at the right margin";
        EXPECT_EQ(bands[2].text, r.mark);
        EXPECT_EQ(bands[2].format, band | kDtRight);
        for (const DrawCall& c : bands) {
            EXPECT_EQ(c.bkMode, BkMode::Transparent);
            EXPECT_EQ(c.textColour, kColourBlack);
        }
    }
}

TEST_F(PrintTest, NoRoomForARowStartsTheJobAndPrintsNothing) {
    Article(3);
    PageSetupAnswer answer;
    answer.keepMargins = false;
    // 5200 thousandths are 3120 px, so the text area runs from 3120 to 6300 - 3120 = 3180. The 67
    // px header band alone is higher than those 60 px.
    answer.margins = {1000, 5200, 1000, 5200};  // 60 px between them, less the bands
    fake::QueuePageSetupAnswers({answer});
    PrintArticle(view_);
    const PrintJob& job = Job();
    EXPECT_TRUE(job.documentStarted);
    // Placing no row is treated as the end of the article and not as a failure, so the document is
    // ended in the normal way and the margins are kept.
    EXPECT_TRUE(job.documentEnded);
    EXPECT_EQ(job.EndedPages(), 0);
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_TRUE(job.pages[0].calls.empty());
    EXPECT_EQ(Dword(u"PrintTop"), 5200u) << "the job had started";
}

TEST_F(PrintTest, DialogCancelledOrFailed) {
    struct Row {
        const char* name;
        // The dialog reports both a cancel and an error as a refusal; the code tells them apart,
        // with 0 for a cancel.
        std::uint32_t code;
        const char* text;  // null: nothing shown
    } rows[] = {
        {"cancel ends quietly", 0, nullptr},
        {"struct size", kCdErrStructSize, "Struct Size"},
        {"two spaces kept", kPdErrCreateIcFailure, "Create Information Context  Failure"},
        {"no devices", kPdErrNoDevices, "No Printer Drivers Were Found"},
        {"dialog failure", kCdErrDialogFailure, "Dialog Failure"},
        {"a code without text", 0x2000, "Unknown Error"},
    };
    Article(3);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Cleared for each row so that one message can be counted. The registry writes and jobs
        // are left to add up, so their checks also cover the rows before.
        fake::ResetMessageBoxes();
        PageSetupAnswer answer;
        answer.ok = false;
        answer.error = r.code;
        fake::QueuePageSetupAnswers({answer});
        PrintArticle(view_);
        if (r.text == nullptr) {
            EXPECT_TRUE(fake::ShownMessages().empty());
        } else {
            ASSERT_EQ(fake::ShownMessages().size(), 1u);
            EXPECT_EQ(fake::ShownMessages()[0].text, r.text);
            EXPECT_EQ(fake::ShownMessages()[0].caption, "Error Printing");
            EXPECT_EQ(fake::ShownMessages()[0].style, kMbOk);
            EXPECT_EQ(fake::ShownMessages()[0].owner, kMainWindow);
        }
        EXPECT_TRUE(fake::RegistryWrites().empty()) << "nothing is stored";
        EXPECT_TRUE(fake::PrintJobs().empty()) << "nothing is printed";
    }
    // The null for code 0 is what keeps a cancel quiet, whereas an unknown code still gets a text.
    EXPECT_EQ(PageSetupErrorText(0), nullptr);
}

TEST_F(PrintTest, DialogWithoutABlockEndsQuietly) {
    Article(3);
    PageSetupAnswer answer;
    // The dialog is accepted here but returns no block. There is then nothing to make a printer
    // from, and the run ends before it stores or prints anything.
    answer.noBlock = true;
    fake::QueuePageSetupAnswers({answer});
    PrintArticle(view_);
    EXPECT_TRUE(fake::ShownMessages().empty());
    EXPECT_TRUE(fake::RegistryWrites().empty());
    EXPECT_TRUE(fake::PrintJobs().empty());
}

TEST_F(PrintTest, PrinterThatCannotBeMadeKeepsTheNewBlockAndTheOldMargins) {
    Article(3);
    // A stored margin to start from, so the test can tell a value left alone from one never
    // written.
    fake::SetRegistryDword(kMainKey, u"PrintTop", 800);
    fake::FailPrinterCreation(true);
    PageSetupAnswer answer;
    answer.keepMargins = false;
    answer.margins = {100, 200, 300, 400};
    answer.block = {9, 9};
    fake::QueuePageSetupAnswers({answer});
    PrintArticle(view_);
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    EXPECT_EQ(fake::ShownMessages()[0].text, "Printer Initialitazion failed!");
    EXPECT_EQ(fake::ShownMessages()[0].caption, "Error");
    EXPECT_FALSE(fake::ShownMessages()[0].defaultCaption);
    EXPECT_EQ(fake::ShownMessages()[0].style, kMbOk);
    EXPECT_EQ(fake::ShownMessages()[0].owner, kMainWindow);
    // The block is stored before the printer is made from it, so it survives this failure, while
    // the margins wait for a job that has started.
    EXPECT_EQ(DevMode(), (std::vector<std::uint8_t>{9, 9}));
    EXPECT_EQ(Dword(u"PrintTop"), 800u);
    EXPECT_FALSE(fake::HasRegistryValue(kMainKey, u"PrintLeft"));
}

TEST_F(PrintTest, JobThatCannotStartEndsQuietly) {
    struct Row {
        const char* name;
        bool failDocument;
        // The number of the first page that fails to start, counted from 1; 0 means that no page
        // fails.
        int failPageFrom;
    } rows[] = {
        {"document refused", true, 0},
        {"first page refused", false, 1},
    };
    Article(3);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fake::ResetPrinting();
        fake::ResetRegistry();
        fake::FailStartDocument(r.failDocument);
        fake::FailStartPageFrom(r.failPageFrom);
        PrintArticle(view_);
        ASSERT_EQ(fake::PrintJobs().size(), 1u);
        EXPECT_TRUE(Job().deleted);
        EXPECT_EQ(Job().EndedPages(), 0);
        EXPECT_TRUE(fake::ShownMessages().empty());
        // The second row gets its document started and still stores no margins: they wait until
        // the first page has begun as well.
        EXPECT_EQ(Written(), std::vector<std::u16string>{u"DevMode"})
            << "the margins only once the job has started";
    }
}

// A job that fails part way is dropped whole and says so; a full printer run does not.
TEST_F(PrintTest, PrinterFailingPartWayDropsTheJobAndSaysSo) {
    Article(120);
    struct Row {
        const char* name;
        // Each number names the first page at which the call fails, and 0 turns the failure off.
        // Page 2 failing to begin leaves one page; page 2 failing to end leaves two; a failure at
        // the end of the document comes after three full pages and the fourth that stays without
        // rows, which makes four.
        int failStartPage, failEndPage;
        bool failEndDocument;
        std::size_t pages;  // pages begun
    } rows[] = {
        {"a later page cannot be begun", 2, 0, false, 1},
        {"a page is not taken", 0, 2, false, 2},
        {"the document cannot be completed", 0, 0, true, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fake::ResetPrinting();
        fake::ResetMessageBoxes();
        fake::FailStartPageFrom(r.failStartPage);
        fake::FailEndPageFrom(r.failEndPage);
        fake::FailEndDocument(r.failEndDocument);
        PrintArticle(view_);
        // Only a failure among the pages leads to an abort. Once ending the document has failed,
        // the job is not aborted as well, though the message is the same.
        EXPECT_EQ(Job().aborted, !r.failEndDocument) << "the pages already made are dropped";
        EXPECT_EQ(Job().pages.size(), r.pages) << "nothing is rendered after the failure";
        EXPECT_TRUE(Job().deleted);
        ASSERT_EQ(fake::ShownMessages().size(), 1u);
        EXPECT_EQ(fake::ShownMessages()[0].text, "The article could not be printed to the end.");
        EXPECT_EQ(fake::ShownMessages()[0].caption, "Error Printing");
    }
    // The failure is switched off for one more run of the same article, which has to end without a
    // message.
    fake::FailEndDocument(false);
    fake::ResetPrinting();
    fake::ResetMessageBoxes();
    PrintArticle(view_);
    EXPECT_TRUE(Job().documentEnded);
    EXPECT_TRUE(fake::ShownMessages().empty());
}

// A file that cannot be written is named with the reason, whether the document could not start
// (nothing stored but DevMode) or could not be completed; a printer's refusal stays as it was.
TEST_F(PrintTest, OutputFileThatCannotBeWrittenIsNamedWithTheReason) {
    Article(3);
    const std::string file = "/home/u/gone/Tavrel - 33.pdf";
    struct Row {
        const char* name;
        bool failStart, failEnd;
        // The file the platform blames for the failure. With one, the message names it and the
        // reason; the rows for a printer keep the behaviour of the tests above, quiet at the start
        // and a general message at the end.
        std::string problemFile;
        std::string message;  // empty: none
    } rows[] = {
        {"start, a file", true, false, file,
         "\"" + file + "\" could not be written: the folder \"/home/u/gone\" does not exist."},
        {"start, a printer", true, false, "", ""},
        {"end, a file", false, true, file,
         "\"" + file + "\" could not be written: the folder \"/home/u/gone\" does not exist."},
        {"end, a printer", false, true, "", "The article could not be printed to the end."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fake::ResetPrinting();
        fake::ResetRegistry();
        fake::ResetMessageBoxes();
        fake::FailStartDocument(r.failStart);
        fake::FailEndDocument(r.failEnd);
        // The reason is set in each row, also in those for a printer, where it must not appear in
        // what the user sees.
        fake::SetPrintOutputProblem(r.problemFile, "the folder \"/home/u/gone\" does not exist");
        PrintArticle(view_);
        if (r.message.empty()) {
            EXPECT_TRUE(fake::ShownMessages().empty());
        } else {
            ASSERT_EQ(fake::ShownMessages().size(), 1u);
            EXPECT_EQ(fake::ShownMessages()[0].text, r.message);
            EXPECT_EQ(fake::ShownMessages()[0].caption, "Error Printing");
            EXPECT_EQ(fake::ShownMessages()[0].owner, kMainWindow);
        }
        // The registry is reset for each row, so a PrintTop found here was written by this run.
        EXPECT_EQ(fake::HasRegistryValue(kMainKey, u"PrintTop"), !r.failStart)
            << "the margins only once the job has started";
    }
}

TEST_F(PrintTest, NothingWithoutAView) {
    // The null view is turned away before the dialog opens, so the user is not asked about a page
    // that could not be printed.
    PrintArticle(nullptr);
    EXPECT_TRUE(fake::PageSetupCalls().empty());
}

// A dark page on screen prints black on white all the same.
TEST_F(PrintTest, ADarkScreenPrintsBlackOnWhite) {
    Article(5);
    // Both the view's own colours and the application's setting are dark, so a print that took its
    // colours from either one would be noticed.
    view_->colours = &kDarkColours;
    g_app.PageColours = kPageDark;
    PrintArticle(view_);
    ASSERT_EQ(Job().EndedPages(), 1);
    const std::vector<DrawCall> body = Body(Job().pages[0]);
    // Without this check an empty page would pass, as the loop below would compare nothing.
    ASSERT_FALSE(body.empty());
    for (const DrawCall& c : body) {
        EXPECT_EQ(c.textColour, kColourBlack);
        EXPECT_EQ(c.bkColour, kColourWhite);
    }
}

}  // namespace
}  // namespace tavrel
