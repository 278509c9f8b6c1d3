// Fuzz target: arbitrary patterns over arbitrary article text through the matcher, and arbitrary
// typed text turned into the pattern.
//
// Input: byte 0 = pattern length n (taken mod 34), bytes 1..n the pattern, then two bytes of
// limit (little-endian), then the text. The text gets three zero bytes after it, as every article
// the reader searches. A reported match must end on the pattern's last byte and lie inside one
// item's searched bytes, and be the same when the text's size is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/memory.h"
#include "search/matcher.h"
#include "settings/app_state.h"

using namespace tavrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t n = data[0] % 34;
    if (size < 1 + n + 2) return 0;
    ClearAppState();
    std::memcpy(g_app.SearchString, data + 1, n);
    g_app.SearchString[n] = 0;
    const auto limit = static_cast<std::uint16_t>(data[1 + n] | (data[2 + n] << 8));
    std::size_t textSize = size - (3 + n);
    if (textSize > 65535 - 3) textSize = 65535 - 3;  // texts are at most 65,535 bytes

    std::vector<std::uint8_t> text(data + 3 + n, data + 3 + n + textSize);
    text.insert(text.end(), {0, 0, 0});
    std::uint16_t length = 0;
    const std::uint16_t pos = FindPattern(text.data(), limit, &length);
    if (pos != 0) {
        const std::size_t k = std::strlen(g_app.SearchString);
        if (k == 0 || length == 0 || pos < 2 || length > pos - 1) std::abort();
        if (text[pos] != static_cast<std::uint8_t>(g_app.SearchString[k - 1])) std::abort();
        for (std::size_t i = pos - length + 1; i <= pos; ++i)
            if (text[i] == 0) std::abort();  // a match never crosses into the next item
    }
    // With the size known the result is the same.
    std::uint16_t sizedLength = 0;
    if (FindPatternInText(text.data(), text.size(), limit, &sizedLength) != pos ||
        (pos != 0 && sizedLength != length))
        std::abort();

    // The same bytes as typed UTF-16 units, in two letter bases.
    std::vector<char16_t> typed;
    for (std::size_t i = 0; i + 1 < size && typed.size() < 64; i += 2)
        typed.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    typed.push_back(0);
    g_app.font.FontAsciiBase = 1488;
    StorePattern(typed.data());
    if (std::strlen(g_app.SearchString) > 33) std::abort();
    g_app.font.FontAsciiBase = 224;
    StorePattern(typed.data());
    FindPattern(text.data(), 0, &length);
    return 0;
}
