// Copy and Append: the whole article of the main view onto the clipboard as plain UTF-16 text,
// or, with the Unicode letter base (FontAsciiBase above 256), as RTF (export/rtf_writer.h) with
// the same text in reading order beside it as plain text, for programs that take no RTF.
//
// The article's items become one line each, in this order: a special item (rule or link) is a run
// of dashes, a Latin item its indent in spaces and then its bytes, a Hebrew item its converted
// letters and then its indent in spaces; every line ends in CR LF and an item with the gap bit
// adds an empty line. The text is measured first and written second into one buffer, which lives
// only for the command. Nothing here keeps state between commands; the Flags word is changed only
// while the text is extracted and always put back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/clipboard.h"

namespace tavrel {

struct TextView;
struct ReadingRange;

// The sums over an article that size its text.
struct ArticleTextSums {
    std::size_t bytes;    // L: bytes from the first item up to the end mark
    std::size_t items;    // R
    std::size_t gaps;     // B: items with the gap bit
    std::size_t dashes;   // D: dashes of all special items
    std::size_t indents;  // I: indent of all text items
};

// The dashes a special item with ItemParam `param` stands for: param up to 160, else
// 2 x (param - 160).
std::size_t DashCount(std::uint8_t param);
// Walks the article and fills `sums`; returns R + B.
std::size_t MeasureArticleText(const std::uint8_t* text, ArticleTextSums* sums);
// Capacity in code units (I + 2(R + B) + D + L + L/2), without the terminating 0.
std::size_t ArticleTextCapacity(const ArticleTextSums& sums);

// Writes the article as UTF-16 text ending in a 0 unit into `buffer` of `sizeBytes` bytes, with
// the FontAsciiBase setting as the Hebrew lines' letter base, turned end to end when `reverse`
// (ConvertRun). A Hebrew line turned at the Unicode base
// (the RTF's reading order) gets its numbers and Latin words back in left-to-right order and its
// angle brackets swapped, as the turn alone would leave them backwards. 0 on success; 1 when the
// text would not fit the buffer (nothing is written past it; a message box tells the main window);
// 2 when the conversion found no storage (nothing is reported).
int ExtractArticleText(const std::uint8_t* text, char16_t* buffer, std::size_t sizeBytes,
                       bool reverse);

// How ReadClipboardCopy went, for the callers that must not go on after a failed read.
enum class ClipRead { kCopied, kNoData, kNotOpened, kOutOfMemory };

// A private copy of the clipboard's data of `kind`, not terminated, from CheckedAlloc, and its
// length in bytes: twice the units before the first 0 unit for Unicode text, else the bytes before
// the first 0 byte (never past what the clipboard held). Null when the clipboard is busy, holds no
// such data or the copy cannot be allocated; `status` tells which (kNotOpened: busy).
void* ReadClipboardCopy(ClipKind kind, std::size_t* length, ClipRead* status = nullptr);

// The RTF document of a Copy or Append at the Unicode base onto the clipboard, and beside it the
// same article as plain text (`text`, ending in a 0 unit, in the RTF's order), so that a terminal
// or a plain editor pastes it too. With `append` the plain text follows the clipboard's own plain
// text, as an Append with an 8-bit base does. Without memory for the plain text the RTF goes
// alone.
void PutRtfBesideText(const char* rtf, std::size_t size, const char16_t* text, bool append);

// Copy (append false) or Append of the view's whole article. -1 when there is no view or no
// text; 0 otherwise, whatever reached the clipboard.
int CopyArticle(TextView* view, bool append);
// Copy or Append of a passage of the view's article (view/selection.h): the passage's items
// only, in the formats of CopyArticle, without the line break after its last line. -1 when there
// is no view, no text or the range holds nothing.
int CopyPassage(TextView* view, ReadingRange range, bool append);

}  // namespace tavrel
