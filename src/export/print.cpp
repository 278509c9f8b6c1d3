// Printing: page setup, the print view, pages with header and footer.
//
// Sections: the kept set-up block; PageSetupErrorText; StartPrintJob / FinishPrintJob; header and
// footer; PrintArticle.
#include "export/print.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/commands.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/surface.h"
#include "settings/app_state.h"
#include "settings/settings_store.h"
#include "view/layout.h"
#include "view/render.h"
#include "view/text_view.h"

namespace tavrel {

namespace {

// ---- the set-up block the dialog gave back last in this run ------------------------------------

struct SetupBlock {
    void* data;
    std::uint32_t size;
};
SetupBlock g_lastSetup{nullptr, 0};

void KeepSetupBlock(void* data, std::uint32_t size) {
    if (g_lastSetup.data != data) RtFree(g_lastSetup.data);
    g_lastSetup = {data, size};
}

constexpr std::uint16_t kKeyHeader = kFontKeyPrint8pt;         // footer text and page number
constexpr std::uint16_t kKeyMark = kFontKeyPrint8pt | 0x0010;  // the header mark
constexpr unsigned kBandFormat = kDtNoPrefix | kDtSingleLine | kDtVCenter;

}  // namespace

void ForgetLastSetupBlock() {
    KeepSetupBlock(nullptr, 0);
}

// ---- PageSetupErrorText -------------------------------------------------------------------------

const char* PageSetupErrorText(std::uint32_t code) {
    switch (code) {
        case kCdErrStructSize:
            return "Struct Size";
        case kCdErrInitialization:
            return "Initialization";
        case kCdErrNoTemplate:
            return "No Template";
        case kCdErrNoHInstance:
            return "No hInstance";
        case kCdErrLoadStrFailure:
            return "Load String Failure";
        case kCdErrFindResFailure:
            return "Find Resource Failure";
        case kCdErrLoadResFailure:
            return "Load Resource Failure";
        case kCdErrLockResFailure:
            return "Lock Resource Failure";
        case kCdErrMemAllocFailure:
            return "Memory Allocation Failure";
        case kCdErrMemLockFailure:
            return "Memory Lock Failure";
        case kCdErrNoHook:
            return "No Hook";
        case kCdErrRegisterMsgFail:
            return "RegisterWindowMessage Fail";
        case kPdErrSetupFailure:
            return "Setup Failure";
        case kPdErrParseFailure:
            return "Parse Failure";
        case kPdErrRetDefFailure:
            return "Return Default Failure";
        case kPdErrLoadDrvFailure:
            return "Load Driver Failure";
        case kPdErrGetDevModeFail:
            return "GetDevMode Fail";
        case kPdErrInitFailure:
            return "Init Failure";
        case kPdErrNoDevices:
            return "No Printer Drivers Were Found";
        case kPdErrNoDefaultPrn:
            return "No Default Printer";
        case kPdErrDnDmMismatch:
            return "DevMode and DevNames Are For Different Printers";
        case kPdErrCreateIcFailure:
            return "Create Information Context  Failure";
        case kPdErrPrinterNotFound:
            return "Printer Not Found";
        case kPdErrDefaultDifferent:
            return "Default Different";
        case kCdErrDialogFailure:
            return "Dialog Failure";
        default:
            return nullptr;
    }
}

// ---- StartPrintJob / FinishPrintJob -------------------------------------------------------------

namespace {
// Tells the user that a job that had started could not be completed: why its file could not be
// written when that is the reason, else that the article was not printed to the end.
void TellJobFailed(const PrintProblem& problem) {
    if (problem.failure == PrintFailure::NotWritten) {
        const std::string text =
            "\"" + problem.file + "\" could not be written: " + problem.reason + ".";
        ShowMessageBox(g_app.mainWindow, text, "Error Printing", kMbOk);
        return;
    }
    ShowMessageBox(g_app.mainWindow, kPrintFailedText, "Error Printing", kMbOk);
}

// Runs the page-setup dialog from the stored margins and set-up block and opens the print job,
// its document and first page started; null when the dialog was cancelled or failed, or the
// printer, document or page could not be started. DevMode is stored as soon as the dialog has
// ended with a block; the margins only once the job has started. A printer that cannot be had
// says so, and so does a document whose file cannot be written; a printer that will not start a
// document or a page ends the command silently.
PrintJobHandle StartPrintJob(const char16_t* documentName, PrintMargins* margins) {
    PageSetup setup{};
    setup.owner = g_app.mainWindow;
    setup.margins.top =
        static_cast<std::int32_t>(ReadSettingDword(u"PrintTop", kDefaultPrintMargin));
    setup.margins.bottom =
        static_cast<std::int32_t>(ReadSettingDword(u"PrintBottom", kDefaultPrintMargin));
    setup.margins.left =
        static_cast<std::int32_t>(ReadSettingDword(u"PrintLeft", kDefaultPrintMargin));
    setup.margins.right =
        static_cast<std::int32_t>(ReadSettingDword(u"PrintRight", kDefaultPrintMargin));

    // A stored block wins; without one the dialog starts from the last block of this run.
    std::uint32_t size = g_lastSetup.size;
    void* stored = ReadSettingBlock(u"DevMode", g_lastSetup.data, &size);
    setup.setupIn = stored;
    setup.setupInSize = stored ? size : 0;
    const bool ok = PageSetupDialog(&setup);
    if (stored != g_lastSetup.data) RtFree(stored);

    if (!ok) {
        const std::uint32_t code = PageSetupError();
        // A cancel (code 0) ends the command quietly; a failure says why.
        if (code != 0) {
            const char* text = PageSetupErrorText(code);
            if (text == nullptr || *text == 0) text = "Unknown Error";
            ShowMessageBox(g_app.mainWindow, text, "Error Printing", kMbOk);
        }
        return nullptr;
    }
    if (setup.setupOut == nullptr) return nullptr;

    KeepSetupBlock(setup.setupOut, setup.setupOutSize);
    WriteSettingBytes(u"DevMode", g_lastSetup.data, g_lastSetup.size);
    PrintProblem problem;
    PrintJobHandle job = OpenPrintJob(g_lastSetup.data, g_lastSetup.size, documentName, &problem);
    if (job == nullptr) {
        if (problem.failure == PrintFailure::NoPrinter)
            ShowMessageBox(g_app.mainWindow, "Printer Initialitazion failed!", "Error", kMbOk);
        else if (problem.failure == PrintFailure::NotWritten)
            TellJobFailed(problem);
        return nullptr;
    }

    if (margins) *margins = setup.margins;
    WriteSettingDword(u"PrintTop", static_cast<std::uint32_t>(setup.margins.top));
    WriteSettingDword(u"PrintBottom", static_cast<std::uint32_t>(setup.margins.bottom));
    WriteSettingDword(u"PrintLeft", static_cast<std::uint32_t>(setup.margins.left));
    WriteSettingDword(u"PrintRight", static_cast<std::uint32_t>(setup.margins.right));
    return job;
}

// Ends the document and releases the job; a job that `failed` (a page refused) is dropped
// instead. Either failure says so.
void FinishPrintJob(PrintJobHandle job, bool failed) {
    if (failed) {
        AbortPrintJob(job);
        TellJobFailed(PrintProblem{});
        return;
    }
    PrintProblem problem;
    if (!ClosePrintJob(job, &problem)) TellJobFailed(problem);
}
}  // namespace

// ---- header and footer --------------------------------------------------------------------------

namespace {
// The header and footer heights (the 8-point fonts' line heights); moves the print view's text
// area down by the header and a gap and shrinks it by both bands and two gaps; the gap is 5 screen
// pixels (96 DPI) at the printer's resolution.
void ReserveHeaderFooter(TextView* view, std::int32_t* headerHeight, std::int32_t* footerHeight) {
    TextMetrics tm;
    FontHandle kept = SelectViewFont(view, kKeyHeader);
    const std::int32_t h = GetTextMetrics(view->dc, &tm) ? tm.tmHeight : 0;
    SelectViewFont(view, kKeyMark);
    const std::int32_t f = GetTextMetrics(view->dc, &tm) ? tm.tmHeight : 0;
    // The gaps are screen pixels, as wide on paper as on screen.
    const std::int32_t gap = ScreenPixels(view->dc, 5);
    view->top += h + gap;
    view->height -= h + f + 2 * gap;
    SelectFont(view->dc, kept);
    *headerHeight = h;
    *footerHeight = f;
}

// The footer (text at the left, " Page n" at the right) below the text area and the header mark
// at the right above it, transparent, in the surface's text colour.
void DrawHeaderFooter(TextView* view, std::int32_t headerHeight, std::int32_t footerHeight,
                      int pageNumber) {
    SurfaceHandle dc = view->dc;
    FontHandle kept = SelectViewFont(view, kKeyHeader);

    // The mark is stored for the 224 base; the Unicode base moves its letters to the Hebrew block.
    char16_t mark[5];
    std::memcpy(mark, kHeaderMark, sizeof mark);
    if (view->font.FontAsciiBase == 1488)
        for (char16_t& unit : mark)
            if (unit >= 0x00E0 && unit <= 0x00FA) unit = static_cast<char16_t>(unit + 0x4F0);

    SetBkMode(dc, BkMode::Transparent);

    const std::int32_t right = view->left + view->width;
    const std::int32_t gap = ScreenPixels(dc, 5);
    const std::int32_t footerTop = view->top + view->height + gap;
    const Rect footer{view->left, footerTop, right, footerTop + footerHeight};
    const std::u16string_view footerText = kPrintFooterText;
    DrawText(dc, footerText.data(), static_cast<std::int32_t>(footerText.size()), footer,
             kBandFormat);

    char number[24];
    const int n = std::snprintf(number, sizeof number, " Page %d", pageNumber);
    char16_t units[24];
    for (int i = 0; i < n; ++i) units[i] = static_cast<unsigned char>(number[i]);
    DrawText(dc, units, n, footer, kBandFormat | kDtRight);

    const Rect header{view->left, view->top - headerHeight - gap, right, view->top - gap};
    SelectViewFont(view, kKeyMark);
    DrawText(dc, mark, 4, header, kBandFormat | kDtRight);

    SelectFont(dc, kept);
}
}  // namespace

// ---- PrintArticle -------------------------------------------------------------------------------

int PrintArticle(TextView* view) {
    if (view == nullptr) return 0;
    TextView print{};
    print.font = view->font;

    PrintMargins margins{};
    PrintJobHandle job = StartPrintJob(kPrintDocumentName, &margins);
    if (job == nullptr) return 0;
    SurfaceHandle dc = PrintJobSurface(job);
    print.dc = dc;

    // The margins count from the edges of the printable area.
    const std::int64_t dpiX = GetDeviceCaps(dc, DeviceCap::LogPixelsX);
    const std::int64_t dpiY = GetDeviceCaps(dc, DeviceCap::LogPixelsY);
    print.left = static_cast<std::int32_t>(dpiX * margins.left / 1000);
    print.top = static_cast<std::int32_t>(dpiY * margins.top / 1000);
    print.width = GetDeviceCaps(dc, DeviceCap::HorzRes) -
                  static_cast<std::int32_t>(dpiX * margins.right / 1000) - print.left;
    print.height = GetDeviceCaps(dc, DeviceCap::VertRes) -
                   static_cast<std::int32_t>(dpiY * margins.bottom / 1000) - print.top;

    // Borrowed: the text stays the main view's.
    LayoutText(&print, view->text, false);
    std::int32_t headerHeight = 0, footerHeight = 0;
    ReserveHeaderFooter(&print, &headerHeight, &footerHeight);

    // A page the printer refuses after the first ends the job as a failure: the pages before it
    // are dropped with the document, so nothing half printed comes out.
    int page = 1;
    bool failed = false;
    RenderView(&print, false);
    while (print.rowsShown != 0) {
        DrawHeaderFooter(&print, headerHeight, footerHeight, page);
        print.startLine = print.nextLine;
        if (!NextPrintPage(job)) {
            failed = true;
            break;
        }
        ++page;
        RenderView(&print, false);
    }

    FinishPrintJob(job, failed);
    print.text = nullptr;
    DestroyTextView(&print, false);
    return 0;
}

}  // namespace tavrel
