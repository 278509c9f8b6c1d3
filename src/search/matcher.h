// Pattern matcher: finds the search pattern (g_app.SearchString) in one article text.
//
// Owns nothing and allocates nothing while it searches; never draws, never changes a view. The text
// is walked item by item (content/article_format.h); a match never crosses from one item into the
// next. Within an item the scan runs backwards, from a start position towards the item's first
// byte, because Hebrew items are stored in visual order and the reader reads them from their end.
//
// Pattern bytes are article text codes: LetterCode letters (0x61-0x7B), spaces, digits and
// punctuation, compared exactly. Two wildcards:
//   "?"  any one byte, except in the pattern's last place and in the place right before a "*"
//        (the last place of the part searched for the "*"), where it is compared literally;
//   "*"  any run of bytes within the item, the empty run too; the part before it is taken at its
//        occurrence nearest to the part after it. A pattern that begins with "*" never matches,
//        one that ends with "*" looks for a literal "*".
// A match is reported by the offset of its last byte and its length: it covers the bytes
// offset - length + 1 to offset. Offset 0 means nothing was found (item bytes start at 2).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrel {

// One item of the searched text: start = its ItemAttr byte, end = the NUL closing its bytes. The
// searched bytes run from start + 2 to end - 1 (link items' number bytes included).
struct ItemNode {
    ItemNode* next;
    const std::uint8_t* start;
    const std::uint8_t* end;
};

// The item list of `text`, nodes from CheckedAlloc (for callers that keep the items; FindPattern
// walks them in place); null for a text whose first byte is 0, and
// null (after CheckedAlloc's report) when a node cannot be had. `failed`, when given, tells the
// two apart. Same precondition as NextItem: three zero bytes end the buffer.
ItemNode* SplitParagraphs(const std::uint8_t* text, bool* failed = nullptr);
void FreeItemList(ItemNode* items);

// The position of the last byte of a match of pattern[0 .. patternLength) whose last byte lies
// between `first` and `last` (both included), the one nearest to `last`; null when there is none
// (or the pattern is empty). Stores the match's length in `length` when it is given. Bytes before
// `first` are never read.
const std::uint8_t* MatchBackward(const std::uint8_t* first, const std::uint8_t* pattern,
                                  std::size_t patternLength, const std::uint8_t* last,
                                  std::uint16_t* length);

// Searches g_app.SearchString in `text` from offset `limit` on, in search order: the item that
// holds the limit from the limit back to its first byte, then every later item whole, each from
// its last byte back. Items before the limit's item are not searched; a limit inside an item's two
// control bytes leaves nothing of that item to search; a limit of 0 searches the whole text.
// Returns the offset of the first match's last byte and stores its length, or 0. Allocates
// nothing, so it cannot fail for want of memory.
std::uint16_t FindPattern(const std::uint8_t* text, std::uint16_t limit, std::uint16_t* length);

// FindPattern over a text of `size` bytes whose end mark lies inside them (LoadRecord's text of T
// bytes): the same result, without a walk of the items to find where the text ends.
std::uint16_t FindPatternInText(const std::uint8_t* text, std::size_t size, std::uint16_t limit,
                                std::uint16_t* length);

// Rewrites g_app.SearchString from the text typed in the search box (NUL-terminated UTF-16):
// letters of the current letter base (g_app.font.FontAsciiBase) become LetterCode bytes, every run
// of spaces keeps only its last space, every other unit keeps its low 8 bits. At most 33 bytes are
// kept, then a NUL.
void StorePattern(const char16_t* typed);

}  // namespace tavrel
