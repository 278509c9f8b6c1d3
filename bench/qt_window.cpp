// Benchmark: the real main window on the offscreen platform over the shipped volume, settings in
// a temporary folder. Right into article 36 (NextArticle from 35: decode, layout, repaint), a
// resize of the window on article 36 (new image, layout, paint), and opening the index dialog
// (Choose Section, closed once its first paint has been drawn), beside a QDialog holding a
// QListWidget of the 47 titles opened and closed the same way. The switch and the resize name Qt's
// layout of the same paragraphs (bench_qt_layout) as their anchor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include "app/commands.h"
#include "app/main_window.h"
#include "chooser/choose_dialog.h"
#include "content/index_data.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "resources/menu.h"
#include "settings/app_state.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

WindowHandle g_window = nullptr;

void BM_NextArticle_Into36(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        GoToArticle(g_window, 35, 0, false);
        state.ResumeTiming();
        NextArticle(g_window);
    }
    if (g_app.Lesson != 36) state.SkipWithError("Right did not reach article 36");
}
BENCHMARK(BM_NextArticle_Into36)->Unit(benchmark::kMillisecond);

void BM_Resize_Article36(benchmark::State& state) {
    GoToArticle(g_window, 36, 0, false);
    qt::MainWindow* w = qt::MainWindowOf(g_window);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        w->resize(wide ? 900 : 800, 640);
        QCoreApplication::processEvents();  // the resize and the paint it asks for
    }
    state.counters["rows"] = g_app.view ? g_app.view->rowCount : 0;
}
BENCHMARK(BM_Resize_Article36)->Unit(benchmark::kMillisecond);

// Rejects the modal dialog once it has been painted: the first paint event of the dialog or of a
// widget inside it, and the pass that paints the rest of it, which ends before the event loop
// runs the queued reject.
class RejectWhenPainted : public QObject {
  public:
    bool painted = false;
    void Watch(QWidget* dialog) {
        dialog_ = dialog;
        dialog->installEventFilter(this);
        for (QWidget* w : dialog->findChildren<QWidget*>()) w->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            QTimer::singleShot(0, dialog_, [d = dialog_] {
                if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
            });
        }
        return false;
    }

  private:
    QWidget* dialog_ = nullptr;
};

// Runs `open`, watching for the modal dialog it opens to be painted and closing it then. False
// when the dialog was never painted.
template <typename Open>
bool OpenAndCloseWhenPainted(Open open) {
    RejectWhenPainted watcher;
    QTimer::singleShot(0, [&watcher] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) watcher.Watch(d);
    });
    open();
    return watcher.painted;
}

void BM_OpenIndexDialog(benchmark::State& state) {
    int painted = 0;
    for (auto _ : state)
        painted += OpenAndCloseWhenPainted([] { DispatchCommand(g_window, kCmdChooseArticle); });
    if (painted != static_cast<int>(state.iterations()))
        state.SkipWithError("the index dialog was closed before it was painted");
}
BENCHMARK(BM_OpenIndexDialog)->Unit(benchmark::kMillisecond);

void BM_QDialog_ListWidget(benchmark::State& state) {
    QStringList titles;
    for (int i = 1; i <= 47; ++i) titles << QStringLiteral("Article %1").arg(i);
    int painted = 0;
    for (auto _ : state) {
        QDialog dialog(qt::MainWindowOf(g_window));
        auto* list = new QListWidget(&dialog);
        list->addItems(titles);
        (new QVBoxLayout(&dialog))->addWidget(list);
        dialog.resize(600, 450);
        painted += OpenAndCloseWhenPainted([&] { dialog.exec(); });
    }
    if (painted != static_cast<int>(state.iterations()))
        state.SkipWithError("the dialog was closed before it was painted");
}
BENCHMARK(BM_QDialog_ListWidget)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrel

int main(int argc, char** argv) {
    using namespace tavrel;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    if (!root.isValid()) return 2;
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = root.filePath(QString::fromLatin1(v));
        QDir().mkpath(dir);
        qputenv(v, dir.toUtf8());
    }
    QFile::setPermissions(root.filePath("XDG_RUNTIME_DIR"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(root.filePath("XDG_CONFIG_HOME/Korvane"));
    QFile reg(root.filePath("XDG_CONFIG_HOME/Korvane/registry.reg"));
    if (!reg.open(QIODevice::WriteOnly)) return 2;
    reg.write(QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"
                             "\"FontName\"=\"David CLM\"\n\"Flags\"=dword:%1\n"
                             "\"Lesson\"=dword:00000023\n"
                             "\"Width\"=dword:00000320\n\"Height\"=dword:00000280\n")
                  .arg(kDefaultFlags | kFlagChosenArticle, 8, 16, QLatin1Char('0'))
                  .toUtf8());
    reg.close();
    QApplication::setApplicationName(QStringLiteral("Tavrel - 33"));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ClearAppState();
    g_app.SurroundingGutter = 10;
    g_window = CreateMainWindow(kSwShowNormal);
    if (g_window == nullptr) return 2;
    qt::MainWindowOf(g_window)->InstallAccelerators(kAccelerators, kAcceleratorCount);
    QCoreApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qt::StopListeningForOtherStarts();
    return 0;
}
