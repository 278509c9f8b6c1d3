#include <QCoreApplication>
#include <QMetaObject>

#include <optional>

#include "platform/message_loop.h"
#include "platform/qt/qt_window.h"

namespace tavrel {

namespace qt {
namespace {
// The last quit asked for since the main loop last started: Qt delivers the queued exit to
// whichever loop runs next, which may be a dialog's during the start, and the main loop that
// starts afterwards would never hear of it.
std::optional<int> g_quitAsked;
}  // namespace

std::optional<int> TakeQuitAskedBeforeLoop() {
    std::optional<int> asked = g_quitAsked;
    g_quitAsked.reset();
    return asked;
}
}  // namespace qt

void PostQuitMessage(int exitCode) {
    qt::g_quitAsked = exitCode;
    // Queued, as a posted quit message is: the handler that asked finishes first.
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    }
}

void PostTask(void (*task)()) {
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [task] { task(); }, Qt::QueuedConnection);
}

}  // namespace tavrel
