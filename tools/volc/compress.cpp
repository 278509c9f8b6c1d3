// The PalmDoc compressor and the record header.
//
// Compressor: one greedy left-to-right pass. At each position it looks for the longest earlier
// occurrence (3 to 10 bytes, at a distance of 1 to 2047; the copy may overlap the bytes it makes)
// through a hash chain over three-byte prefixes, newest first, at most kChainDepth links deep, so
// a 60 KB text compresses in milliseconds. Without a match of 3 bytes:
//   space + a byte 0x40..0x7F   one byte, the second XOR 0x80 (0xC0..0xFF)
//   0x01..0x08 and 0x80..0xFF   a literal run: a count byte 1..8, then that many bytes as they are
//   0x00 and 0x09..0x7F         the byte itself
// The output depends only on the input (no clocks, no addresses), so builds are reproducible.
//
// Record (all numbers unsigned 16-bit big-endian):
//   0   payload length = P + 8     2   tag A     4   tag B
//   6   P                          8   T         10  P token bytes, then four zero bytes
#include <algorithm>
#include <array>
#include <cstring>

#include "content/palmdoc.h"
#include "volc/volc.h"

namespace tavrel::volc {

namespace {
constexpr std::size_t kMaxDistance = 2047;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 10;
constexpr int kChainDepth = 128;
constexpr int kHashBits = 13;

unsigned Hash3(const std::uint8_t* p) {
    const unsigned v = (p[0] << 16) | (p[1] << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

bool NeedsLiteral(std::uint8_t b) {
    return (b >= 0x01 && b <= 0x08) || b >= 0x80;
}

void PutU16(Bytes& out, std::size_t at, std::size_t v) {
    out[at] = static_cast<std::uint8_t>(v >> 8);
    out[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}
std::size_t GetU16(const Bytes& in, std::size_t at) {
    return (in[at] << 8) | in[at + 1];
}
}  // namespace

Bytes Compress(const std::uint8_t* text, std::size_t n) {
    Bytes out;
    out.reserve(n / 2 + 16);
    std::array<std::int32_t, 1u << kHashBits> head;
    head.fill(-1);
    std::vector<std::int32_t> prev(n, -1);
    auto insert = [&](std::size_t p) {
        if (p + kMinMatch > n) return;
        const unsigned h = Hash3(text + p);
        prev[p] = head[h];
        head[h] = static_cast<std::int32_t>(p);
    };

    std::size_t i = 0;
    while (i < n) {
        std::size_t bestLength = 0, bestDistance = 0;
        if (i + kMinMatch <= n) {
            const std::size_t limit = std::min(kMaxMatch, n - i);
            int depth = 0;
            for (std::int32_t c = head[Hash3(text + i)]; c >= 0 && depth < kChainDepth;
                 c = prev[static_cast<std::size_t>(c)], ++depth) {
                const std::size_t distance = i - static_cast<std::size_t>(c);
                if (distance > kMaxDistance) break;  // the chain only gets older
                std::size_t length = 0;
                while (length < limit && text[c + length] == text[i + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == limit) break;
                }
            }
        }
        if (bestLength >= kMinMatch) {
            const std::size_t v = 0x8000 | (bestDistance << 3) | (bestLength - kMinMatch);
            out.push_back(static_cast<std::uint8_t>(v >> 8));
            out.push_back(static_cast<std::uint8_t>(v & 0xFF));
            for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
            continue;
        }
        const std::uint8_t b = text[i];
        if (b == 0x20 && i + 1 < n && text[i + 1] >= 0x40 && text[i + 1] <= 0x7F) {
            out.push_back(static_cast<std::uint8_t>(text[i + 1] ^ 0x80));
            insert(i);
            insert(i + 1);
            i += 2;
            continue;
        }
        if (NeedsLiteral(b)) {
            std::size_t j = i;
            while (j < n && j - i < 8 && NeedsLiteral(text[j])) ++j;
            out.push_back(static_cast<std::uint8_t>(j - i));
            for (; i < j; ++i) {
                out.push_back(text[i]);
                insert(i);
            }
            continue;
        }
        out.push_back(b);
        insert(i);
        ++i;
    }
    return out;
}

Bytes BuildRecord(std::uint16_t tagA, std::uint16_t tagB, const Bytes& text, std::string& reason) {
    if (text.empty()) {
        reason = "the text is empty";
        return {};
    }
    if (text.size() > kMaxText) {
        reason = "the text is " + std::to_string(text.size()) + " bytes, more than 65,535";
        return {};
    }
    const Bytes tokens = Compress(text.data(), text.size());
    if (tokens.size() + 8 > 0xFFFF) {
        reason = "the compressed text does not fit a record";
        return {};
    }
    // Never emit a record the reader would refuse: decode it exactly as the reader does.
    Bytes check(text.size());
    if (!PalmDocDecode(tokens.data(), tokens.size(), check.data(), check.size()) || check != text) {
        reason = "the compressed text does not decode to the text (compressor fault)";
        return {};
    }
    Bytes record(10 + tokens.size() + 4, 0);
    PutU16(record, 0, tokens.size() + 8);
    PutU16(record, 2, tagA);
    PutU16(record, 4, tagB);
    PutU16(record, 6, tokens.size());
    PutU16(record, 8, text.size());
    std::memcpy(record.data() + 10, tokens.data(), tokens.size());
    return record;
}

bool RecordText(const Bytes& record, Bytes& text) {
    if (record.size() < 10) return false;
    const std::size_t payload = GetU16(record, 0);
    if (payload < 5 || payload > record.size() - 6) return false;
    const std::size_t p = GetU16(record, 6);
    const std::size_t t = GetU16(record, 8);
    if (p == 0 || t == 0 || p > payload - 4) return false;
    text.assign(t, 0);
    return PalmDocDecode(record.data() + 10, p, text.data(), t);
}

}  // namespace tavrel::volc
