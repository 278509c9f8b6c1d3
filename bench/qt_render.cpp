// Benchmark: RenderView of one screen page (800 x 600) of article 36 of the shipped volume on the
// Qt image surface, beside Qt drawing the same page's paragraphs with QTextLayout.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "qt_view_common.h"
#include "view/render.h"

namespace tavrel {
namespace {

// Both statics are set up on the first call only: the loader writes the size into `s` while `text`
// is initialised, so later calls hand back the same pointer and size, null included. That call
// also sets `g_app.font`, so a benchmark must call this before it reads the font.
std::uint8_t* Article(std::size_t* size) {
    static std::size_t s = 0;
    static std::uint8_t* text = [] {
        ClearAppState();
        g_app.font = {u"David CLM", 16, 1488};
        return bench::ShippedArticle(36, &s);
    }();
    *size = s;
    return text;
}

void BM_RenderView_OnePage(benchmark::State& state) {
    std::size_t size = 0;
    std::uint8_t* text = Article(&size);
    if (text == nullptr) {
        state.SkipWithError("no article in the linked volume");
        return;
    }
    SurfaceHandle dc = qt::CreateImageSurface(QSize(820, 620), 1.0, 96);
    Rect area{10, 10, 810, 610};
    TextView* view = CreateTextView(dc, &area, g_app.font, 100);
    LayoutText(view, text, false);
    view->options = kViewShowBackLinks;
    // Set after LayoutText, because the middle row is taken from the laid-out view's row count:
    // 900 rows would give top row 450.
    view->topRow = static_cast<std::uint16_t>(view->rowCount / 2);
    // One untimed draw, so that first-use costs stay out of the measured loop.
    RenderView(view, true);
    for (auto _ : state) {
        int r = RenderView(view, true);
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = view->rowsShown;
    benchmark::DoNotOptimize(qt::SurfaceImage(dc)->constBits());
    // Cleared before the view goes, since the benchmark library may run this function again and
    // Article returns the same pointer.
    view->text = nullptr;  // borrowed
    DestroyTextView(view, true);
    qt::DestroySurface(dc);
}
BENCHMARK(BM_RenderView_OnePage)->Unit(benchmark::kMicrosecond);

void BM_QTextLayout_DrawOnePage(benchmark::State& state) {
    std::size_t size = 0;
    std::uint8_t* text = Article(&size);
    if (text == nullptr) {
        state.SkipWithError("no article in the linked volume");
        return;
    }
    const auto paragraphs = bench::Paragraphs(text);
    const auto fonts = bench::FontsByKey(g_app.font);
    // Lay the paragraphs out once, starting from the middle, until a page of 600 px is full.
    std::vector<std::unique_ptr<QTextLayout>> page;
    qreal y = 0;
    // The height is tested only between paragraphs, so the last one is laid out whole and may end
    // below 600.
    for (std::size_t i = paragraphs.size() / 2; i < paragraphs.size() && y < 600; ++i) {
        auto layout =
            std::make_unique<QTextLayout>(paragraphs[i].text, fonts[paragraphs[i].attr & 0x1F]);
        // The low five bits of the attribute pick the font: 0xB2 & 0x1F is 18.
        QTextOption option(Qt::AlignRight);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::WordWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(800);
            // `y` runs on across paragraphs, so each layout holds page positions and all are drawn
            // from the one origin (10, 10).
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        page.push_back(std::move(layout));
    }
    QImage image(820, 620, QImage::Format_RGB32);
    for (auto _ : state) {
        // Opening and closing the painter is part of the measured time, as is the white fill that
        // erases the previous pass.
        QPainter p(&image);
        p.fillRect(QRect(10, 10, 800, 600), Qt::white);
        for (const auto& l : page) l->draw(&p, QPointF(10, 10));
    }
    state.counters["paragraphs"] = static_cast<double>(page.size());
}
BENCHMARK(BM_QTextLayout_DrawOnePage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrel

int main(int argc, char** argv) {
    // Must precede the application object, which picks its platform plugin when constructed; a
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
