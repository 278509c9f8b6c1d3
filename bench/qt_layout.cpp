// Benchmark: LayoutText of article 36 of the shipped volume (the largest, about 59,000 bytes) at
// 800 pixels on the Qt surface, beside Qt's own QTextLayout breaking the same paragraphs in the
// same fonts and width. Runs on the offscreen platform.
//
// Growth: the whole article and its first items up to a quarter, a sixteenth and a sixty-fourth of
// it (the series 1x, 4x, 16x, 64x, 64x being all of it); the time per byte must stay flat (linear
// layout). The article is the series' top: four times it would pass the 65,535 bytes a text may
// hold, which the layout refuses. Goal: at most 0.05 times QTextLayout's time.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>

#include "qt_view_common.h"

namespace tavrel {
namespace {

struct Fixture {
    std::uint8_t* text = nullptr;
    std::size_t size = 0;
    int number = 0;
    Fixture() {
        ClearAppState();
        g_app.font = {u"David CLM", 16, 1488};
        number = 36;
        text = bench::ShippedArticle(number, &size);
    }
};
Fixture& F() {
    static Fixture f;
    return f;
}

void BM_LayoutText_Article36(benchmark::State& state) {
    if (F().text == nullptr) {
        state.SkipWithError("no article in the linked volume");
        return;
    }
    SurfaceHandle dc = qt::CreateImageSurface(QSize(820, 600), 1.0, 96);
    Rect area{10, 10, 810, 590};
    TextView* view = CreateTextView(dc, &area, g_app.font, 100);
    LayoutText(view, F().text, false);  // fonts and advance caches warm
    for (auto _ : state) {
        int r = LayoutText(view, F().text, false);
        benchmark::DoNotOptimize(r);
    }
    state.counters["lines"] = view->lineCount;
    state.counters["bytes"] = static_cast<double>(F().size);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * F().size));
    view->text = nullptr;  // borrowed
    DestroyTextView(view, true);
    qt::DestroySurface(dc);
}
BENCHMARK(BM_LayoutText_Article36)->Unit(benchmark::kMillisecond);

void BM_LayoutText_Growth(benchmark::State& state) {
    if (F().text == nullptr) {
        state.SkipWithError("no article in the linked volume");
        return;
    }
    // Items up to range/64 of the article, the title included; at 64 the whole article.
    const std::size_t budget = F().size * static_cast<std::size_t>(state.range(0)) / 64;
    std::vector<std::uint8_t> text = bench::RepeatedItems(F().text, budget, 1);
    SurfaceHandle dc = qt::CreateImageSurface(QSize(820, 600), 1.0, 96);
    Rect area{10, 10, 810, 590};
    TextView* view = CreateTextView(dc, &area, g_app.font, 100);
    LayoutText(view, text.data(), false);
    for (auto _ : state) {
        int r = LayoutText(view, text.data(), false);
        benchmark::DoNotOptimize(r);
    }
    state.counters["lines"] = view->lineCount;
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(text.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    view->text = nullptr;  // borrowed
    DestroyTextView(view, true);
    qt::DestroySurface(dc);
}
BENCHMARK(BM_LayoutText_Growth)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_QTextLayout_SameParagraphs(benchmark::State& state) {
    if (F().text == nullptr) {
        state.SkipWithError("no article in the linked volume");
        return;
    }
    const auto paragraphs = bench::Paragraphs(F().text);
    const auto fonts = bench::FontsByKey(g_app.font);
    int lines = bench::QtLayout(paragraphs, fonts, 800);
    for (auto _ : state) {
        lines = bench::QtLayout(paragraphs, fonts, 800);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * F().size));
}
BENCHMARK(BM_QTextLayout_SameParagraphs)->Unit(benchmark::kMillisecond);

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
