#include <QCoreApplication>
#include <QMetaObject>

#include <optional>

#include "platform/message_loop.h"
#include "platform/qt/qt_window.h"

namespace tavrel {
namespace {
std::optional<int> g_quit;  // the code of the quit message, once delivered
}  // namespace

namespace qt {
bool QuitDelivered(int* exitCode) {
    if (!g_quit) return false;
    if (exitCode) *exitCode = *g_quit;
    return true;
}
}  // namespace qt

void PostQuitMessage(int exitCode) {
    // Queued, as a posted quit message is: the handler that asked finishes first.
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [exitCode] {
                g_quit = exitCode;
                QCoreApplication::exit(exitCode);
            },
            Qt::QueuedConnection);
    }
}

void PostTask(void (*task)()) {
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [task] { task(); }, Qt::QueuedConnection);
}

}  // namespace tavrel
