// Article records: LoadRecord finds a record through the records family of the platform seam,
// UnpackRecord checks the payload header, Decompress runs the PalmDoc decoder (content/palmdoc.h)
// straight into the caller's buffer. The record layout is documented in content/records.h.
//
// Beyond what the shipped records need, nothing here trusts a length it did not check: a payload
// length larger than the record is cut to the bytes the record holds, a compressed length P larger
// than the payload can hold is the buffer error, and damaged token streams are the buffer error.
// A text that decodes cleanly must still reach its end mark inside the text, or the walkers of
// article items and index entries would run past the buffer: a missing one is the buffer error
// too, for the built-in records as for any others.
#include "content/records.h"

#include <cstring>

#include "content/index_data.h"
#include "content/palmdoc.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/records.h"

namespace tavrel {

namespace {

constexpr std::size_t kHeaderSize = 6;  // payload length, tag A, tag B

std::uint16_t BigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint8_t* Fail(std::uint32_t* err, std::uint32_t code) {
    if (err) *err = code;
    return nullptr;
}

std::uint8_t* BufferError(std::uint32_t* err) {
    ShowMessageBox(nullptr, "UnCompress() buffer error!", nullptr, kMbOk);
    return Fail(err, kRecordBufferError);
}

// Whether the text's items reach their end mark inside the text, walked as NextItem walks them
// but never past `length`: every item's terminator lies inside, and the end mark is followed by
// the two more zeros every article carries (content/article_format.h). With them, no walker of
// the items can leave the buffer.
bool ArticleEndsInItsEndMark(const std::uint8_t* text, std::size_t length) {
    std::size_t pos = 0;
    while (pos < length && text[pos] != 0) {
        if (length - pos < 2) return false;  // ItemAttr without its ItemParam
        const void* nul = std::memchr(text + pos + 2, 0, length - pos - 2);
        if (nul == nullptr) return false;  // the item runs to the end without its terminator
        pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - text) + 1;
    }
    return pos < length && length - pos >= kArticleEndMarkZeros && text[pos + 1] == 0 &&
           text[pos + 2] == 0;
}

// Whether index data's entries reach their five-byte end marker inside the data, walked by the
// bounded index walker (content/index_data.h).
bool IndexEndsInItsEndMarker(const std::uint8_t* data, std::size_t length) {
    std::size_t pos = 0;
    IndexEntry entry;
    IndexStep step;
    while ((step = NextIndexEntryIn(data, length, pos, entry)) == IndexStep::kEntry) {
    }
    if (step != IndexStep::kEnd || length - pos < kIndexEndMarkerSize) return false;
    for (std::size_t i = pos; i < pos + kIndexEndMarkerSize; ++i)
        if (data[i] != 0) return false;
    return true;
}

}  // namespace

std::uint8_t* LoadRecord(int number, std::uint32_t* err) {
    if (number < 1) return nullptr;
    const long id = 1000L + number;
    if (id > 0xFFFF) return Fail(err, kRecordMissing);
    const RecordBytes record = FindRecord(static_cast<std::uint16_t>(id));
    if (record.data == nullptr) return Fail(err, kRecordMissing);
    if (record.size == 0) return Fail(err, kRecordUnloadable);
    // A record too short for its header has no payload; one whose payload length claims more than
    // the record holds is read only as far as it goes.
    if (record.size < kHeaderSize) return Fail(err, kRecordBadHeader);
    std::size_t payloadLength = BigEndian16(record.data);
    if (payloadLength > record.size - kHeaderSize) payloadLength = record.size - kHeaderSize;
    const std::uint8_t* payload = record.data + kHeaderSize;
    std::uint8_t* text = UnpackRecord(payload, static_cast<std::uint16_t>(payloadLength), err);
    if (text == nullptr) return nullptr;
    const std::size_t length = BigEndian16(payload + 2);  // T, read by UnpackRecord above
    const bool ended = number == kIndexRecordNumber ? IndexEndsInItsEndMarker(text, length)
                                                    : ArticleEndsInItsEndMark(text, length);
    if (!ended) {
        RtFree(text);
        return BufferError(err);
    }
    return text;
}

std::uint8_t* UnpackRecord(const std::uint8_t* payload, std::uint16_t payloadLength,
                           std::uint32_t* err) {
    if (payload == nullptr || payloadLength < 5) return Fail(err, kRecordBadHeader);
    const std::uint16_t compressed = BigEndian16(payload);
    if (compressed == 0) return Fail(err, kRecordBadHeader);
    const std::uint16_t text = BigEndian16(payload + 2);
    // The decoder must not read past the record: a P beyond the payload is damaged data.
    if (text != 0 && compressed > payloadLength - 4) return BufferError(err);
    return Decompress(RecordDescriptor{payload + 4, compressed, text}, err);
}

std::uint8_t* Decompress(const RecordDescriptor& descriptor, std::uint32_t* err) {
    if (descriptor.textLength == 0 || descriptor.source == nullptr) {
        return Fail(err, kRecordNoText);
    }
    const std::size_t t = descriptor.textLength;
    auto* out = static_cast<std::uint8_t*>(RtAlloc(t + 2));
    if (out == nullptr) return Fail(err, kRecordNoMemory);
    if (!PalmDocDecode(descriptor.source, descriptor.compressedLength, out, t)) {
        RtFree(out);
        return BufferError(err);
    }
    out[t] = 0;
    out[t + 1] = 0;  // the spare byte: zero, so a walker that looks one past the NUL stays sane
    return out;
}

namespace {

// One kept article: its text and the record bytes it was decoded from.
struct KeptRecord {
    std::uint8_t* text = nullptr;
    std::uint8_t* record = nullptr;
    std::size_t size = 0;
    std::size_t textSize = 0;  // T
};
KeptRecord g_kept[48];

void Release(KeptRecord& k) {
    RtFree(k.text);
    RtFree(k.record);
    k = {};
}

}  // namespace

const std::uint8_t* KeptRecordText(int number, std::uint32_t* err, std::size_t* size) {
    if (number < 1) return nullptr;
    if (number > 47) return Fail(err, kRecordMissing);  // only the articles are kept
    KeptRecord& k = g_kept[number];
    const RecordBytes bytes = FindRecord(static_cast<std::uint16_t>(1000 + number));
    if (k.text != nullptr && bytes.data != nullptr && bytes.size == k.size &&
        std::memcmp(bytes.data, k.record, k.size) == 0) {
        if (size) *size = k.textSize;
        return k.text;
    }
    Release(k);
    std::uint8_t* text = LoadRecord(number, err);
    if (text == nullptr) return nullptr;
    auto* copy = static_cast<std::uint8_t*>(RtAlloc(bytes.size));
    if (copy == nullptr) {
        RtFree(text);
        return Fail(err, kRecordNoMemory);
    }
    std::memcpy(copy, bytes.data, bytes.size);
    // LoadRecord has checked the header: T, big-endian at byte 8, is the text's length.
    k = {text, copy, bytes.size, BigEndian16(bytes.data + 8)};
    if (size) *size = k.textSize;
    return text;
}

void ReleaseKeptRecords() {
    for (KeptRecord& k : g_kept) Release(k);
}

}  // namespace tavrel
