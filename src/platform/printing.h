// Printing family: the page-setup dialog and print jobs.
//
// A print runs in this order: PageSetupDialog (the user picks the printer, its set-up and the
// four margins), OpenPrintJob on the set-up block the dialog gave back (its document started and
// its first page begun), drawing on PrintJobSurface, NextPrintPage, drawing, ..., then
// ClosePrintJob (or AbortPrintJob). The job's surface is an ordinary surface (platform/surface.h)
// in device pixels with its origin at the top-left corner of the printable area: LOGPIXELSX/Y
// are the printer's resolution, HORZRES/VERTRES the printable size.
//
// Only pages that were ended are printed: the page still begun when the job closes is dropped,
// and a job without an ended page prints nothing at all (and writes no file).
//
// The set-up block is an opaque byte record of the platform's own (its layout is documented where
// each platform parses it); the reader only stores it and hands it back.
#pragma once

#include <cstdint>
#include <string>

#include "platform/handles.h"

namespace tavrel {

// Margins in thousandths of an inch, measured from the edges of the printable area.
struct PrintMargins {
    std::int32_t left, top, right, bottom;
};

struct PageSetup {
    WindowHandle owner;          // the dialog's owner window, or null
    PrintMargins margins;        // in: the margins offered; out: the margins chosen
    const void* setupIn;         // in: a set-up block to start from, or null (the defaults)
    std::uint32_t setupInSize;   //     its size in bytes
    void* setupOut;              // out: the chosen set-up block (RtAlloc; the caller frees it
    std::uint32_t setupOutSize;  //      with RtFree), or null when the dialog gave none
};

// Runs the modal page-setup dialog. True when it ended with OK; false when it was cancelled or
// failed, with the reason in PageSetupError. On false nothing is given back. OK does not end the
// dialog while its choices cannot print: margins that leave less than an inch of the printable
// width or height for the text, or a PDF file that cannot be written; the dialog says why and
// keeps every choice as the user left it.
bool PageSetupDialog(PageSetup* setup);

// The reason the last PageSetupDialog returned false: 0 when the user cancelled, else one of the
// common-dialog codes below.
std::uint32_t PageSetupError();

enum : std::uint32_t {
    kCdErrStructSize = 0x0001,
    kCdErrInitialization = 0x0002,
    kCdErrNoTemplate = 0x0003,
    kCdErrNoHInstance = 0x0004,
    kCdErrLoadStrFailure = 0x0005,
    kCdErrFindResFailure = 0x0006,
    kCdErrLoadResFailure = 0x0007,
    kCdErrLockResFailure = 0x0008,
    kCdErrMemAllocFailure = 0x0009,
    kCdErrMemLockFailure = 0x000A,
    kCdErrNoHook = 0x000B,
    kCdErrRegisterMsgFail = 0x000C,
    kPdErrSetupFailure = 0x1001,
    kPdErrParseFailure = 0x1002,
    kPdErrRetDefFailure = 0x1003,
    kPdErrLoadDrvFailure = 0x1004,
    kPdErrGetDevModeFail = 0x1005,
    kPdErrInitFailure = 0x1006,
    kPdErrNoDevices = 0x1007,
    kPdErrNoDefaultPrn = 0x1008,
    kPdErrDnDmMismatch = 0x1009,
    kPdErrCreateIcFailure = 0x100A,
    kPdErrPrinterNotFound = 0x100B,
    kPdErrDefaultDifferent = 0x100C,
    kCdErrDialogFailure = 0xFFFF,
};

struct PrintJobState;
using PrintJobHandle = PrintJobState*;

// Why a job could not open or be completed.
enum class PrintFailure {
    None,
    NoPrinter,   // the set-up block names no printer that can be reached, or no usable output
    Refused,     // the printer refused the document or a page
    NotWritten,  // the output file could not be written: `file` and `reason` say why
};
struct PrintProblem {
    PrintFailure failure = PrintFailure::None;
    std::string file;    // UTF-8
    std::string reason;  // in words for the user
};

// A job on the printer the set-up block names, with the block's choices applied, its document
// named `documentName` and its first page begun; null with the reason in `problem` (optional).
PrintJobHandle OpenPrintJob(const void* setup, std::uint32_t size, const char16_t* documentName,
                            PrintProblem* problem);
// The surface of the page begun; the job's, valid until the job is closed or aborted.
SurfaceHandle PrintJobSurface(PrintJobHandle job);
// Ends the page (it will print) and begins the next one; false when the printer refused either
// step: the job can then only be aborted.
bool NextPrintPage(PrintJobHandle job);
// Ends the document and releases the job: the ended pages print, the page still begun is dropped.
// False when the document could not be completed, with the reason in `problem` (optional).
bool ClosePrintJob(PrintJobHandle job, PrintProblem* problem);
// Drops the document (nothing of it prints) and releases the job. Null is ignored.
void AbortPrintJob(PrintJobHandle job);

}  // namespace tavrel
