// The printer steps under a print job (platform/printing.h), as each printing implementation
// (the Qt printing module, the fake) defines them; print_job.cpp builds the job on them, the
// same for both.
//
// A printer surface takes one document: StartPrintDocument, then pages one at a time
// (StartPrintPage ... EndPrintPage), then EndPrintDocument or AbortPrintDocument; only ended
// pages print. Each step returns a value above 0 on success, 0 or less on failure.
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "platform/printing.h"

namespace tavrel::printer {

// A surface on the printer the set-up block names; null when it cannot be reached or the block
// names no usable output.
SurfaceHandle CreatePrinterSurface(const void* setup, std::uint32_t size);
// Ends a document still open (as AbortPrintDocument) and releases the surface. Null is ignored.
void DeletePrinterSurface(SurfaceHandle dc);
int StartPrintDocument(SurfaceHandle dc, const char16_t* documentName);
int StartPrintPage(SurfaceHandle dc);
int EndPrintPage(SurfaceHandle dc);
// Prints the ended pages; a page still begun is dropped.
int EndPrintDocument(SurfaceHandle dc);
void AbortPrintDocument(SurfaceHandle dc);
// Why a document step on `dc` failed when its output is a file that could not be written; false
// when no step failed so.
bool GetPrintOutputProblem(SurfaceHandle dc, PrintProblem* problem);

}  // namespace tavrel::printer
