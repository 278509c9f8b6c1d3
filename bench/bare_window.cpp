// The start-up baseline: a bare Qt Widgets program that shows one empty window and reports its
// first paint the way the reader does (TAVREL_REPORT_FIRST_PAINT=1: "first-paint <wall-clock
// microseconds>" on stderr). bench/startup.sh runs it beside the reader. Not a Google Benchmark.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class Bare : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        if (reported_) return;
        reported_ = true;
        if (qEnvironmentVariableIntValue("TAVREL_REPORT_FIRST_PAINT") != 1) return;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "first-paint %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000);
        std::fflush(stderr);
    }

  private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Bare window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(760, 560);
    window.show();
    return QApplication::exec();
}
