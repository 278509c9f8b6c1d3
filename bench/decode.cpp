// The record decoder (PalmDocDecode, what LoadRecord runs) on the 48 shipped records and on 1 MiB
// of volume text, beside a straightforward decoder written here from the token format: one token
// at a time, one byte at a time, every bound checked at every byte.
//
// Goal: at least 1.2 times the reference's throughput.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "content/palmdoc.h"
#include "shipped_volume.h"

namespace tavrel {
namespace {

// The token format as it is written down: 0x01..0x08 a literal run of that many bytes, 0x00 and
// 0x09..0x7F the byte itself, 0x80..0xBF with the next byte a back-reference (11-bit distance,
// count 3..10), 0xC0..0xFF a space and the byte XOR 0x80.
bool ReferenceDecode(const std::uint8_t* in, std::size_t p, std::uint8_t* out, std::size_t t) {
    std::size_t i = 0, o = 0;
    while (i < p && o < t) {
        unsigned b = in[i++];
        if (b >= 1 && b <= 8) {
            while (b-- > 0 && i < p && o < t) out[o++] = in[i++];
        } else if (b < 0x80) {
            out[o++] = static_cast<std::uint8_t>(b);
        } else if (b < 0xC0) {
            if (i >= p) return false;
            const unsigned v = (b << 8) | in[i++];
            const std::size_t distance = (v >> 3) & 0x7FF;
            std::size_t count = (v & 7) + 3;
            if (distance == 0 || distance > o) return false;
            while (count-- > 0 && o < t) {
                out[o] = out[o - distance];
                ++o;
            }
        } else {
            out[o++] = ' ';
            if (o < t) out[o++] = static_cast<std::uint8_t>(b ^ 0x80);
        }
    }
    return o == t;
}

struct Block {
    volc::Bytes tokens;
    std::size_t textLength;
};

// The shipped records as they are.
std::vector<Block> RecordBlocks() {
    std::vector<Block> out;
    for (const bench::ShippedRecord& r : bench::ShippedRecords()) {
        out.push_back({volc::Bytes(r.tokens(), r.tokens() + r.compressedLength()), r.text.size()});
    }
    return out;
}

// 1 MiB of the volume's article texts one after another (from the start again when they run
// out), cut into blocks of at most 65,535 bytes and compressed as volc compresses a record.
std::vector<Block> MebibyteBlocks() {
    volc::Bytes all;
    const auto& records = bench::ShippedRecords();
    while (!records.empty() && all.size() < (1u << 20)) {
        for (const bench::ShippedRecord& r : records)
            all.insert(all.end(), r.text.begin(), r.text.end());
    }
    all.resize(records.empty() ? 0 : (1u << 20));
    std::vector<Block> out;
    for (std::size_t at = 0; at < all.size(); at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, all.size() - at);
        out.push_back({volc::Compress(all.data() + at, n), n});
    }
    return out;
}

const std::vector<Block>& Blocks(int which) {
    static const std::vector<Block> records = RecordBlocks();
    static const std::vector<Block> mebibyte = MebibyteBlocks();
    return which == 0 ? records : mebibyte;
}

template <bool (*Decode)(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t)>
void Run(benchmark::State& state) {
    const std::vector<Block>& blocks = Blocks(static_cast<int>(state.range(0)));
    if (blocks.empty()) {
        state.SkipWithError("volume/ does not compile");
        return;
    }
    std::vector<std::uint8_t> out(65536 + 2);
    std::int64_t bytes = 0;
    for (const Block& b : blocks) {
        bytes += static_cast<std::int64_t>(b.textLength);
        if (!Decode(b.tokens.data(), b.tokens.size(), out.data(), b.textLength)) {
            state.SkipWithError("a block does not decode");
            return;
        }
    }
    for (auto _ : state) {
        for (const Block& b : blocks) {
            benchmark::DoNotOptimize(
                Decode(b.tokens.data(), b.tokens.size(), out.data(), b.textLength));
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetLabel(state.range(0) == 0 ? "48 shipped records" : "1 MiB of volume text");
}

void BM_PalmDocDecode(benchmark::State& state) {
    Run<PalmDocDecode>(state);
}
void BM_ReferenceDecode(benchmark::State& state) {
    Run<ReferenceDecode>(state);
}
BENCHMARK(BM_PalmDocDecode)->Arg(0)->Arg(1);
BENCHMARK(BM_ReferenceDecode)->Arg(0)->Arg(1);

}  // namespace
}  // namespace tavrel

BENCHMARK_MAIN();
