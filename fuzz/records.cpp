// Fuzz target: outside bytes as an article record.
//   The input, read as a record payload (P, T, tokens), goes through UnpackRecord; the same bytes
//   with a record header in front go through LoadRecord from the fake record store. Every result
//   must be exactly T bytes and a NUL, with the spare byte zeroed, and what LoadRecord hands out
//   must reach the article end mark and its zeros inside the text; nothing may be read or written
//   outside the buffers (the sanitizers watch).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/article_format.h"
#include "content/records.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"

using tavrel::kArticleEndMarkZeros;

namespace {

void Check(std::uint8_t* text, const std::uint8_t* payload, std::size_t size, bool endMark) {
    if (text == nullptr) return;
    const std::size_t t = size >= 4 ? static_cast<std::size_t>((payload[2] << 8) | payload[3]) : 0;
    if (t == 0 || text[t] != 0 || text[t + 1] != 0) __builtin_trap();
    if (endMark) {  // the items and the end mark's zeros lie inside the text
        std::size_t pos = 0;
        tavrel::ArticleItem item;
        while (tavrel::NextItem(text, pos, item))
            if (pos >= t) __builtin_trap();
        if (t - pos < kArticleEndMarkZeros || text[pos + 1] != 0 || text[pos + 2] != 0)
            __builtin_trap();
    }
    tavrel::RtFree(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrel;
    const auto length = static_cast<std::uint16_t>(size > 0xFFFF ? 0xFFFF : size);
    std::uint32_t err = 0;
    Check(UnpackRecord(data, length, &err), data, size, false);

    // As a whole record: header (payload length, tags) and the input as payload.
    std::vector<std::uint8_t> record(6 + size);
    record[0] = static_cast<std::uint8_t>(length >> 8);
    record[1] = static_cast<std::uint8_t>(length & 0xFF);
    for (std::size_t i = 0; i < size; ++i) record[6 + i] = data[i];
    fake::PutRecord(1001, record);
    Check(LoadRecord(1, &err), data, size, true);

    fake::ResetMessageBoxes();  // the buffer error's boxes would pile up otherwise
    return 0;
}
