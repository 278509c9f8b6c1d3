// The same cases against each platform implementation: built into unit_tests with the fake side
// (tests/unit/contract_side.h) and into qt_tests with the Qt side (tests/qt/contract_side.h). A
// case that passes on one side and fails on the other is a fake that no longer behaves like the
// program's platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "contract_side.h"
#include "platform/accessibility.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/fonts.h"
#include "platform/printing.h"
#include "platform/registry.h"
#include "platform/surface.h"
#include "platform/timer.h"
#include "resources/dialog_layout.h"

namespace tavrel {
namespace {

// Each case runs on its own fixture object, so it gets a newly built side_, and SetUp and TearDown
// pass straight through to it. Whatever differs between the platforms (making surfaces, pressing
// buttons, waiting, counting printed pages) goes through side_; the rest of a case calls the
// platform functions directly. Inside a case the member is written this->side_ because the base
// class depends on the template parameter.
template <typename Side>
class PlatformContract : public ::testing::Test {
  protected:
    void SetUp() override { side_.SetUp(); }
    void TearDown() override { side_.TearDown(); }
    Side side_;
};

// One type is enough: the contract_side.h found on the include path decides which side this binary
// gets. The leading :: on Types names gtest's namespace even if tavrel has a nested testing of its
// own.
TYPED_TEST_SUITE(PlatformContract, ::testing::Types<testing::ContractSide>);

// ---- surface: device, measuring, drawing state
// ---------------------------------------------------

TYPED_TEST(PlatformContract, SurfaceReportsItsResolutionAndSize) {
    // Resolution, width and height are three different numbers, so a side that mixes up two of
    // them fails here.
    SurfaceHandle dc = this->side_.MakeSurface(120, 300, 200);
    EXPECT_EQ(GetDeviceCaps(dc, DeviceCap::LogPixelsX), 120);
    EXPECT_EQ(GetDeviceCaps(dc, DeviceCap::LogPixelsY), 120);
    EXPECT_EQ(GetDeviceCaps(dc, DeviceCap::HorzRes), 300);
    EXPECT_EQ(GetDeviceCaps(dc, DeviceCap::VertRes), 200);
    // A null surface has a size of 0 instead of being an error, so callers can ask without
    // checking first.
    EXPECT_EQ(GetDeviceCaps(nullptr, DeviceCap::HorzRes), 0);
    this->side_.DestroySurface(dc);
}

TYPED_TEST(PlatformContract, MeasuringAddsUpAndFitStopsAtTheLimit) {
    SurfaceHandle dc = this->side_.MakeSurface(96, 400, 100);
    FontHandle font = CreateFont(u"DejaVu Sans", -16, kFontWeightNormal);
    ASSERT_NE(font, nullptr);
    // The previous font is kept so that the new one can be selected out again before it is
    // deleted.
    FontHandle old = SelectFont(dc, font);
    const char16_t text[] = u"abcdef";
    TextMetrics tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_LE(tm.tmAscent, tm.tmHeight);

    Size all{}, first3{}, last3{};
    ASSERT_TRUE(MeasureText(dc, text, 6, &all));
    ASSERT_TRUE(MeasureText(dc, text, 3, &first3));
    ASSERT_TRUE(MeasureText(dc, text + 3, 3, &last3));
    EXPECT_EQ(all.cx, first3.cx + last3.cx);  // no kerning or shaping across characters
    EXPECT_EQ(all.cy, tm.tmHeight);

    // Starts at a value no successful call may give, so a call that leaves fit unwritten is
    // noticed.
    std::int32_t fit = -1;
    Size size{};
    // The limit restricts only fit: size still measures all six characters, as the comparison with
    // all.cx shows.
    ASSERT_TRUE(MeasureTextFit(dc, text, 6, first3.cx, &fit, &size));
    EXPECT_EQ(fit, 3);  // exactly the width of three: three fit
    EXPECT_EQ(size.cx, all.cx);
    // One pixel short of three characters leaves room for two at most. The size pointer may be
    // null when only the count is wanted.
    ASSERT_TRUE(MeasureTextFit(dc, text, 6, first3.cx - 1, &fit, nullptr));
    EXPECT_LT(fit, 3);
    // Nothing fitting is still a success: the call returns true with fit 0, so callers must look
    // at fit and not only at the result.
    ASSERT_TRUE(MeasureTextFit(dc, text, 6, 0, &fit, nullptr));
    EXPECT_EQ(fit, 0);

    // Starts at 1 so that the zero width below must have been written by the call.
    Size none{1, 1};
    // Null text is accepted only together with a count of 0. A negative count, null text with a
    // count of 2 and a null surface are all refused.
    EXPECT_TRUE(MeasureText(dc, nullptr, 0, &none));
    EXPECT_EQ(none.cx, 0);
    EXPECT_FALSE(MeasureText(dc, text, -1, &none));
    EXPECT_FALSE(MeasureText(dc, nullptr, 2, &none));
    EXPECT_FALSE(MeasureText(nullptr, text, 2, &none));

    // The result is the height of the drawn line, the same tmHeight that measuring gives; without
    // a surface it is 0.
    EXPECT_EQ(DrawText(dc, text, 6, {0, 0, 400, 100}, kDtLeft | kDtSingleLine), tm.tmHeight);
    EXPECT_EQ(DrawText(nullptr, text, 6, {0, 0, 400, 100}, kDtLeft), 0);

    // Selecting returns the font that was in use, so this line both checks that font was still
    // selected and takes it out before DeleteFont.
    EXPECT_EQ(SelectFont(dc, old), font);
    DeleteFont(font);
    this->side_.DestroySurface(dc);
}

TYPED_TEST(PlatformContract, SurfaceStartsWithTheDefaultStateAndSettersGiveThePrevious) {
    SurfaceHandle dc = this->side_.MakeSurface(96, 100, 100);
    EXPECT_EQ(GetTextColor(dc), Rgb(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), Rgb(255, 255, 255));
    // The two calls work as a pair: the second must return what the first one set, and it leaves
    // the surface opaque again.
    EXPECT_EQ(SetBkMode(dc, BkMode::Transparent), BkMode::Opaque);
    EXPECT_EQ(SetBkMode(dc, BkMode::Opaque), BkMode::Transparent);
    EXPECT_EQ(SetTextColor(dc, Rgb(1, 2, 3)), Rgb(0, 0, 0));
    EXPECT_EQ(GetTextColor(dc), Rgb(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, Rgb(4, 5, 6)), Rgb(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), Rgb(4, 5, 6));

    // StockPen::Null is a real pen object and not the same as nullptr. It goes in here, the
    // nullptr selection below is refused, and the line after that gets StockPen::Null back as the
    // previous pen, which proves that the refusal changed nothing.
    EXPECT_EQ(SelectPen(dc, GetStockPen(StockPen::Null)), GetStockPen(StockPen::Black));
    EXPECT_EQ(SelectBrush(dc, GetStockBrush(StockBrush::Hollow)), GetStockBrush(StockBrush::White));
    EXPECT_EQ(SelectPen(dc, nullptr), nullptr);  // null selects nothing
    EXPECT_EQ(SelectPen(dc, GetStockPen(StockPen::Black)), GetStockPen(StockPen::Null));

    // Remembered so that the refused null selection can be shown to leave the same font in place.
    FontHandle system = CurrentFont(dc);
    EXPECT_NE(system, nullptr);
    EXPECT_EQ(SelectFont(dc, nullptr), nullptr);
    EXPECT_EQ(CurrentFont(dc), system);

    // Null surfaces answer the defaults and change nothing.
    EXPECT_EQ(SetTextColor(nullptr, Rgb(9, 9, 9)), 0u);
    // The answer is the default mode, not an error value, so code that saves and restores the mode
    // works without a surface too.
    EXPECT_EQ(SetBkMode(nullptr, BkMode::Transparent), BkMode::Opaque);
    EXPECT_EQ(CurrentFont(nullptr), nullptr);
    EXPECT_EQ(SelectBrush(nullptr, GetStockBrush(StockBrush::Black)), nullptr);
    this->side_.DestroySurface(dc);
}

TYPED_TEST(PlatformContract, ObjectsDeletedWhileSelectedStayUsableUntilSelectedOut) {
    SurfaceHandle dc = this->side_.MakeSurface(96, 100, 100);
    PenHandle pen = CreatePen(Rgb(10, 20, 30), 2);
    BrushHandle brush = CreateSolidBrush(Rgb(40, 50, 60));
    FontHandle font = CreateFont(u"DejaVu Sans", -20, kFontWeightBold);
    ASSERT_NE(pen, nullptr);
    ASSERT_NE(brush, nullptr);
    PenHandle oldPen = SelectPen(dc, pen);
    BrushHandle oldBrush = SelectBrush(dc, brush);
    FontHandle oldFont = SelectFont(dc, font);
    // All three are deleted while the surface still uses them. From here on the handles serve only
    // for drawing through the surface and for the comparisons when they are selected out.
    DeletePen(pen);
    DeleteBrush(brush);
    DeleteFont(font);
    Rectangle(dc, 0, 0, 10, 10);  // still selected: still drawable
    Size s{};
    EXPECT_TRUE(MeasureText(dc, u"x", 1, &s));
    EXPECT_GT(s.cy, 0);
    // Selecting out must return the very handle that was deleted, which also puts the surface's
    // original objects back.
    EXPECT_EQ(SelectPen(dc, oldPen), pen);
    EXPECT_EQ(SelectBrush(dc, oldBrush), brush);
    EXPECT_EQ(SelectFont(dc, oldFont), font);
    DeletePen(GetStockPen(StockPen::White));  // stock objects ignore deletion
    // The white stock pen can still be selected after the delete call, and the pen it replaces is
    // oldPen, put back a few lines above.
    EXPECT_EQ(SelectPen(dc, GetStockPen(StockPen::White)), oldPen);
    this->side_.DestroySurface(dc);
}

// ---- registry
// -------------------------------------------------------------------------------------

constexpr const char16_t* kKey = u"Software\\Korvane\\Contract";

TYPED_TEST(PlatformContract, RegistryValuesComeBackWithTypeAndBytesWhateverTheCase) {
    const std::uint8_t dword[4] = {1, 2, 3, 4};
    ASSERT_TRUE(WriteRegistryValue(kKey, u"Flags", kRegDword, dword, 4));
    // Null data is valid when the length is 0; the same null with a length of 4 is refused in the
    // next case.
    ASSERT_TRUE(WriteRegistryValue(kKey, u"Empty", kRegBinary, nullptr, 0));

    // The key was written with other capitals. Key and value names are both matched without regard
    // to case, here for the key and in the query below for the value.
    RegistryKeyHandle key = OpenRegistryKey(u"SOFTWARE\\korvane\\CONTRACT");
    ASSERT_NE(key, nullptr);
    std::uint32_t type = 0, size = 0;
    ASSERT_TRUE(QueryRegistryValue(key, u"fLAGS", &type, &size));
    EXPECT_EQ(type, kRegDword);
    EXPECT_EQ(size, 4u);
    // Twice as long as the value and filled with 0xEE, so that a write beyond the four stored
    // bytes shows up in buffer[4].
    std::uint8_t buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // The size works both ways: it goes in as the buffer's capacity, 8, and comes back as the
    // value's length, 4.
    size = sizeof buffer;
    ASSERT_TRUE(ReadRegistryValue(key, u"Flags", &type, buffer, &size));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(buffer, dword, 4), 0);
    EXPECT_EQ(buffer[4], 0xEE);  // never past the value

    ASSERT_TRUE(QueryRegistryValue(key, u"Empty", &type, &size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, kRegBinary);
    EXPECT_FALSE(QueryRegistryValue(key, u"Missing", nullptr, nullptr));
    EXPECT_FALSE(QueryRegistryValue(nullptr, u"Flags", nullptr, nullptr));
    CloseRegistryKey(key);
    CloseRegistryKey(nullptr);
    // Opening does not create: a key that nobody has written comes back as null.
    EXPECT_EQ(OpenRegistryKey(u"Software\\Korvane\\Nowhere"), nullptr);
}

TYPED_TEST(PlatformContract, RegistryRefusesWhatCannotBeRead) {
    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(WriteRegistryValue(kKey, u"Six", kRegBinary, bytes, 6));
    ASSERT_TRUE(WriteRegistryValue(kKey, u"", kRegBinary, bytes, 2));  // the unnamed value
    EXPECT_FALSE(WriteRegistryValue(kKey, u"Bad", kRegBinary, nullptr, 4));
    EXPECT_FALSE(WriteRegistryValue(nullptr, u"Bad", kRegBinary, bytes, 1));
    EXPECT_FALSE(WriteRegistryValue(kKey, nullptr, kRegBinary, bytes, 1));

    RegistryKeyHandle key = OpenRegistryKey(kKey);
    ASSERT_NE(key, nullptr);
    // The refused write must not leave an empty or partial value behind under that name.
    EXPECT_FALSE(QueryRegistryValue(key, u"Bad", nullptr, nullptr));
    // Too small a buffer: refused, untouched.
    std::uint8_t small[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Four bytes of room for a six-byte value: the read must fail as a whole and not deliver the
    // first four.
    std::uint32_t size = sizeof small;
    EXPECT_FALSE(ReadRegistryValue(key, u"Six", nullptr, small, &size));
    EXPECT_EQ(small[0], 0xEE);
    EXPECT_EQ(size, 4u);
    // A null name is no name at all, not the unnamed value.
    EXPECT_TRUE(QueryRegistryValue(key, u"", nullptr, &size));
    EXPECT_FALSE(QueryRegistryValue(key, nullptr, nullptr, &size));
    // The successful query above has stored a length in size, so the capacity is set again before
    // the next read.
    size = sizeof small;
    EXPECT_FALSE(ReadRegistryValue(key, nullptr, nullptr, small, &size));
    // Without a size pointer the buffer's capacity is unknown, so the read is refused.
    EXPECT_FALSE(ReadRegistryValue(key, u"Six", nullptr, small, nullptr));
    CloseRegistryKey(key);
}

TYPED_TEST(PlatformContract, RegistryKeySnapshotAndBatchReadTheOldStore) {
    const std::uint8_t one[1] = {1}, two[1] = {2};
    ASSERT_TRUE(WriteRegistryValue(kKey, u"V", kRegBinary, one, 1));
    // Opened before the batch and kept open across it, so that it can be read after the new value
    // has been stored.
    RegistryKeyHandle before = OpenRegistryKey(kKey);
    ASSERT_NE(before, nullptr);

    BeginRegistryBatch();
    // Inside a batch a write reports success although nothing has reached the store yet; a key
    // opened before the batch ends finds no W.
    EXPECT_TRUE(WriteRegistryValue(kKey, u"V", kRegBinary, two, 1));
    EXPECT_TRUE(WriteRegistryValue(kKey, u"W", kRegBinary, two, 1));
    RegistryKeyHandle during = OpenRegistryKey(kKey);
    ASSERT_NE(during, nullptr);
    EXPECT_FALSE(QueryRegistryValue(during, u"W", nullptr, nullptr));
    CloseRegistryKey(during);
    EXPECT_TRUE(EndRegistryBatch());
    EXPECT_TRUE(EndRegistryBatch());  // no batch open: nothing to do

    std::uint8_t b = 0;
    std::uint32_t size = 1;
    ASSERT_TRUE(ReadRegistryValue(before, u"V", nullptr, &b, &size));
    EXPECT_EQ(b, 1);  // an open key is a snapshot
    CloseRegistryKey(before);
    // Seeing the new values takes a newly opened key; the one opened before the batch would go on
    // giving 1.
    RegistryKeyHandle after = OpenRegistryKey(kKey);
    ASSERT_NE(after, nullptr);
    // The earlier read has used size for its result, so it is set to the one-byte capacity again.
    size = 1;
    ASSERT_TRUE(ReadRegistryValue(after, u"V", nullptr, &b, &size));
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(QueryRegistryValue(after, u"W", nullptr, nullptr));
    CloseRegistryKey(after);
}

TYPED_TEST(PlatformContract, BackgroundWritesFoldAndTheLastWordsAreWrittenOnce) {
    // Three batches for the same name are handed over without waiting in between. Whether the
    // writer stores all of them or only the last, the value left must be 3.
    for (std::uint8_t v : {1, 2, 3}) {
        BeginRegistryBatch();
        WriteRegistryValue(kKey, u"V", kRegBinary, &v, 1);
        EndRegistryBatchInBackground();
    }
    // The batches are written in the background, so reading before this wait could find an older
    // value or none.
    WaitForRegistryWriter();
    EXPECT_FALSE(TakeRegistryWriterFailure(nullptr));
    // Opens the key anew for each read, because an open key is a snapshot and would miss later
    // writes. A value that cannot be read gives -1, which no stored byte can equal.
    auto read = [](const char16_t* name) {
        RegistryKeyHandle key = OpenRegistryKey(kKey);
        std::uint8_t b = 0;
        std::uint32_t size = 1;
        const bool ok = ReadRegistryValue(key, name, nullptr, &b, &size);
        CloseRegistryKey(key);
        return ok ? int(b) : -1;
    };
    EXPECT_EQ(read(u"V"), 3);  // the newest value of the name

    const std::uint8_t words = 7;
    BeginRegistryBatch();
    WriteRegistryValue(kKey, u"Last", kRegBinary, &words, 1);
    // Ends the batch without storing it: its writes are held until WriteRegistryLastWords, and
    // that call is what makes them readable.
    EndRegistryBatchAsLastWords();
    EXPECT_EQ(read(u"Last"), -1) << "kept, not written";
    WriteRegistryLastWords();
    EXPECT_EQ(read(u"Last"), 7);
}

// ---- timer
// ----------------------------------------------------------------------------------------

int g_ticks = 0;

TYPED_TEST(PlatformContract, ARepeatingTimerTicksFromTheLoopUntilStopped) {
    g_ticks = 0;
    const std::uint64_t start = MonotonicMilliseconds();
    // The callback captures nothing and counts in a variable at namespace scope, which therefore
    // has to be reset at the start of the case.
    const int id = StartRepeatingTimer(20, [] { ++g_ticks; });
    ASSERT_NE(id, 0);
    EXPECT_EQ(g_ticks, 0) << "no tick before the loop runs";
    this->side_.Wait(300);
    // 300 ms at one tick per 20 ms allows 15 ticks at most. The lower bound is only one, so a
    // loaded machine that delivers late ticks still passes.
    EXPECT_GE(g_ticks, 1);
    EXPECT_LE(g_ticks, 15);
    EXPECT_GE(MonotonicMilliseconds() - start, 300u);
    StopTimer(id);
    // The number of ticks so far varies from run to run, so it is noted here and compared after
    // another 100 ms, time enough for five more.
    const int ticks = g_ticks;
    this->side_.Wait(100);
    EXPECT_EQ(g_ticks, ticks);
    StopTimer(id);  // again: ignored
    // 0 is the id of a timer that could not be started, so stopping it must do nothing.
    StopTimer(0);
}

// ---- clipboard
// ------------------------------------------------------------------------------------

std::vector<std::uint8_t> Bytes(const void* p, std::size_t n) {
    // Views the memory as plain bytes so that UTF-16 text, RTF and clipboard content compare
    // alike. All n bytes must be readable, which is why the cases check got.size() first.
    const auto* b = static_cast<const std::uint8_t*>(p);
    return std::vector<std::uint8_t>(b, b + n);
}

TYPED_TEST(PlatformContract, ClipboardPutReplacesTheWholeContentAndReadsBack) {
    const char16_t text[] = u"ab\u05D0";
    const char rtf[] = "{\\rtf1 x}";
    // Filled beforehand, so that the check for an empty result below means something.
    std::vector<std::uint8_t> got{1, 2, 3};
    EXPECT_EQ(ReadClipboard(ClipKind::Text, &got), ClipAccess::Absent);
    EXPECT_TRUE(got.empty());  // emptied even when nothing is there

    // Lengths are in bytes: three 16-bit characters make 6, without the terminator.
    ASSERT_EQ(PutClipboard(ClipKind::Text, text, 6), ClipAccess::Done);
    ASSERT_EQ(ReadClipboard(ClipKind::Text, &got), ClipAccess::Done);
    // What is read back may be longer than what was put, so only the first 6 bytes are compared.
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(Bytes(got.data(), 6), Bytes(text, 6));
    EXPECT_EQ(ReadClipboard(ClipKind::Rtf, &got), ClipAccess::Absent);

    // RTF replaces the text: the clipboard holds one kind at a time.
    ASSERT_EQ(PutClipboard(ClipKind::Rtf, rtf, sizeof rtf - 1), ClipAccess::Done);
    ASSERT_EQ(ReadClipboard(ClipKind::Rtf, &got), ClipAccess::Done);
    ASSERT_GE(got.size(), sizeof rtf - 1);
    EXPECT_EQ(Bytes(got.data(), sizeof rtf - 1), Bytes(rtf, sizeof rtf - 1));
    EXPECT_EQ(ReadClipboard(ClipKind::Text, &got), ClipAccess::Absent);

    // An empty text is still text; clearing leaves nothing of either kind.
    ASSERT_EQ(PutClipboard(ClipKind::Text, text, 0), ClipAccess::Done);
    EXPECT_EQ(ReadClipboard(ClipKind::Text, &got), ClipAccess::Done);
    EXPECT_EQ(ReadClipboard(ClipKind::Rtf, &got), ClipAccess::Absent);
    ASSERT_EQ(ClearClipboard(), ClipAccess::Done);
    EXPECT_EQ(ReadClipboard(ClipKind::Text, &got), ClipAccess::Absent);
    EXPECT_EQ(ReadClipboard(ClipKind::Rtf, &got), ClipAccess::Absent);
}

// ---- dialog
// ---------------------------------------------------------------------------------------

// What the handlers below saw, in order.
std::vector<std::string> g_heard;
// The dialog handle that the opened handler received; the closed handler and the cases compare
// against it.
WindowHandle g_opened = nullptr;

// Builds handlers that log their calls in g_heard. With okCloses the OK handler ends the dialog
// with 7; otherwise it only logs, and cancel is what ends it. The context passed to RunDialog must
// point to an int, because the opened handler reads it as one.
DialogHandlers RecordingHandlers(bool okCloses) {
    DialogHandlers h;
    h.opened = [](WindowHandle dialog, void* context) {
        g_opened = dialog;
        g_heard.push_back("opened " + std::to_string(*static_cast<int*>(context)));
        return false;
    };
    // The unary plus turns each lambda into a function pointer. Two lambdas have different types,
    // and the conditional operator needs one common type.
    h.ok = okCloses ? +[](WindowHandle dialog) {
        g_heard.push_back("ok");
        CloseDialog(dialog, 7);
    }
                    : +[](WindowHandle) { g_heard.push_back("ok ignored"); };
    h.cancel = [](WindowHandle dialog) {
        g_heard.push_back("cancel");
        CloseDialog(dialog, kIdCancel);
    };
    h.closed = [](WindowHandle dialog) {
        g_heard.push_back(dialog == g_opened ? "closed" : "closed elsewhere");
    };
    return h;
}

TYPED_TEST(PlatformContract, DialogRunsOpenedThenTheHandlersThenClosedAndAnswersCloseDialog) {
    g_heard.clear();
    int context = 5;
    WindowHandle seen = nullptr;
    // The action is registered first because RunDialog returns only once the dialog has closed, so
    // the presses have to happen while it runs.
    this->side_.WhileDialogOpen(kAboutDialogId, [&](WindowHandle dialog) {
        seen = dialog;
        this->side_.PressOk(dialog);
        this->side_.PressCancel(dialog);  // after the end: heard by nobody
    });
    // The 7 given to CloseDialog by the OK handler comes back as RunDialog's result.
    EXPECT_EQ(RunDialog(dlgres::kAboutDialogLayout, nullptr, RecordingHandlers(true), &context), 7);
    EXPECT_EQ(seen, g_opened);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"opened 5", "ok", "closed"}));
}

TYPED_TEST(PlatformContract, DialogStaysOpenUntilAHandlerClosesIt) {
    g_heard.clear();
    int context = 6;
    this->side_.WhileDialogOpen(kAboutDialogId, [&](WindowHandle dialog) {
        this->side_.PressOk(dialog);  // the handler keeps it open
        this->side_.PressCancel(dialog);
    });
    // OK leaves the dialog running, so the result comes from the cancel handler, and closed is
    // logged once, after it.
    EXPECT_EQ(RunDialog(dlgres::kAboutDialogLayout, nullptr, RecordingHandlers(false), &context),
              kIdCancel);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"opened 6", "ok ignored", "cancel", "closed"}));
}

// ---- printing
// -------------------------------------------------------------------------------------

// A job of `pages` pages, each with a line of text, then one page begun and never ended, as the
// reader leaves its last page; the job closed, or aborted when `abort`.
void PrintPages(PrintJobHandle job, int pages, bool abort) {
    // Each NextPrintPage ends the current page and begins another, so a count of 2 leaves a third
    // page open, and a count of 0 leaves the first one open with nothing drawn on it.
    for (int page = 0; page < pages; ++page) {
        DrawText(PrintJobSurface(job), u"abc", 3, Rect{0, 0, 2000, 200}, kDtSingleLine);
        ASSERT_TRUE(NextPrintPage(job));
    }
    if (abort) {
        AbortPrintJob(job);
    } else {
        PrintProblem problem;
        EXPECT_TRUE(ClosePrintJob(job, &problem));
        EXPECT_EQ(problem.failure, PrintFailure::None);
    }
}

TYPED_TEST(PlatformContract, PrintJobSurfaceHasAResolutionAndAPrintableArea) {
    PrintJobHandle job = this->side_.OpenJob();
    ASSERT_NE(job, nullptr);
    SurfaceHandle dc = PrintJobSurface(job);
    EXPECT_GE(GetDeviceCaps(dc, DeviceCap::LogPixelsX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, DeviceCap::LogPixelsY), GetDeviceCaps(dc, DeviceCap::LogPixelsX));
    // Some inches of paper across and down.
    EXPECT_GT(GetDeviceCaps(dc, DeviceCap::HorzRes), 5 * GetDeviceCaps(dc, DeviceCap::LogPixelsX));
    // Higher than wide: the default page is upright.
    EXPECT_GT(GetDeviceCaps(dc, DeviceCap::VertRes), GetDeviceCaps(dc, DeviceCap::HorzRes));
    EXPECT_TRUE(NextPrintPage(job));
    EXPECT_EQ(PrintJobSurface(job), dc) << "one surface for every page";
    AbortPrintJob(job);
}

TYPED_TEST(PlatformContract, PrintJobWithoutAPrinterOrAJobDoesNothing) {
    PrintProblem problem;
    // Without a printer no job is made, and the reason is delivered through the problem argument.
    EXPECT_EQ(OpenPrintJob(nullptr, 0, u"contract", &problem), nullptr);
    EXPECT_EQ(problem.failure, PrintFailure::NoPrinter);
    EXPECT_EQ(PrintJobSurface(nullptr), nullptr);
    EXPECT_FALSE(NextPrintPage(nullptr));
    // Both arguments may be null: closing no job is a plain false, with nowhere needed for the
    // reason.
    EXPECT_FALSE(ClosePrintJob(nullptr, nullptr));
    AbortPrintJob(nullptr);
}

TYPED_TEST(PlatformContract, OnlyEndedPagesPrintAndAnAbortedJobPrintsNothing) {
    // Each row gives the pages ended, whether the job is aborted, and the pages expected on paper.
    // The last row ends one page and still expects 0, since aborting discards finished pages too.
    const struct {
        const char* name;
        int pages;
        bool abort;
        int printed;
    } rows[] = {
        {"two pages ended, the third only begun", 2, false, 2},
        {"no page ended: nothing at all", 0, false, 0},
        {"aborted after a page", 1, true, 0},
    };
    for (const auto& row : rows) {
        PrintJobHandle job = this->side_.OpenJob();
        ASSERT_NE(job, nullptr) << row.name;
        PrintPages(job, row.pages, row.abort);
        // The count belongs to the latest job alone: a running total would still be 2 in the
        // second row, where 0 is expected.
        EXPECT_EQ(this->side_.PrintedPages(), row.printed) << row.name;
    }
}

// ---- accessibility
// --------------------------------------------------------------------------------

// A tree of `g_treeSize` entries named by their number, a new generation whenever it changes.
int g_treeSize = 2;
// The entries are given by position and must follow the order of the struct's members. The
// generation is the tree size itself, so changing g_treeSize changes both the count and the
// generation at once.
const AccessibleTreeSource kNumberedTree = {
    [] { return static_cast<std::uint32_t>(g_treeSize); },
    [] { return g_treeSize; },
    [](int index, AccessibleTreeItem* item) {
        static const char16_t* const kNames[] = {u"one", u"two", u"three"};
        // Checked before kNames is read. There are three names, so g_treeSize must not go above 3.
        if (index < 0 || index >= g_treeSize) return false;
        *item = {kNames[index], 1, false, false, true, index == 0, false, false};
        return true;
    },
    [](int, Rect*) { return false; },
    [](int) {},
    [] { return -1; },
};

TYPED_TEST(PlatformContract, ATreeSourceIsReadAsItChangesAndForgottenWhenCleared) {
    WindowHandle dialog = this->side_.MakeDialogWindow();
    g_treeSize = 2;
    SetAccessibleTreeSource(dialog, &kNumberedTree);
    EXPECT_EQ(this->side_.TreeNames(dialog), (std::vector<std::u16string>{u"one", u"two"}));
    g_treeSize = 3;  // a group opened: a new generation
    // The source is not set again: the same registration has to deliver the third entry.
    EXPECT_EQ(this->side_.TreeNames(dialog),
              (std::vector<std::u16string>{u"one", u"two", u"three"}));
    // Null takes the source away while the window still exists; the tree then reads as empty
    // although g_treeSize is still 3.
    SetAccessibleTreeSource(dialog, nullptr);
    EXPECT_TRUE(this->side_.TreeNames(dialog).empty());
    this->side_.DestroyDialogWindow(dialog);
}

}  // namespace
}  // namespace tavrel
