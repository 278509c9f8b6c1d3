// Printing family: the page-setup dialog, the printer surface and the document and page steps.
//
// A print job runs in this order: PageSetupDialog (the user picks the printer, its set-up and the
// four margins), CreatePrinterSurface from the set-up block the dialog gave back, then
// StartPrintDocument, StartPrintPage, drawing, EndPrintPage, ... , EndPrintDocument (or
// AbortPrintDocument), DeletePrinterSurface. The printer surface is an ordinary surface
// (platform/surface.h) in device pixels with its origin at the top-left corner of the printable
// area: LOGPIXELSX/Y are the printer's resolution, HORZRES/VERTRES the printable size.
//
// Only pages that were ended are printed: a page begun with StartPrintPage and never ended (the
// document ends or is aborted first) is dropped, and a document without an ended page prints
// nothing at all.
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

// A surface on the printer the set-up block names, with the block's choices applied; null when
// the printer cannot be reached or the block names no usable output.
SurfaceHandle CreatePrinterSurface(const void* setup, std::uint32_t size);
// Ends a document still open (as AbortPrintDocument) and releases the surface. Null is ignored.
void DeletePrinterSurface(SurfaceHandle dc);

// The document and page steps; each returns a value above 0 on success, 0 or less on failure.
int StartPrintDocument(SurfaceHandle dc, const char16_t* documentName);
int StartPrintPage(SurfaceHandle dc);
int EndPrintPage(SurfaceHandle dc);
// Prints the ended pages; a page still begun is dropped.
int EndPrintDocument(SurfaceHandle dc);
// Drops the document: nothing of it is printed.
void AbortPrintDocument(SurfaceHandle dc);

// Why a document step on `dc` failed when its output is a file that could not be written: the
// file's name and the reason, in UTF-8 and in words for the user. False when no step failed so
// (a printer's failure has no such reason).
struct PrintOutputProblem {
    std::string file;
    std::string reason;
};
bool GetPrintOutputProblem(SurfaceHandle dc, PrintOutputProblem* problem);

}  // namespace tavrel
