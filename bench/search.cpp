// The matcher over the whole shipped volume: what one Search Again pays in matching when the
// pattern is nowhere (every article's text split into items and scanned back to front), for a
// plain word and for one with both wildcards. Decompression is not included.
//
// Baseline: std::search with the Boyer-Moore-Horspool searcher over the same bytes, for the plain
// word (a forward scan that neither splits items nor honours wildcards).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "search/matcher.h"
#include "settings/app_state.h"
#include "volc/volc.h"

namespace tavrel {
namespace {

const std::vector<volc::Bytes>& Texts() {
    static const std::vector<volc::Bytes> texts = [] {
        std::vector<volc::Bytes> out;
        volc::Volume volume;
        volc::Diagnostics diag;
        if (!volc::CompileVolume(TAVREL_SOURCE_DIR "/volume", volume, diag)) return out;
        for (const auto& [id, record] : volume.records) {
            volc::Bytes text;
            if (id != 32767 && volc::RecordText(record, text)) {
                text.insert(text.end(), {0, 0, 0});
                out.push_back(std::move(text));
            }
        }
        return out;
    }();
    return texts;
}

std::int64_t VolumeBytes() {
    std::int64_t n = 0;
    for (const volc::Bytes& t : Texts()) n += static_cast<std::int64_t>(t.size());
    return n;
}

// Letter codes that occur in the volume, in an order that does not.
constexpr const char* kPlain = "qwvuts";
constexpr const char* kWild = "q?w*vuts";

void BM_FindPatternWholeVolume(benchmark::State& state) {
    const char* pattern = state.range(0) ? kWild : kPlain;
    std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
    std::strcpy(g_app.SearchString, pattern);
    for (auto _ : state) {
        int found = 0;
        for (const volc::Bytes& t : Texts()) {
            std::uint16_t length = 0;
            found += FindPattern(t.data(), 0, &length) != 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * VolumeBytes());
    state.SetLabel(state.range(0) ? "pattern with ? and *" : "plain word");
}

void BM_StdSearchWholeVolume(benchmark::State& state) {
    const std::string word = kPlain;
    const std::boyer_moore_horspool_searcher searcher(word.begin(), word.end());
    for (auto _ : state) {
        int found = 0;
        for (const volc::Bytes& t : Texts())
            found += std::search(t.begin(), t.end(), searcher) != t.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * VolumeBytes());
    state.SetLabel("baseline: std::search, Boyer-Moore-Horspool");
}

BENCHMARK(BM_FindPatternWholeVolume)->Arg(0)->Arg(1);
BENCHMARK(BM_StdSearchWholeVolume);

}  // namespace
}  // namespace tavrel

BENCHMARK_MAIN();
