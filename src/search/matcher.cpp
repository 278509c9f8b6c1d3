// Pattern matcher: the item list, the backward scan with its two wildcards, and the typed text
// turned into the pattern.
#include "search/matcher.h"

#include <cstring>

#include "platform/memory.h"
#include "settings/app_state.h"
#include "settings/checked_alloc.h"

namespace tavrel {
namespace {

constexpr std::size_t kPatternMax = 33;  // bytes of SearchString before its NUL
constexpr std::uint8_t kAnyByte = '?';
constexpr std::uint8_t kAnyRun = '*';

}  // namespace

// ---- item list ---------------------------------------------------------------------------------

ItemNode* SplitParagraphs(const std::uint8_t* text, bool* failed) {
    if (failed) *failed = false;
    if (text == nullptr || text[0] == 0) return nullptr;
    ItemNode* head = nullptr;
    ItemNode** tail = &head;
    const std::uint8_t* at = text;
    for (;;) {
        auto* node = static_cast<ItemNode*>(CheckedAlloc(sizeof(ItemNode)));
        if (node == nullptr) {
            FreeItemList(head);
            if (failed) *failed = true;
            return nullptr;
        }
        // The item's bytes end at the first NUL after its two control bytes (a parameter byte of
        // 0 is not an end).
        const std::uint8_t* end = at + 2;
        end += std::strlen(reinterpret_cast<const char*>(end));
        *node = {nullptr, at, end};
        *tail = node;
        tail = &node->next;
        at = end + 1;
        if (*at == 0) return head;  // the end mark where the next ItemAttr would stand
    }
}

void FreeItemList(ItemNode* items) {
    while (items != nullptr) {
        ItemNode* next = items->next;
        RtFree(items);
        items = next;
    }
}

// ---- the backward scan -------------------------------------------------------------------------

// Positions are counted from `first`, so nothing before it is ever formed or read.
const std::uint8_t* MatchBackward(const std::uint8_t* first, const std::uint8_t* pattern,
                                  std::size_t patternLength, const std::uint8_t* last,
                                  std::uint16_t* length) {
    if (first == nullptr || pattern == nullptr || last == nullptr || patternLength == 0 ||
        last < first)
        return nullptr;
    const auto k = static_cast<std::ptrdiff_t>(patternLength);
    // The last pattern byte is always compared literally: a "?" or "*" there matches only itself.
    const std::uint8_t z = pattern[k - 1];
    for (std::ptrdiff_t t = last - first; t >= 0; --t) {
        // On to the nearest z at or before t (memrchr scans many bytes at a time).
        const void* hit = memrchr(first, z, static_cast<std::size_t>(t) + 1);
        if (hit == nullptr) break;
        t = static_cast<const std::uint8_t*>(hit) - first;
        std::ptrdiff_t j = k - 2;  // pattern index
        std::ptrdiff_t s = t - 1;  // text position
        for (;;) {
            if (j < 0) {
                if (length) *length = static_cast<std::uint16_t>(t - s);
                return first + t;
            }
            if (s < 0) break;  // no bytes left in the item for the rest of the pattern
            // A "*" is a wildcard even where the text holds a "*" itself: the part before it is
            // searched nearest to what matched after it. (Taking it literally first would lose
            // "a*b" in "ax*b" and let "*ab" match.)
            if (pattern[j] == kAnyRun) {
                std::uint16_t partLength = 0;
                const std::uint8_t* m = MatchBackward(first, pattern, static_cast<std::size_t>(j),
                                                      first + s, &partLength);
                // Not found from here back: no earlier t can find it either.
                if (m == nullptr) return nullptr;
                if (length) *length = static_cast<std::uint16_t>((first + t - m) + partLength);
                return first + t;
            }
            if (pattern[j] != first[s] && pattern[j] != kAnyByte) break;
            --j;
            --s;
        }
    }
    return nullptr;
}

// ---- the search of one text --------------------------------------------------------------------

namespace {

// The NUL that closes the bytes of the item whose ItemAttr byte is at `start` (a parameter byte of
// 0 is not an end).
const std::uint8_t* ItemEnd(const std::uint8_t* start) {
    return start + 2 + std::strlen(reinterpret_cast<const char*>(start + 2));
}

// The end mark of the text from the item at `start` on: the zero where the next ItemAttr would
// stand.
const std::uint8_t* TextEnd(const std::uint8_t* start) {
    while (*start != 0) start = ItemEnd(start) + 1;
    return start;
}

// Whether every byte but the last is compared literally: no "?" or "*" before the last place.
bool IsPlainWord(const std::uint8_t* pattern, std::size_t k) {
    return std::memchr(pattern, kAnyByte, k - 1) == nullptr &&
           std::memchr(pattern, kAnyRun, k - 1) == nullptr;
}

// Every item from the one at `start` on, whole, in search order, for a plain word. A plain word
// holds no NUL, so any occurrence in the bytes lies within one item; the first occurrence forward
// that lies in an item's searched bytes (not on its two control bytes) names the first item that
// holds a match, and that item's backward scan finds the match nearest its end, as the item-by-item
// scan would. A miss thus costs one forward memmem over the text, and a walk of the items to the
// text's end when `textEnd` (past the last byte that may be searched) is not known.
const std::uint8_t* FindPlainWord(const std::uint8_t* start, const std::uint8_t* textEnd,
                                  const std::uint8_t* pattern, std::size_t k,
                                  std::uint16_t* length) {
    if (*start == 0) return nullptr;
    if (textEnd == nullptr) textEnd = TextEnd(start);
    const std::uint8_t* item = start;
    const std::uint8_t* itemEnd = ItemEnd(item);
    for (const std::uint8_t* from = start; from < textEnd;) {
        const auto* hit = static_cast<const std::uint8_t*>(
            memmem(from, static_cast<std::size_t>(textEnd - from), pattern, k));
        if (hit == nullptr) return nullptr;
        while (itemEnd < hit) {
            item = itemEnd + 1;
            if (*item == 0) return nullptr;  // past the end mark: not article bytes
            itemEnd = ItemEnd(item);
        }
        if (hit >= item + 2) return MatchBackward(item + 2, pattern, k, itemEnd - 1, length);
        from = hit + 1;  // on the item's control bytes: not a match
    }
    return nullptr;
}

// Every item from the one at `start` on, whole, each from its last byte back: the scan for a
// pattern with wildcards.
const std::uint8_t* FindInEachItem(const std::uint8_t* start, const std::uint8_t* pattern,
                                   std::size_t k, std::uint16_t* length) {
    for (const std::uint8_t* item = start; *item != 0;) {
        const std::uint8_t* end = ItemEnd(item);
        const std::uint8_t* found = MatchBackward(item + 2, pattern, k, end - 1, length);
        if (found != nullptr) return found;
        item = end + 1;
    }
    return nullptr;
}

// FindPattern over `text`, whose searchable bytes all lie before `textEnd` when it is given.
std::uint16_t FindFrom(const std::uint8_t* text, const std::uint8_t* textEnd, std::uint16_t limit,
                       std::uint16_t* length) {
    if (text == nullptr || text[0] == 0) return 0;
    const auto* pattern = reinterpret_cast<const std::uint8_t*>(g_app.SearchString);
    const std::size_t k = strnlen(g_app.SearchString, kPatternMax);
    if (k == 0) return 0;

    // The items wholly before the limit are passed over; the limit's own item is searched from the
    // limit back. A limit on its ItemAttr or ItemParam byte (one before a match at the item's
    // first byte) leaves nothing of it. Offsets, not pointers, are compared: a limit may lie past
    // the text.
    const std::uint8_t* item = text;
    if (limit != 0) {
        const std::uint8_t* end = ItemEnd(item);
        while (limit > end - text) {
            item = end + 1;
            if (*item == 0) return 0;
            end = ItemEnd(item);
        }
        if (limit >= item + 2 - text) {
            const std::uint8_t* last = limit < end - text ? text + limit : end - 1;
            const std::uint8_t* found = MatchBackward(item + 2, pattern, k, last, length);
            if (found != nullptr) return static_cast<std::uint16_t>(found - text);
        }
        item = end + 1;
    }
    const std::uint8_t* found = IsPlainWord(pattern, k)
                                    ? FindPlainWord(item, textEnd, pattern, k, length)
                                    : FindInEachItem(item, pattern, k, length);
    return found ? static_cast<std::uint16_t>(found - text) : 0;
}

}  // namespace

std::uint16_t FindPattern(const std::uint8_t* text, std::uint16_t limit, std::uint16_t* length) {
    return FindFrom(text, nullptr, limit, length);
}

std::uint16_t FindPatternInText(const std::uint8_t* text, std::size_t size, std::uint16_t limit,
                                std::uint16_t* length) {
    return FindFrom(text, text == nullptr ? nullptr : text + size, limit, length);
}

// ---- typed text to pattern ---------------------------------------------------------------------

void StorePattern(const char16_t* typed) {
    const std::int32_t base = g_app.font.FontAsciiBase;
    std::size_t n = 0;
    for (std::size_t i = 0; typed != nullptr && typed[i] != 0 && n < kPatternMax; ++i) {
        std::int32_t u = typed[i];
        if (u >= base && u < base + 27) u = u - base + 0x61;  // a letter becomes its LetterCode
        if (u == ' ' && typed[i + 1] == u' ') continue;       // a run of spaces keeps its last
        g_app.SearchString[n++] = static_cast<char>(u & 0xFF);
    }
    g_app.SearchString[n] = 0;
}

}  // namespace tavrel
