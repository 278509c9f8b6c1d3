// Test controls of the fake printing family: scripted page-setup answers, a fake printer with a
// settable resolution and page size, and the recorded jobs with their pages and draw calls.
//
// The printer surface is a fake surface (fake_surface.h: fixed character widths) of the set
// resolution and printable size. Each page records the draw calls made between its start and its
// end; a page that was begun and never ended stays in the record with `ended` false.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fake/fake_surface.h"
#include "platform/printing.h"

namespace tavrel::fake {

// What the next page-setup dialog does.
struct PageSetupAnswer {
    bool ok = true;
    std::uint32_t error = 0;          // with ok false: what PageSetupError reports (0 = cancelled)
    bool keepMargins = true;          // give back the margins it was opened with
    PrintMargins margins{};           // ... or these
    bool noBlock = false;             // give back no set-up block
    std::vector<std::uint8_t> block;  // the block to give back; empty: the one it was opened
                                      // with, or kDefaultSetupBlock when it got none
};
inline const std::vector<std::uint8_t> kDefaultSetupBlock = {'F', 'a', 'k', 'e', 0};

// Answers in order; when they run out the dialog answers with a default PageSetupAnswer (OK).
void QueuePageSetupAnswers(std::vector<PageSetupAnswer> answers);

// What each dialog was opened with.
struct PageSetupCall {
    WindowHandle owner;
    PrintMargins margins;
    bool hadBlock;
    std::vector<std::uint8_t> block;
};
const std::vector<PageSetupCall>& PageSetupCalls();

// The printer: resolution (LOGPIXELSX and LOGPIXELSY) and printable size in pixels.
void SetPrinter(std::int32_t dpi, std::int32_t width, std::int32_t height);
// Steps that fail: CreatePrinterSurface, StartPrintDocument, and StartPrintPage / EndPrintPage
// from their n-th call in a job on (1 = the first; 0 = never).
void FailPrinterCreation(bool fail);
void FailStartDocument(bool fail);
// EndPrintDocument reports that the document could not be completed (a full disk).
void FailEndDocument(bool fail);
void FailStartPageFrom(int n);
void FailEndPageFrom(int n);

struct PrintedPage {
    std::vector<DrawCall> calls;
    bool ended = false;
};
struct PrintJob {
    std::vector<std::uint8_t> setup;  // the block the surface was made from
    std::u16string documentName;
    bool documentStarted = false;
    bool documentEnded = false;
    bool aborted = false;
    bool deleted = false;
    std::vector<PrintedPage> pages;
    // Pages that were ended (what a printer would print).
    int EndedPages() const;
};
// Every printer surface made since the reset, in order.
const std::vector<PrintJob>& PrintJobs();
// Printer surfaces made and not yet deleted.
int LivePrinterSurfaces();

// Back to OK answers, a 600 DPI printer of 8.5 x 11 inches less a quarter inch on every side
// (4800 x 6300 pixels), nothing failing and no jobs.
void ResetPrinting();

}  // namespace tavrel::fake
