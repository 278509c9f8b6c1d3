// Article text format: items, the letter conversion and the shared conversion buffer.
//
// An article is a NUL-terminated run of items. Each item is
//
//   offset  size  field
//   0       1     ItemAttr   attribute byte, never 0 (a 0 here is the end mark of the article)
//   1       1     ItemParam  indent + marker level (text items), rule width / link switch (special)
//   2       n     text       the item's bytes, possibly none
//   2+n     1     0x00       terminator
//
// ItemAttr: bits 0-2 = 7 special item (rule or link); bit 1 small; bit 2 large; bit 3 bold;
// bit 4 Hebrew run (LetterCode letters, stored in visual order); bits 5-6 alignment (0x20 right,
// 0x40 centre, else left); bit 7 a gap row follows. Link text: byte 0 = bits 0-6 of the link
// number; when byte 1 has bit 7 set it holds bits 7-13 and the caption starts at byte 2, else at
// byte 1. 0x3FFF is the back link.
//
// ConvertRun is the only place where LetterCode bytes become display characters. Everything that
// measures, draws, copies or shows a run goes through it with the one shared ConvBuffer, and says
// with which letter base and whether the Reverse option applies.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrel {

inline constexpr std::uint8_t kAttrSpecialMask = 0x07;  // value 7: rule or link
inline constexpr std::uint8_t kAttrSmall = 0x02;
inline constexpr std::uint8_t kAttrLarge = 0x04;
inline constexpr std::uint8_t kAttrBold = 0x08;
inline constexpr std::uint8_t kAttrHebrew = 0x10;
inline constexpr std::uint8_t kAttrAlignMask = 0x60;
inline constexpr std::uint8_t kAttrAlignRight = 0x20;
inline constexpr std::uint8_t kAttrAlignCentre = 0x40;
inline constexpr std::uint8_t kAttrGap = 0x80;
inline constexpr std::uint16_t kBackLink = 0x3FFF;  // the link number of a back link
constexpr std::int32_t kNoMapping = 97;             // the letter base that leaves bytes as they are

inline bool IsSpecialItem(std::uint8_t attr) {
    return (attr & kAttrSpecialMask) == 7;
}

// One item of an article, pointing into the text.
struct ArticleItem {
    std::uint8_t attr;
    std::uint8_t param;
    const std::uint8_t* text;  // first text byte (its terminator when the item is empty)
    std::size_t length;        // text bytes before the terminator
    std::size_t offset;        // position of the item's ItemAttr byte in the article
};

// Reads the item at `pos` of an article. Returns false at the end mark (a 0 where an ItemAttr
// would stand); otherwise fills `item` and moves `pos` past the terminator.
// Precondition of every walker: the buffer holds at least three zero bytes after the last byte
// that is not 0 (every shipped article ends with the end mark and two more zeros, and the
// decompressor adds its NUL), so no item can run past the buffer. LoadRecord refuses a record
// whose text does not end so; callers that build article text from outside bytes by other ways
// (fuzzers, tests) append three zeros.
bool NextItem(const std::uint8_t* article, std::size_t& pos, ArticleItem& item);

// The layout's validity test: false when the first byte is 0, or when the third byte is 0 while
// the first item is not special.
bool IsAcceptableText(const std::uint8_t* article);

// The most bytes an article text holds, its end mark and the two zeros after it included:
// offsets and lengths inside a laid-out text are 16-bit (a record's T is too, and volc refuses a
// longer article).
inline constexpr std::size_t kArticleTextMax = 0xFFFF;

// Whether the article's items, its end mark and the two zeros after it all lie within its first
// kArticleTextMax bytes. Reads no further than that limit (and no further than the end mark).
bool FitsArticleTextMax(const std::uint8_t* article);

// The number of a link item and where its caption starts. `numberBytes` is 1 or 2; a text shorter
// than the number bytes gives number 0 (an ignored item).
struct LinkInfo {
    std::uint16_t number;
    std::size_t numberBytes;
};
LinkInfo ParseLink(const std::uint8_t* text, std::size_t length);

// The shared conversion buffer: UTF-16 characters and their capacity in characters.
struct ConvBuffer {
    char16_t* characters;
    std::int32_t capacity;
};
extern ConvBuffer g_convBuffer;

// Converts at most `count` bytes (stopping at a NUL) into display characters, NUL-terminated:
// letters a-{ map to `letterBase` onwards and ~ shows as {; with kNoMapping every byte stays as it
// is. With a buffer, the result lives in the buffer until the next conversion; without one it is a
// new array the caller frees with RtFree. `toFree`, when given, is released before returning. Null
// when no storage can be had. With `reverse` and a base other than kNoMapping, the produced
// characters are turned end to end (ReverseRun).
char16_t* ConvertRun(const std::uint8_t* bytes, void* toFree, ConvBuffer* buffer,
                     std::int32_t count, std::int32_t letterBase, bool reverse);

// Reverses `count` characters in place, swapping ( ) [ ] { } with their partners. Returns 0, or 1
// when its scratch array cannot be had (the characters are then unchanged).
int ReverseRun(char16_t* characters, std::int32_t count);

// Releases the shared buffer's array (at exit, and between tests).
void FreeConvBuffer();

}  // namespace tavrel
