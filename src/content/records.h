// Article records: find a record by number, check its header and decompress it.
//
// Record layout (all numbers unsigned 16-bit big-endian):
//   offset  size  field
//   0       2     payload length   record size - 6; at least 5
//   2       2     tag A            not read
//   4       2     tag B            not read
//   6       2     P                compressed length; not 0
//   8       2     T                text length after decompression; not 0
//   10      P     compressed data  PalmDoc token stream
//   10+P    4     trailer          four zero bytes, not read
//
// The result is a buffer of T + 2 bytes: the text, a NUL at T, a spare byte. It belongs to the
// caller and is released with RtFree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrel {

constexpr int kIndexRecordNumber = 31767;  // LoadRecord number of the index record (id 32767)

// The zero bytes that end an article after its last terminator: the end mark and two more.
inline constexpr std::size_t kArticleEndMarkZeros = 3;

// Failure codes stored through the optional `err` out-parameter.
enum : std::uint32_t {
    kRecordMissing = 1,      // no record with resource id 1000 + number
    kRecordUnloadable = 2,   // size 0, or cannot be loaded
    kRecordBadHeader = 3,    // payload length below 5, or P = 0
    kRecordNoText = 4,       // T = 0, or no source
    kRecordBufferError = 5,  // not exactly T bytes decoded, or the text lacks its end mark
    // No memory for the output. A code of its own, so that a caller can say that memory ran out
    // rather than that the record is missing.
    kRecordNoMemory = 6,
};

struct RecordDescriptor {
    const std::uint8_t* source;      // first compressed byte
    std::uint16_t compressedLength;  // P
    std::uint16_t textLength;        // T
};

// The text of record `number` (an ArticleNumber, or kIndexRecordNumber). Beyond the decoder's
// checks, the text's items must reach their end mark inside the text (an article: the end mark
// and two more zeros; the index: the five-byte end marker); a text whose walk would leave it is
// the buffer error, as a damaged token stream is.
std::uint8_t* LoadRecord(int number, std::uint32_t* err);
std::uint8_t* UnpackRecord(const std::uint8_t* payload, std::uint16_t payloadLength,
                           std::uint32_t* err);
std::uint8_t* Decompress(const RecordDescriptor& descriptor, std::uint32_t* err);

// The text of article `number` (1 to 47) as LoadRecord gives it, decoded once and kept for the
// rest of the session, so that searching the volume again does not decode every record again.
// The text belongs to the keeper: it stays valid until the next call for the same number or
// ReleaseKeptRecords. A record whose bytes have changed since (only a test's records do) is
// decoded again. Null, with LoadRecord's codes and message, when the record does not load; a
// failure is not kept. At most the 47 texts are kept, each beside a copy of its record. `size`,
// when given, gets the text's length T (its end mark and the zeros after it included).
const std::uint8_t* KeptRecordText(int number, std::uint32_t* err, std::size_t* size = nullptr);
void ReleaseKeptRecords();

}  // namespace tavrel
