// Index data: the decompressed index record (resource 32767) and the bookmark section the Choose
// Article dialog puts in front of it. This file walks, builds and merges index data; it never
// lays it out or draws it (chooser/ does) and only reads the bookmark list of AppState.
//
// Index data = IndexEntry records packed back to back, then a five-byte end marker:
//
//   offset  size   field
//   0       2      id     little-endian (the record header is big-endian; this word is not):
//                         bit 15 group heading, bit 14 article entry, bits 0-13 the article
//                         number (article entry) or a group number (heading)
//   2       1      kind   0 ends the data; bit 7 visible, bit 6 expanded, bit 3 bold, bit 2 large,
//                         bit 1 small (bits 0-4 are the font key)
//   3       1      level  indentation level (13 pixels each, from the right)
//   4       n + 1  title  n bytes in the article text format (visual order, LetterCode), NUL
//
// The end marker is five zero bytes; readers stop at the first entry whose kind is 0 and never
// look past its third byte. Every writer here writes all five.
//
// Ownership: every buffer returned is allocated with RtAlloc and released with RtFree; the
// merge takes ownership of (and frees) its inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrel {

inline constexpr std::uint16_t kIndexGroup = 0x8000;
inline constexpr std::uint16_t kIndexArticle = 0x4000;
inline constexpr std::uint16_t kIndexNumberMask = 0x3FFF;
inline constexpr std::uint8_t kIndexVisible = 0x80;
inline constexpr std::uint8_t kIndexExpanded = 0x40;
inline constexpr std::size_t kIndexEndMarkerSize = 5;

// The bookmark section's heading: group 0x0877, visible and expanded, level 1, title "jiyu".
inline constexpr std::uint16_t kBookmarkHeadingId = 0x8877;
inline constexpr std::uint8_t kBookmarkHeadingKind = 0xC1;
inline constexpr std::uint8_t kBookmarkEntryKind = 0x81;

// One entry, pointing into the data.
struct IndexEntry {
    std::uint16_t id;
    std::uint8_t kind;
    std::uint8_t level;
    const std::uint8_t* title;  // first title byte (its NUL when the title is empty)
    std::size_t titleLength;    // title bytes before the NUL
    std::size_t offset;         // position of the entry's first byte in the data
};

// Reads the entry at `pos`. Returns false at the end marker (kind 0); otherwise fills `entry` and
// moves `pos` to the next entry. For data this system made (the decompressed record, the section,
// the merge), which is always ended by its marker.
bool NextIndexEntry(const std::uint8_t* data, std::size_t& pos, IndexEntry& entry);

// The same walk over `size` bytes of data from outside, never reading past them.
enum class IndexStep {
    kEntry,      // `entry` filled, `pos` moved past it
    kEnd,        // the end marker (its kind byte lies inside the size)
    kTruncated,  // the data ends inside an entry, or before its end marker
};
IndexStep NextIndexEntryIn(const std::uint8_t* data, std::size_t size, std::size_t& pos,
                           IndexEntry& entry);

// The bytes of all entries before the end marker (the sum of title length + 5).
std::size_t MeasureIndexEntries(const std::uint8_t* data);

// The entry of article `number`: the first entry, in data order, whose id is number OR 0x4000
// (in merged data that is its bookmark entry, if it has one). False when there is none.
bool FindArticleEntry(const std::uint8_t* data, std::uint16_t number, IndexEntry& entry);

// The bookmark section for the list `bookmarks` (ArticleNumbers ended by 0): the heading, then
// one entry per bookmark that has an article entry in `index` (which may be null), each with a
// copy of that entry's title, then the end marker. Null when no memory can be had.
std::uint8_t* BuildBookmarkSection(const std::uint16_t* bookmarks, const std::uint8_t* index);

// One new buffer: the entries of `first`, then those of `second`, then the end marker; both
// inputs are freed. With one input missing the other is returned as it is. When the new buffer
// cannot be had, `first` is freed and `second` returned.
std::uint8_t* MergeIndexData(std::uint8_t* first, std::uint8_t* second);

// The index data for the chooser: the index record, with the bookmark section of
// g_app.bookmarks in front when the list is not empty. Null when there is neither. The caller
// owns the result.
std::uint8_t* LoadIndexData();

}  // namespace tavrel
