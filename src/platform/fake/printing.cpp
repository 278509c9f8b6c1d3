// Fake printing family: scripted page-setup answers and recorded print jobs on fake surfaces (the
// printer steps under the shared print job, platform/shared/print/).
#include <cstring>
#include <deque>
#include <unordered_map>
#include <utility>

#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "platform/printing.h"
#include "platform/shared/print/printer_steps.h"

namespace tavrel {
namespace {

// Plays the printer in memory and records what was printed. A job runs from CreatePrinterSurface
// through StartPrintDocument, pairs of StartPrintPage and EndPrintPage, and EndPrintDocument or
// AbortPrintDocument to DeletePrinterSurface. The surface handle finds the LiveJob, and its index
// leads to a PrintJob record that outlives the surface so that tests can read it. Steps out of
// order are refused with 0 or do nothing. PageSetupDialog works apart from the jobs, answering
// from a queue. One State holds everything, failure switches included, until ResetPrinting.
struct Printer {
    std::int32_t dpi = 600;
    std::int32_t width = 4800, height = 6300;
    bool failCreate = false;
    bool failStartDoc = false;
    bool failEndDoc = false;
    int failStartPageFrom = 0;
    int failEndPageFrom = 0;
    PrintProblem outputProblem;  // given for a failed document step when its file is set
};

struct LiveJob {
    // An index rather than a pointer, since adding a job may move the records of the vector.
    std::size_t index;  // into Jobs()
    // Counts attempts, failed ones too, because the failure threshold is compared with it.
    int startPages = 0;
    int endPages = 0;
    bool pageOpen = false;
    bool documentFailed = false;  // StartPrintDocument or EndPrintDocument failed
};

struct State {
    Printer printer;
    std::deque<fake::PageSetupAnswer> answers;
    std::vector<fake::PageSetupCall> calls;
    std::uint32_t error = 0;
    std::vector<fake::PrintJob> jobs;
    // An entry lasts from CreatePrinterSurface to DeletePrinterSurface; the record in `jobs` stays
    // behind.
    std::unordered_map<SurfaceHandle, LiveJob> live;
};
State& S() {
    static State s;
    return s;
}

LiveJob* JobOf(SurfaceHandle dc) {
    auto it = S().live.find(dc);
    return it == S().live.end() ? nullptr : &it->second;
}
fake::PrintJob& Record(const LiveJob& job) {
    return S().jobs[job.index];
}

void* CopyBlock(const std::vector<std::uint8_t>& bytes) {
    void* out = RtAlloc(bytes.size());
    if (out) std::memcpy(out, bytes.data(), bytes.size());
    return out;
}

}  // namespace

bool PageSetupDialog(PageSetup* setup) {
    if (setup == nullptr) {
        S().error = kCdErrStructSize;
        return false;
    }
    // Copied before the answer overwrites the margins, so the record shows what the caller passed
    // in.
    fake::PageSetupCall call{setup->owner, setup->margins, setup->setupIn != nullptr, {}};
    if (setup->setupIn) {
        const auto* p = static_cast<const std::uint8_t*>(setup->setupIn);
        call.block.assign(p, p + setup->setupInSize);
    }
    S().calls.push_back(call);

    // With an empty queue the answer keeps its default values.
    fake::PageSetupAnswer answer;
    if (!S().answers.empty()) {
        answer = S().answers.front();
        S().answers.pop_front();
    }
    // Cleared before the answer is looked at, so a refused dialog leaves no old block behind.
    setup->setupOut = nullptr;
    setup->setupOutSize = 0;
    if (!answer.ok) {
        S().error = answer.error;
        return false;
    }
    S().error = 0;
    if (!answer.keepMargins) setup->margins = answer.margins;
    if (!answer.noBlock) {
        std::vector<std::uint8_t> block = answer.block;
        // An answer without bytes gives back the caller's own block, or the default block if none
        // was passed.
        if (block.empty()) block = call.hadBlock ? call.block : fake::kDefaultSetupBlock;
        setup->setupOut = CopyBlock(block);
        // If the allocation fails, the size stays 0 and the dialog still succeeds.
        if (setup->setupOut) setup->setupOutSize = static_cast<std::uint32_t>(block.size());
    }
    return true;
}

std::uint32_t PageSetupError() {
    return S().error;
}

namespace printer {

SurfaceHandle CreatePrinterSurface(const void* setup, std::uint32_t size) {
    // Refused before a surface or a record is made, so a failed creation leaves no trace in
    // PrintJobs.
    if (S().printer.failCreate || setup == nullptr) return nullptr;
    SurfaceHandle dc = fake::CreateSurface(S().printer.dpi, S().printer.width, S().printer.height);
    fake::PrintJob job;
    const auto* p = static_cast<const std::uint8_t*>(setup);
    job.setup.assign(p, p + size);
    S().jobs.push_back(std::move(job));
    // The record was just appended, so its index is the count less one: 0 for the first job.
    S().live[dc] = LiveJob{S().jobs.size() - 1};
    return dc;
}

int StartPrintDocument(SurfaceHandle dc, const char16_t* documentName) {
    LiveJob* job = JobOf(dc);
    // One document per surface: the started flag stays set even after an end or an abort.
    if (job == nullptr || Record(*job).documentStarted) return 0;
    if (S().printer.failStartDoc) {
        // The record stays unstarted, so pages are refused, while GetPrintOutputProblem can now
        // give a reason.
        job->documentFailed = true;
        return 0;
    }
    Record(*job).documentStarted = true;
    Record(*job).documentName = documentName ? documentName : u"";
    return 1;
}

int StartPrintPage(SurfaceHandle dc) {
    LiveJob* job = JobOf(dc);
    if (job == nullptr || !Record(*job).documentStarted || Record(*job).documentEnded ||
        Record(*job).aborted || job->pageOpen)
        return 0;
    ++job->startPages;
    // With a threshold of 2 the first page starts and later attempts fail; 0 turns this off. A
    // failed attempt adds no page record.
    if (S().printer.failStartPageFrom > 0 && job->startPages >= S().printer.failStartPageFrom)
        return 0;
    // Drops what was drawn before the page began, so that the page's record holds its own drawing
    // alone.
    fake::ClearDrawCalls(dc);
    Record(*job).pages.push_back({});
    job->pageOpen = true;
    return 1;
}

int EndPrintPage(SurfaceHandle dc) {
    LiveJob* job = JobOf(dc);
    if (job == nullptr || !job->pageOpen) return 0;
    ++job->endPages;
    // The page's drawing is kept either way; a failed end leaves it unprinted.
    fake::PrintedPage& page = Record(*job).pages.back();
    page.calls = fake::DrawCalls(dc);
    fake::ClearDrawCalls(dc);
    job->pageOpen = false;
    // Checked after the page is closed, so a second EndPrintPage for the same page is refused
    // rather than tried again.
    if (S().printer.failEndPageFrom > 0 && job->endPages >= S().printer.failEndPageFrom) return 0;
    page.ended = true;
    return 1;
}

namespace {
// What was drawn on a page still open goes into its record, which stays unended.
void CloseOpenPage(SurfaceHandle dc, LiveJob& job) {
    if (!job.pageOpen) return;
    Record(job).pages.back().calls = fake::DrawCalls(dc);
    fake::ClearDrawCalls(dc);
    job.pageOpen = false;
}
}  // namespace

int EndPrintDocument(SurfaceHandle dc) {
    LiveJob* job = JobOf(dc);
    if (job == nullptr || !Record(*job).documentStarted || Record(*job).documentEnded ||
        Record(*job).aborted)
        return 0;
    CloseOpenPage(dc, *job);
    // Set before the failure switch is looked at: after a failed end, a further end or abort has
    // no effect on the record.
    Record(*job).documentEnded = true;
    if (!S().printer.failEndDoc) return 1;
    job->documentFailed = true;
    return 0;
}

bool GetPrintOutputProblem(SurfaceHandle dc, PrintProblem* problem) {
    const LiveJob* job = JobOf(dc);
    // Needs both a failed document step and a scripted file; a failed page alone gives no problem.
    if (job == nullptr || !job->documentFailed || S().printer.outputProblem.file.empty())
        return false;
    if (problem) *problem = S().printer.outputProblem;
    return true;
}

void AbortPrintDocument(SurfaceHandle dc) {
    LiveJob* job = JobOf(dc);
    if (job == nullptr || !Record(*job).documentStarted || Record(*job).documentEnded ||
        Record(*job).aborted)
        return;
    CloseOpenPage(dc, *job);
    Record(*job).aborted = true;
}

void DeletePrinterSurface(SurfaceHandle dc) {
    LiveJob* job = JobOf(dc);
    if (job == nullptr) return;
    fake::PrintJob& record = Record(*job);
    // Deleting the surface in the middle of a document counts as an abort; a finished document
    // keeps its state.
    if (record.documentStarted && !record.documentEnded && !record.aborted) {
        CloseOpenPage(dc, *job);
        record.aborted = true;
    }
    record.deleted = true;
    // `job` points into this map and is dead from here on; `record` lives in the jobs vector and
    // is not touched by the erase.
    S().live.erase(dc);
    fake::DestroySurface(dc);
}

}  // namespace printer

namespace fake {

int PrintJob::EndedPages() const {
    // An aborted job counts no pages, even those that ended. Otherwise three pages of which one
    // failed to end give 2.
    if (aborted) return 0;
    int n = 0;
    for (const PrintedPage& page : pages) n += page.ended ? 1 : 0;
    return n;
}

void QueuePageSetupAnswers(std::vector<PageSetupAnswer> answers) {
    S().answers.assign(answers.begin(), answers.end());
}
const std::vector<PageSetupCall>& PageSetupCalls() {
    return S().calls;
}
void SetPrinter(std::int32_t dpi, std::int32_t width, std::int32_t height) {
    S().printer.dpi = dpi;
    S().printer.width = width;
    S().printer.height = height;
}
void FailPrinterCreation(bool fail) {
    S().printer.failCreate = fail;
}
void FailStartDocument(bool fail) {
    S().printer.failStartDoc = fail;
}
void FailEndDocument(bool fail) {
    S().printer.failEndDoc = fail;
}
void SetPrintOutputProblem(const std::string& file, const std::string& reason) {
    S().printer.outputProblem = {PrintFailure::NotWritten, file, reason};
}
void FailStartPageFrom(int n) {
    S().printer.failStartPageFrom = n;
}
void FailEndPageFrom(int n) {
    S().printer.failEndPageFrom = n;
}
const std::vector<PrintJob>& PrintJobs() {
    return S().jobs;
}
int LivePrinterSurfaces() {
    return static_cast<int>(S().live.size());
}
void ResetPrinting() {
    // The state holds bare handles, so the surfaces must be destroyed before the map that lists
    // them goes.
    for (auto& [dc, job] : S().live) fake::DestroySurface(dc);
    // Swapped with a fresh state rather than assigned from a temporary, which an optimising GCC
    // takes for a read of uninitialised strings.
    State fresh;
    std::swap(S(), fresh);
}

}  // namespace fake
}  // namespace tavrel
