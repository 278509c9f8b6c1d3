// Benchmark: LayoutText of article 36 of the shipped volume (its longest, about 59 KB) on the Qt
// surface at 800 pixels and at 3 pixels, where nearly every line holds one character. Measuring
// converts only what a line can hold, so the narrow layout is linear too: its time stays within a
// small multiple of the wide one (goal: at most 3 times). The 800-pixel run is the baseline.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "qt_view_common.h"

namespace tavrel {
namespace {

constexpr int kArticle = 36;

std::uint8_t* Article() {
    static std::uint8_t* text = [] {
        ClearAppState();
        g_app.font = {u"David CLM", 16, 1488};
        return LoadRecord(kArticle, nullptr);
    }();
    return text;
}

void BM_LayoutText_Article36(benchmark::State& state) {
    std::uint8_t* text = Article();
    if (text == nullptr) {
        state.SkipWithError("article 36 does not load");
        return;
    }
    const auto width = static_cast<std::int32_t>(state.range(0));
    SurfaceHandle dc = qt::CreateImageSurface(QSize(820, 600), 1.0, 96);
    Rect area{10, 10, 10 + width, 590};
    TextView* view = CreateTextView(dc, &area, g_app.font, 100);
    LayoutText(view, text, false);  // fonts, advance caches and the line table warm
    for (auto _ : state) {
        int r = LayoutText(view, text, false);
        benchmark::DoNotOptimize(r);
    }
    state.counters["lines"] = view->lineCount;
    state.counters["bytes"] = static_cast<double>(bench::ArticleSize(text));
    view->text = nullptr;  // borrowed
    DestroyTextView(view, true);
    qt::DestroySurface(dc);
}
BENCHMARK(BM_LayoutText_Article36)->Arg(800)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrel

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
