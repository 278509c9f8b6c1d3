// Print jobs (platform/printing.h) on the printer steps (printer_steps.h): one sequence for the
// Qt printing module and the fake.
#include <new>

#include "platform/printing.h"
#include "platform/shared/print/printer_steps.h"

namespace tavrel {

// An open job owns its printer surface: OpenPrintJob makes both, and ClosePrintJob or
// AbortPrintJob releases both, so the handle is dead after either.
struct PrintJobState {
    SurfaceHandle dc;
};

namespace {
// Why a document step failed: its output file, when that is the reason, else the printer.
PrintProblem StepProblem(SurfaceHandle dc) {
    // Filled in by GetPrintOutputProblem and used only when that returns true; `failure` is then
    // set here.
    PrintProblem problem;
    if (printer::GetPrintOutputProblem(dc, &problem)) {
        problem.failure = PrintFailure::NotWritten;
        return problem;
    }
    return {PrintFailure::Refused, {}, {}};
}
// Callers may pass null when they don't want the reason.
void Tell(PrintProblem* out, PrintProblem problem) {
    if (out) *out = std::move(problem);
}
}  // namespace

PrintJobHandle OpenPrintJob(const void* setup, std::uint32_t size, const char16_t* documentName,
                            PrintProblem* problem) {
    SurfaceHandle dc = printer::CreatePrinterSurface(setup, size);
    if (dc == nullptr) {
        Tell(problem, {PrintFailure::NoPrinter, {}, {}});
        return nullptr;
    }
    if (printer::StartPrintDocument(dc, documentName) <= 0) {
        // The reason is read from the surface, so this must come before the surface is deleted.
        Tell(problem, StepProblem(dc));
        printer::DeletePrinterSurface(dc);
        return nullptr;
    }
    if (printer::StartPrintPage(dc) <= 0) {
        Tell(problem, {PrintFailure::Refused, {}, {}});
        // The document has started by now, so it is aborted before its surface goes.
        printer::AbortPrintDocument(dc);
        printer::DeletePrinterSurface(dc);
        return nullptr;
    }
    auto* job = new (std::nothrow) PrintJobState{dc};
    if (job == nullptr) {
        Tell(problem, {PrintFailure::Refused, {}, {}});
        // Deleting the surface also ends the open document, as an abort would; the null job is
        // then returned.
        printer::DeletePrinterSurface(dc);
    }
    return job;
}

SurfaceHandle PrintJobSurface(PrintJobHandle job) {
    return job ? job->dc : nullptr;
}

bool NextPrintPage(PrintJobHandle job) {
    // Stops at the first step that fails. A false result frees nothing: the caller still has to
    // close or abort the job.
    return job && printer::EndPrintPage(job->dc) > 0 && printer::StartPrintPage(job->dc) > 0;
}

bool ClosePrintJob(PrintJobHandle job, PrintProblem* problem) {
    if (job == nullptr) return false;
    const bool ok = printer::EndPrintDocument(job->dc) > 0;
    // Asked while the surface still exists; `problem` is left untouched on success.
    if (!ok) Tell(problem, StepProblem(job->dc));
    printer::DeletePrinterSurface(job->dc);
    delete job;
    return ok;
}

void AbortPrintJob(PrintJobHandle job) {
    if (job == nullptr) return;
    printer::AbortPrintDocument(job->dc);
    printer::DeletePrinterSurface(job->dc);
    delete job;
}

}  // namespace tavrel
