// The start-up baselines of bench/startup.sh: a bare Qt Widgets program that shows one window and
// reports its first paint the way the reader does (TAVREL_REPORT_FIRST_PAINT=1: "first-paint
// <wall-clock microseconds> <process CPU microseconds>" on stderr). Not a Google Benchmark.
//
//   bench_bare_window           one empty white window
//   bench_bare_window --fair    the same window with a menu bar (the reader's six menus) and one
//                               line of Hebrew drawn in the reader's face and size: what any
//                               reader of this kind pays for its font database and menus
//   bench_bare_window --fair-scroll the fair window with a vertical scroll bar beside the line, as
//                               the reader's view has
#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

void ReportFirstPaint(bool& reported) {
    if (reported) return;
    reported = true;
    if (qEnvironmentVariableIntValue("TAVREL_REPORT_FIRST_PAINT") != 1) return;
    timespec now{}, cpu{};
    clock_gettime(CLOCK_REALTIME, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::fprintf(stderr, "first-paint %lld %lld\n",
                 static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000,
                 static_cast<long long>(cpu.tv_sec) * 1000000LL + cpu.tv_nsec / 1000);
    std::fflush(stderr);
}

class Bare : public QWidget {
  public:
    explicit Bare(bool hebrew) : hebrew_(hebrew) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (hebrew_) {
            QFont font(QStringLiteral("David CLM"));
            font.setPixelSize(21);  // 16 points at 96 DPI, the reader's default size
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignRight | Qt::AlignTop,
                       QString::fromUtf8("בראשית ברא אלהים את השמים ואת הארץ"));
        }
        ReportFirstPaint(reported_);
    }

  private:
    bool hebrew_;
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const bool scroll = argc > 1 && std::strcmp(argv[1], "--fair-scroll") == 0;
    const bool fair = scroll || (argc > 1 && std::strcmp(argv[1], "--fair") == 0);
    QApplication app(argc, argv);
    if (!fair) {
        Bare window(false);
        window.setWindowTitle(QStringLiteral("bare window"));
        window.resize(760, 560);
        window.show();
        return QApplication::exec();
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    for (const char* title : {"&File", "&Edit", "&Article", "&Search", "&Options", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    if (scroll) {
        auto* central = new QWidget;
        auto* row = new QHBoxLayout(central);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new Bare(true), 1);
        row->addWidget(new QScrollBar(Qt::Vertical));
        window.setCentralWidget(central);
    } else {
        window.setCentralWidget(new Bare(true));
    }
    window.resize(760, 560);
    window.show();
    return QApplication::exec();
}
