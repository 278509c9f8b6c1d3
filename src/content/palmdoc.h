// The PalmDoc (Palm DOC) LZ77 token decoder, shared by the reader's Decompress and by tools/volc,
// which decodes every record it compresses with this same code before it emits it.
//
// Token stream (i walks the P compressed bytes, o the T output bytes):
//   0x01..0x08  literal run: the next b bytes are copied as they are
//   0x00, 0x09..0x7F  the byte itself
//   0x80..0xBF  back-reference, two bytes: v = b * 256 + b2, distance = (v >> 3) & 0x7FF,
//               count = (v & 7) + 3; count bytes are copied one by one from o - distance, so a
//               count larger than the distance repeats the last distance bytes
//   0xC0..0xFF  a space followed by b XOR 0x80 (a byte 0x40..0x7F)
// Output stops as soon as o reaches T, in the middle of a token if need be; compressed bytes left
// over are ignored. Damaged data, which no record volc writes contains, fails the decode: a literal
// run or a back-reference whose bytes lie past P, a distance of 0, or a distance reaching before
// the start of the output. The decoder never reads outside in[0..P) nor writes outside out[0..T).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavrel {

// Decodes the P bytes at `in` into `out`, which has room for T bytes. True when exactly T bytes
// were produced from sound data; false for a stream that ends early or is damaged.
//
// Two loops: while at least 9 compressed bytes and 10 output bytes remain, no token can cross
// either end, so the bounds are not checked per byte and runs move in fixed-size blocks (a
// literal run copies 8 bytes and keeps b of them; a back-reference whose source ends before its
// destination starts copies 10). Near the ends the careful loop finishes byte by byte.
inline bool PalmDocDecode(const std::uint8_t* in, std::size_t P, std::uint8_t* out, std::size_t T) {
    std::size_t i = 0;
    std::size_t o = 0;
    while (i + 9 <= P && o + 10 <= T) {
        const std::uint8_t b = in[i++];
        if (b < 0x80) {
            if (b >= 0x01 && b <= 0x08) {
                std::memcpy(out + o, in + i, 8);  // i + 8 <= P and o + 8 <= T here
                i += b;
                o += b;
            } else {
                out[o++] = b;
            }
        } else if (b >= 0xC0) {
            out[o] = 0x20;
            out[o + 1] = static_cast<std::uint8_t>(b ^ 0x80);
            o += 2;
        } else {
            const unsigned v = (static_cast<unsigned>(b) << 8) | in[i++];
            const std::size_t distance = (v >> 3) & 0x7FF;
            const std::size_t count = (v & 7) + 3;
            if (distance == 0 || distance > o) return false;
            std::uint8_t* to = out + o;
            if (distance >= 10) {
                std::memcpy(to, to - distance, 10);  // o + 10 <= T; the two do not overlap
            } else {
                const std::uint8_t* from = to - distance;
                for (std::size_t k = 0; k < count; ++k) to[k] = from[k];
            }
            o += count;
        }
    }
    while (o < T && i < P) {
        const std::uint8_t b = in[i++];
        if (b >= 0x01 && b <= 0x08) {
            for (std::size_t k = 0; k < b && o < T; ++k) {
                if (i >= P) return false;  // the run lies past the compressed bytes
                out[o++] = in[i++];
            }
        } else if (b < 0x80) {
            out[o++] = b;
        } else if (b < 0xC0) {
            if (i >= P) return false;  // the second byte of the pair is missing
            const unsigned v = (static_cast<unsigned>(b) << 8) | in[i++];
            const std::size_t distance = (v >> 3) & 0x7FF;
            const std::size_t count = (v & 7) + 3;
            if (distance == 0 || distance > o) return false;
            for (std::size_t k = 0; k < count && o < T; ++k, ++o) out[o] = out[o - distance];
        } else {
            out[o++] = 0x20;
            if (o >= T) break;
            out[o++] = static_cast<std::uint8_t>(b ^ 0x80);
        }
    }
    return o == T;
}

}  // namespace tavrel
