/*
 * Walks the items of an article, checks their bounds and turns their bytes into display
 * characters. A caller starts NextItem at position 0 and repeats it until it returns false, then
 * hands an item's text to ParseLink or ConvertRun. ConvertRun maps the letters and, when asked,
 * passes the result to ReverseRun. Conversions given the same buffer share its array, so each
 * overwrites the previous result.
 */
#include "content/article_format.h"

#include <cstring>

#include "platform/memory.h"

namespace tavrel {

ConvBuffer g_convBuffer = {nullptr, 0};

bool NextItem(const std::uint8_t* article, std::size_t& pos, ArticleItem& item) {
    const std::uint8_t* p = article + pos;
    if (p[0] == 0) return false;
    item.attr = p[0];
    item.param = p[1];  // a data byte: 0 is a valid ItemParam, the text follows it in every case
    item.offset = pos;
    item.text = p + 2;
    item.length = std::strlen(reinterpret_cast<const char*>(item.text));
    // Attribute, parameter, text and terminator: an item with three text bytes at position 0 moves
    // pos to 6.
    pos += 2 + item.length + 1;
    return true;
}

bool IsAcceptableText(const std::uint8_t* article) {
    if (article == nullptr || article[0] == 0) return false;
    // Byte 2 is the first text byte, so this refuses an empty first text item.
    if (!IsSpecialItem(article[0]) && article[2] == 0) return false;
    return true;
}

bool FitsArticleTextMax(const std::uint8_t* article) {
    // The end mark's two zeros must be at offsets below kArticleTextMax as well.
    constexpr std::size_t kLastEndMark = kArticleTextMax - 3;
    std::size_t pos = 0;
    while (pos <= kLastEndMark && article[pos] != 0) {
        // Also keeps the unsigned subtraction below from wrapping.
        if (pos + 2 > kLastEndMark) return false;
        const char* bytes = reinterpret_cast<const char*>(article + pos + 2);
        // If no terminator comes before the limit, pos lands one past kLastEndMark and the result
        // is false.
        pos += 2 + strnlen(bytes, kLastEndMark - (pos + 2)) + 1;
    }
    return pos <= kLastEndMark;
}

LinkInfo ParseLink(const std::uint8_t* text, std::size_t length) {
    if (length == 0) return {0, 0};
    std::uint16_t number = text[0] & 0x7F;
    if (length >= 2 && (text[1] & 0x80)) {
        // Bytes 0x05 0x82 give 5 + (2 << 7) = 261.
        number = static_cast<std::uint16_t>(number | ((text[1] & 0x7F) << 7));
        return {number, 2};
    }
    return {number, 1};
}

int ReverseRun(char16_t* characters, std::int32_t count) {
    if (count <= 0) return 0;
    auto* scratch =
        static_cast<char16_t*>(RtAlloc(sizeof(char16_t) * static_cast<std::size_t>(count)));
    if (scratch == nullptr) return 1;
    for (std::int32_t i = 0; i < count; ++i) {
        // Brackets are swapped because reversing alone would leave them facing the wrong way:
        // "(ab" becomes "ba)".
        char16_t c = characters[count - 1 - i];
        switch (c) {
            case u'(':
                c = u')';
                break;
            case u')':
                c = u'(';
                break;
            case u'[':
                c = u']';
                break;
            case u']':
                c = u'[';
                break;
            case u'{':
                c = u'}';
                break;
            case u'}':
                c = u'{';
                break;
            default:
                break;
        }
        scratch[i] = c;
    }
    std::memcpy(characters, scratch, sizeof(char16_t) * static_cast<std::size_t>(count));
    RtFree(scratch);
    return 0;
}

char16_t* ConvertRun(const std::uint8_t* bytes, void* toFree, ConvBuffer* buffer,
                     std::int32_t count, std::int32_t letterBase, bool reverse) {
    if (count < 0) count = 0;

    char16_t* out = nullptr;
    // The capacity leaves out the terminator, for which each array has one extra place.
    if (buffer && buffer->characters && buffer->capacity >= count) {
        out = buffer->characters;
    } else {
        out = static_cast<char16_t*>(
            RtAlloc(sizeof(char16_t) * (static_cast<std::size_t>(count) + 1)));
        if (out == nullptr) {
            RtFree(toFree);
            return nullptr;
        }
        if (buffer) {
            RtFree(buffer->characters);
            buffer->characters = out;
            buffer->capacity = count;
        }
    }

    std::int32_t n = 0;
    for (; n < count && bytes[n] != 0; ++n) {
        std::uint8_t b = bytes[n];
        // Base 97 would keep the letters through the mapping below, but ~ would still turn into {.
        if (letterBase == kNoMapping) {
            out[n] = b;
        } else if (b >= 0x61 && b <= 0x7B) {
            out[n] = static_cast<char16_t>(letterBase + (b - 0x61));
        } else if (b == 0x7E) {
            out[n] = u'{';
        } else {
            out[n] = b;
        }
    }
    out[n] = 0;
    // Reverse only what was produced: a run cut short by a NUL must not pull the terminator in.
    if (n > 0 && letterBase != kNoMapping && reverse) ReverseRun(out, n);
    // Released last, since bytes may lie inside it.
    RtFree(toFree);
    return out;
}

void FreeConvBuffer() {
    RtFree(g_convBuffer.characters);
    g_convBuffer.characters = nullptr;
    g_convBuffer.capacity = 0;
}

}  // namespace tavrel
