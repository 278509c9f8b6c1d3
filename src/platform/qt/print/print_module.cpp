// The printing module's side of print_module.h: the program's services the printing family calls,
// forwarded to the host table, and the one exported function.
#include "platform/qt/print/print_module.h"

#include "platform/memory.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_surface.h"

namespace tavrel {
namespace {
const qt::PrintHost* g_host = nullptr;
}  // namespace

void* RtAlloc(std::size_t size) {
    return g_host->rtAlloc(size);
}

namespace qt {

SurfaceHandle CreatePageSurface(std::function<QPainter*()> page, int dpiX, int dpiY,
                                QSize drawable) {
    return g_host->createPageSurface(std::move(page), dpiX, dpiY, drawable);
}

void DestroySurface(SurfaceHandle dc) {
    g_host->destroySurface(dc);
}

}  // namespace qt
}  // namespace tavrel

extern "C" __attribute__((visibility("default"))) const tavrel::qt::PrintModule* TavrelPrintModule(
    const tavrel::qt::PrintHost* host) {
    using namespace tavrel;
    if (host == nullptr || host->version != qt::kPrintModuleVersion) return nullptr;
    g_host = host;
    static const qt::PrintModule module = {
        qt::kPrintModuleVersion, PageSetupDialog, PageSetupError, OpenPrintJob,
        PrintJobSurface,         NextPrintPage,   ClosePrintJob,  AbortPrintJob,
        qt::SetPageSetupHook,
    };
    return &module;
}
