// Termination signals and the session manager's quit request as the window's close.
//
// A signal handler may do next to nothing: it writes the signal number to a pipe, and a socket
// notifier reads it in the event loop, where the close runs as an ordinary event. (The session
// manager's "die" needs nothing here: Qt turns it into a Quit event, which asks every window to
// close, and the main window's close runs the exit sequence.)
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_session.h"
#include "platform/qt/qt_window.h"
#include "platform/window.h"

namespace tavrel::qt {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_loopRuns = 0;

void OnSignal(int signal) {
    if (!g_loopRuns) {
        // Nothing to close yet: end as the signal would have.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    const char byte = static_cast<char>(signal);
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void CloseForSessionEnd() {
    // A modal dialog first, as if its own close were pressed; its loop ends, then the next round.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        if (modal->isVisible())
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
        QTimer::singleShot(0, QCoreApplication::instance(), [] { CloseForSessionEnd(); });
        return;
    }
    bool any = false;
    for (const auto& w : MainWindows()) {
        if (!w) continue;
        any = true;
        w->DeliverClose();
    }
    if (!any) QCoreApplication::exit(0);
}

void CloseOnSessionEnd() {
    if (g_pipe[0] >= 0) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        CloseForSessionEnd();
    });
    // The first event loop to run, the main one or a dialog's, makes signals close the window.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { g_loopRuns = 1; });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

}  // namespace tavrel::qt
