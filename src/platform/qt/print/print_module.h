// The printing module's interface: what the program and the printing module (print/, built as a
// shared object of its own with Qt Print Support) hand each other.
//
// Qt Print Support is loaded with the module at the first print rather than at every start:
// nothing needs it before Ctrl+P. The program finds the module at a fixed place beside its own
// executable (print_loader.cpp), calls its one exported function with the few services of the
// program the module uses, and gets back the printing family's functions (platform/printing.h).
// Qt side only.
#pragma once

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/handles.h"
#include "platform/printing.h"

class QDialog;
class QPainter;

namespace tavrel::qt {

// Raised whenever either table changes, so that a module of another build is refused.
inline constexpr std::uint32_t kPrintModuleVersion = 3;

// The program's services the module calls (the surface over the printer, the run-time
// allocator, so that a set-up block the module allocates is released by the program's RtFree).
struct PrintHost {
    std::uint32_t version;
    SurfaceHandle (*createPageSurface)(std::function<QPainter*()> page, int dpiX, int dpiY,
                                       QSize drawable);
    void (*destroySurface)(SurfaceHandle dc);
    void* (*rtAlloc)(std::size_t size);
};

// The printing family, as the module implements it.
struct PrintModule {
    std::uint32_t version;
    bool (*pageSetupDialog)(PageSetup* setup);
    std::uint32_t (*pageSetupError)();
    PrintJobHandle (*openPrintJob)(const void* setup, std::uint32_t size,
                                   const char16_t* documentName, PrintProblem* problem);
    SurfaceHandle (*printJobSurface)(PrintJobHandle job);
    bool (*nextPrintPage)(PrintJobHandle job);
    bool (*closePrintJob)(PrintJobHandle job, PrintProblem* problem);
    void (*abortPrintJob)(PrintJobHandle job);
    void (*setPageSetupHook)(std::function<void(QDialog*)> hook);
};

}  // namespace tavrel::qt

// The module's one exported function: its table, or null when `host` is of another version.
extern "C" const tavrel::qt::PrintModule* TavrelPrintModule(const tavrel::qt::PrintHost* host);
// The module's file name; it stands in the executable's folder (a build tree) or in
// TAVREL_PRINT_MODULE_DIR relative to it (an installed program).
inline constexpr const char* kPrintModuleFile = "tavrel-33-print.so";
