// The printing family in the program: each call goes to the printing module
// (print/print_module.h), loaded at the first call from a fixed place beside the executable.
//
// Only that place is tried: the folder of the running executable (a build tree), then
// TAVREL_PRINT_MODULE_DIR relative to it (an installed program); no search path and nothing from
// the environment decides what code is loaded. When the module cannot be loaded, printing fails as
// a page-setup dialog that cannot start does (kCdErrInitialization), and says why on stderr once.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "platform/memory.h"
#include "platform/printing.h"
#include "platform/qt/print/print_module.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_surface.h"

#ifndef TAVREL_PRINT_MODULE_DIR
#define TAVREL_PRINT_MODULE_DIR "../lib/tavrel-33"
#endif

namespace tavrel {
namespace {

// The folder of the running executable, with its final slash; empty when it cannot be read.
std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string exe(path, static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

const qt::PrintHost kHost = {qt::kPrintModuleVersion, qt::CreatePageSurface, qt::DestroySurface,
                             RtAlloc};

// The module's table, loaded once; null when it cannot be had (then never tried again).
const qt::PrintModule* Module() {
    static const qt::PrintModule* module = [] {
        const std::string folder = ExecutableFolder();
        std::string reason = "the executable's folder is unknown";
        if (folder.empty()) {
            std::fprintf(stderr, "tavrel-33: printing is not available: %s\n", reason.c_str());
            return static_cast<const qt::PrintModule*>(nullptr);
        }
        for (const std::string& dir : {folder, folder + TAVREL_PRINT_MODULE_DIR "/"}) {
            void* handle = dlopen((dir + kPrintModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) {
                reason = dlerror();
                continue;
            }
            using Entry = const qt::PrintModule* (*)(const qt::PrintHost*);
            auto entry = reinterpret_cast<Entry>(dlsym(handle, "TavrelPrintModule"));
            const qt::PrintModule* table = entry ? entry(&kHost) : nullptr;
            if (table != nullptr && table->version == qt::kPrintModuleVersion) return table;
            reason = "a printing module of another build";
            dlclose(handle);
        }
        std::fprintf(stderr, "tavrel-33: printing is not available: %s\n", reason.c_str());
        return static_cast<const qt::PrintModule*>(nullptr);
    }();
    return module;
}

bool g_loadFailed = false;  // the last PageSetupDialog could not reach the module

}  // namespace

bool PageSetupDialog(PageSetup* setup) {
    const qt::PrintModule* m = Module();
    g_loadFailed = m == nullptr;
    return m != nullptr && m->pageSetupDialog(setup);
}

std::uint32_t PageSetupError() {
    if (g_loadFailed) return kCdErrInitialization;
    const qt::PrintModule* m = Module();
    return m ? m->pageSetupError() : kCdErrInitialization;
}

PrintJobHandle OpenPrintJob(const void* setup, std::uint32_t size, const char16_t* documentName,
                            PrintProblem* problem) {
    const qt::PrintModule* m = Module();
    if (m) return m->openPrintJob(setup, size, documentName, problem);
    if (problem) *problem = {PrintFailure::NoPrinter, {}, {}};
    return nullptr;
}

// A job exists only where the module was loaded.
SurfaceHandle PrintJobSurface(PrintJobHandle job) {
    return job ? Module()->printJobSurface(job) : nullptr;
}

bool NextPrintPage(PrintJobHandle job) {
    return job && Module()->nextPrintPage(job);
}

bool ClosePrintJob(PrintJobHandle job, PrintProblem* problem) {
    return job && Module()->closePrintJob(job, problem);
}

void AbortPrintJob(PrintJobHandle job) {
    if (job) Module()->abortPrintJob(job);
}

namespace qt {
void SetPageSetupHook(std::function<void(QDialog*)> hook) {
    if (const PrintModule* m = Module()) m->setPageSetupHook(std::move(hook));
}
}  // namespace qt

}  // namespace tavrel
