// Entry point of the reader: the one file that starts Qt.
//
// It makes the application object, names the program for the desktop, and hands over to the
// reader's start-up sequence, which returns the process's exit code. SIGTERM, SIGHUP, SIGINT and
// the session manager's quit request close the main window as its close button does; running out
// of memory anywhere ends as the checked allocator's failure does (app/out_of_memory.h); losing
// the display connection still writes the settings (platform/qt/last_words.cpp).
#include <QApplication>
#include <QThreadPool>

#include "app/main_window.h"
#include "app/out_of_memory.h"
#include "app/reader_main.h"
#include "platform/qt/qt_session.h"
#include "platform/qt/qt_translate.h"
#include "platform/window_placement.h"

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
    return tavrel::ReaderMain(tavrel::kSwShowNormal);
}
