// Article records: LoadRecord finds a record through the records family of the platform seam,
// UnpackRecord checks the payload header, Decompress runs the PalmDoc decoder (content/palmdoc.h)
// straight into the caller's buffer. The record layout is documented in content/records.h.
//
// Beyond what the shipped records need, nothing here trusts a length it did not check: a payload
// length larger than the record is cut to the bytes the record holds, a compressed length P larger
// than the payload can hold is the buffer error, and damaged token streams are the buffer error.
#include "content/records.h"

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
    return UnpackRecord(record.data + kHeaderSize, static_cast<std::uint16_t>(payloadLength), err);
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
    if (out == nullptr) return Fail(err, kRecordUnloadable);
    if (!PalmDocDecode(descriptor.source, descriptor.compressedLength, out, t)) {
        RtFree(out);
        return BufferError(err);
    }
    out[t] = 0;
    out[t + 1] = 0;  // the spare byte: zero, so a walker that looks one past the NUL stays sane
    return out;
}

}  // namespace tavrel
