// Entry point of the reader: the one file that starts Qt.
//
// It makes the application object, names the program for the desktop, and hands over to the
// reader's start-up sequence, which returns the process's exit code. SIGTERM, SIGHUP, SIGINT and
// the session manager's quit request close the main window as its close button does; running out
// of memory anywhere ends as the checked allocator's failure does (app/out_of_memory.h); losing
// the display connection still writes the settings (platform/qt/last_words.cpp).
#include <QApplication>
#include <QThreadPool>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

#include "app/main_window.h"
#include "app/out_of_memory.h"
#include "app/reader_main.h"
#include "platform/qt/qt_session.h"
#include "platform/qt/qt_translate.h"
#include "platform/window_placement.h"

namespace {
// Everything of the reader is written and closed once its start-up sequence returns; what is
// left is Qt's own teardown. Qt's Wayland client (6.4) can deadlock there on a busy machine: the
// main thread waits to join the client's event thread, which waits in wl_display_read_events
// for a read that never comes. The process would never end and would keep the single-instance
// lock, and a later start would find a reader that no longer answers. A teardown that has not
// ended the process within kTeardownSeconds is cut short with the reader's exit code.
constexpr int kTeardownSeconds = 10;
void EndIfTeardownHangs(int code) {
    try {
        std::thread([code] {
            std::this_thread::sleep_for(std::chrono::seconds(kTeardownSeconds));
            std::fflush(nullptr);
            std::_Exit(code);
        }).detach();
    } catch (const std::exception&) {
        // No thread to be had: the teardown runs unguarded, as it always did.
    }
}
}  // namespace

int main(int argc, char** argv) {
    // First, so that running out of memory anywhere, Qt's start included, ends in the orderly
    // shutdown rather than in std::terminate.
    tavrel::InstallOutOfMemoryHandling();
    // Qt 6 scales by the screen's device pixel ratio and keeps pixmaps at that ratio by itself;
    // fractional ratios are passed through so that the view's image matches the screen exactly.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Qt's own event dispatcher, not GLib's: GLib ends the process on any failed allocation,
    // which would leave no way to the orderly shutdown.
    qputenv("QT_NO_GLIB", "1");
    // The application name is what a screen reader calls the program. The desktop matches a
    // window to its menu entry by the entry's name, the component id: the desktop file name,
    // which is the Wayland app id and the class of X11's WM_CLASS (platform/qt sets that).
    QApplication::setApplicationName(QStringLiteral("Tavrel - 33"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setDesktopFileName(QString::fromLatin1(tavrel::kDesktopId));
    QApplication app(argc, argv);
    // English unless the locale asks for a language the reader is translated into.
    tavrel::qt::LoadTranslations();
    // The program ends when the reader posts its quit message, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's raster engine hands large blended fills (the scroll bar's gradients) to the global
    // thread pool, which would start a thread per processor for the first paint. The reader runs
    // on one thread; the pool's one thread does those fills without a thread, a stack and an
    // allocator arena per processor (about 0.2 MB resident at start).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    tavrel::qt::CloseOnSessionEnd();
    tavrel::qt::WriteLastWordsOnExit();
    // No command line is read; the desktop starts the program in the normal show state.
    const int code = tavrel::ReaderMain(tavrel::kSwShowNormal);
    EndIfTeardownHangs(code);
    return code;  // the application object is torn down after this
}
