#include <QCoreApplication>
#include <QMetaObject>

#include "platform/message_loop.h"

namespace tavrel {

void PostQuitMessage(int exitCode) {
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
