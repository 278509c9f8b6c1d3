// Copy of a long article: the text extraction (measure, then write through the letter conversion),
// the RTF body (length pass, then writing pass) and the whole command on the fake clipboard.
//
// Baseline: the same bytes widened to UTF-16 one by one into a buffer allocated once, the least
// any extraction must do.
// The article is built here: 1,200 Hebrew paragraphs and notes of about 40 letters, some digits
// and Latin capitals, rules and links, about 55 kB like the longest articles of the volume.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/article_format.h"
#include "export/clipboard.h"
#include "export/rtf_writer.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "settings/app_state.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

std::vector<std::uint8_t> LongArticle() {
    std::vector<std::uint8_t> out;
    auto item = [&](std::uint8_t attr, std::uint8_t param, const std::string& text) {
        out.push_back(attr);
        out.push_back(param);
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    };
    item(0xDC, 0, "abc def");
    for (int i = 0; i < 1200; ++i) {
        std::string text;
        for (int w = 0; w < 8; ++w) {
            for (int c = 0; c < 5; ++c)
                text.push_back(static_cast<char>(0x61 + (i * 7 + w * 3 + c) % 27));
            text.push_back(' ');
        }
        text += (i % 5 == 0) ? "(12) ABC." : ".";
        item(i % 2 ? 0xB2 : 0xB1, i % 2 ? 12 : 0, text);
        if (i % 100 == 0) item(0xC7, 0xD2, "");
    }
    item(0xD7, 0xA0, "\x05 link");
    out.insert(out.end(), {0, 0, 0});
    return out;
}

struct Fixture {
    Fixture() {
        ClearAppState();
        g_app.font = {u"David", 12, 1488};
        bytes = LongArticle();
        MeasureArticleText(bytes.data(), &sums);
        buffer.resize(ArticleTextCapacity(sums) + 1);
    }
    ~Fixture() { FreeConvBuffer(); }
    std::vector<std::uint8_t> bytes;
    ArticleTextSums sums{};
    std::vector<char16_t> buffer;
};

void BM_WidenBaseline(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        std::vector<char16_t> out(f.bytes.size() + 1);
        for (std::size_t i = 0; i < f.bytes.size(); ++i) out[i] = f.bytes[i];
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.bytes.size()));
}

void BM_ExtractArticleText(benchmark::State& state) {
    Fixture f;
    g_app.Flags = state.range(0) ? kFlagReverse : 0;
    for (auto _ : state) {
        ArticleTextSums sums;
        MeasureArticleText(f.bytes.data(), &sums);
        std::vector<char16_t> out(ArticleTextCapacity(sums) + 1);
        benchmark::DoNotOptimize(
            ExtractArticleText(f.bytes.data(), out.data(), out.size() * 2, state.range(0) != 0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.bytes.size()));
    state.SetLabel(state.range(0) ? "turned to reading order" : "stored order");
}

void BM_BuildRtfBody(benchmark::State& state) {
    Fixture f;
    g_app.Flags = kFlagReverse;
    ExtractArticleText(f.bytes.data(), f.buffer.data(), f.buffer.size() * 2, true);
    for (auto _ : state) {
        char* body = BuildRtfBody(f.buffer.data());
        benchmark::DoNotOptimize(body);
        RtFree(body);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.bytes.size()));
}

void BM_CopyArticle(benchmark::State& state) {
    Fixture f;
    g_app.font.FontAsciiBase = static_cast<std::int32_t>(state.range(0));
    SurfaceHandle dc = fake::CreateSurface();
    TextView* view = CreateTextView(dc, nullptr, g_app.font, 0);
    view->text = static_cast<std::uint8_t*>(RtAlloc(f.bytes.size()));
    std::memcpy(view->text, f.bytes.data(), f.bytes.size());
    for (auto _ : state) benchmark::DoNotOptimize(CopyArticle(view, false));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.bytes.size()));
    state.SetLabel(state.range(0) > 256 ? "RTF" : "Unicode text");
    DestroyTextView(view, true);
    fake::DestroySurface(dc);
    fake::ResetClipboard();
}

BENCHMARK(BM_WidenBaseline);
BENCHMARK(BM_ExtractArticleText)->Arg(0)->Arg(1);
BENCHMARK(BM_BuildRtfBody);
BENCHMARK(BM_CopyArticle)->Arg(224)->Arg(1488);

}  // namespace
}  // namespace tavrel

BENCHMARK_MAIN();
