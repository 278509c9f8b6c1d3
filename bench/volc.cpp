// volc's compressor on the volume's text: the 47 article texts and the index data compressed one
// after another as `volc build` does. Counters: the compressed size as a share of the text.
//
// Goal: a ratio of at most 52.5% (what the records hold today) in under 5 ms for the volume.
#include <benchmark/benchmark.h>

#include "shipped_volume.h"

namespace tavrel {
namespace {

void BM_VolcCompressVolume(benchmark::State& state) {
    const auto& records = bench::ShippedRecords();
    if (records.empty()) {
        state.SkipWithError("volume/ does not compile");
        return;
    }
    std::size_t text = 0, packed = 0;
    for (auto _ : state) {
        text = packed = 0;
        for (const bench::ShippedRecord& r : records) {
            const volc::Bytes tokens = volc::Compress(r.text.data(), r.text.size());
            text += r.text.size();
            packed += tokens.size();
            benchmark::DoNotOptimize(tokens.data());
        }
    }
    state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(text);
    state.counters["text_bytes"] = static_cast<double>(text);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text));
}
BENCHMARK(BM_VolcCompressVolume)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrel

BENCHMARK_MAIN();
