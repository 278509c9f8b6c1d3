// Index data: walking, the bookmark section and the merge (the format is in content/index_data.h).
#include "content/index_data.h"

#include <cstring>

#include "content/records.h"
#include "platform/memory.h"
#include "settings/app_state.h"

namespace tavrel {

namespace {

constexpr std::size_t kEntryFields = 4;  // id (2), kind, level
constexpr std::uint8_t kBookmarkTitle[] = {'j', 'i', 'y', 'u'};

// Writes one entry and returns the position just past its NUL, so calls can be chained. The caller
// must have length + 5 bytes of room at out.
std::uint8_t* WriteEntry(std::uint8_t* out, std::uint16_t id, std::uint8_t kind, std::uint8_t level,
                         const std::uint8_t* title, std::size_t length) {
    out[0] = static_cast<std::uint8_t>(id & 0xFF);
    out[1] = static_cast<std::uint8_t>(id >> 8);
    out[2] = kind;
    out[3] = level;
    if (length) std::memcpy(out + kEntryFields, title, length);
    out[kEntryFields + length] = 0;
    return out + kEntryFields + length + 1;
}

std::uint8_t* WriteEndMarker(std::uint8_t* out) {
    std::memset(out, 0, kIndexEndMarkerSize);
    return out + kIndexEndMarkerSize;
}

}  // namespace

bool NextIndexEntry(const std::uint8_t* data, std::size_t& pos, IndexEntry& entry) {
    const std::uint8_t* p = data + pos;
    // The kind decides, not the id. At the end pos stays on the marker's first byte, which
    // MeasureIndexEntries relies on.
    if (p[2] == 0) return false;
    entry.id = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    entry.kind = p[2];
    entry.level = p[3];
    entry.title = p + kEntryFields;
    entry.titleLength = std::strlen(reinterpret_cast<const char*>(entry.title));
    entry.offset = pos;
    pos += kEntryFields + entry.titleLength + 1;
    return true;
}

IndexStep NextIndexEntryIn(const std::uint8_t* data, std::size_t size, std::size_t& pos,
                           IndexEntry& entry) {
    // Three bytes are enough to recognise the end marker by its kind. The pos >= size test comes
    // first because size - pos is unsigned and would wrap round to a huge value.
    if (pos >= size || size - pos < 3) return IndexStep::kTruncated;
    const std::uint8_t* p = data + pos;
    if (p[2] == 0) return IndexStep::kEnd;
    // The smallest entry is five bytes, four fields and the NUL of an empty title, so room below
    // is at least 1.
    if (size - pos < kEntryFields + 1) return IndexStep::kTruncated;
    const std::size_t room = size - pos - kEntryFields;
    const void* nul = std::memchr(p + kEntryFields, 0, room);
    // pos and entry are still untouched on this path, as they are on the earlier returns.
    if (nul == nullptr) return IndexStep::kTruncated;
    entry.id = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    entry.kind = p[2];
    entry.level = p[3];
    entry.title = p + kEntryFields;
    entry.titleLength =
        static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - entry.title);
    entry.offset = pos;
    pos += kEntryFields + entry.titleLength + 1;
    return IndexStep::kEntry;
}

std::size_t MeasureIndexEntries(const std::uint8_t* data) {
    std::size_t pos = 0;
    IndexEntry e;
    // The walk itself does the counting: titles of 4 and 6 bytes give 9 + 11 = 20, the offset of
    // the end marker.
    while (NextIndexEntry(data, pos, e)) {
    }
    return pos;
}

bool FindArticleEntry(const std::uint8_t* data, std::uint16_t number, IndexEntry& entry) {
    if (data == nullptr) return false;
    // Article 5 is looked up as 0x4005, so a group heading numbered 5 (0x8005) does not match.
    const std::uint16_t id = static_cast<std::uint16_t>(number | kIndexArticle);
    std::size_t pos = 0;
    while (NextIndexEntry(data, pos, entry)) {
        if (entry.id == id) return true;
    }
    // By now entry may hold the last entry walked, so callers must not use it after false.
    return false;
}

std::uint8_t* BuildBookmarkSection(const std::uint16_t* bookmarks, const std::uint8_t* index) {
    // Two passes over the same steps: the first (out == null) only counts.
    std::size_t size = kEntryFields + sizeof kBookmarkTitle + 1;
    std::uint8_t* buffer = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        std::uint8_t* out = buffer;
        if (out) {
            out = WriteEntry(out, kBookmarkHeadingId, kBookmarkHeadingKind, 1, kBookmarkTitle,
                             sizeof kBookmarkTitle);
        }
        for (const std::uint16_t* b = bookmarks; b && *b != 0; ++b) {
            IndexEntry e;
            // Both passes must skip the same bookmarks, or the bytes written would not match the
            // size counted. A null index lands here for each bookmark and leaves just the heading.
            if (!FindArticleEntry(index, *b, e)) continue;  // no entry: nothing for this bookmark
            if (out) {
                out = WriteEntry(out, e.id, kBookmarkEntryKind, 2, e.title, e.titleLength);
            } else {
                // The 5 must equal what WriteEntry adds to a title. Titles of 6 and 10 bytes give
                // 9 for the heading + 11 + 15 = 35, and 40 are allocated with the end marker.
                size += e.titleLength + 5;
            }
        }
        if (out) {
            WriteEndMarker(out);
        } else {
            // Reached in the first pass only; the buffer set here is what makes the second pass
            // write.
            buffer = static_cast<std::uint8_t*>(RtAlloc(size + kIndexEndMarkerSize));
            if (buffer == nullptr) return nullptr;
        }
    }
    return buffer;
}

std::uint8_t* MergeIndexData(std::uint8_t* first, std::uint8_t* second) {
    if (second == nullptr) return first;
    if (first == nullptr) return second;
    const std::size_t a = MeasureIndexEntries(first);
    const std::size_t b = MeasureIndexEntries(second);
    auto* merged = static_cast<std::uint8_t*>(RtAlloc(a + b + kIndexEndMarkerSize));
    // Giving up the first input still leaves a complete, usable list; for LoadIndexData that means
    // the index record without its bookmark section.
    if (merged == nullptr) {
        RtFree(first);
        return second;
    }
    // Copies a bytes, leaving out the end marker of first; with it in the middle, readers would
    // stop there and miss all of second.
    std::memcpy(merged, first, a);
    std::memcpy(merged + a, second, b);
    WriteEndMarker(merged + a + b);
    RtFree(first);
    RtFree(second);
    return merged;
}

std::uint8_t* LoadIndexData() {
    std::uint8_t* index = LoadRecord(kIndexRecordNumber, nullptr);
    if (g_app.bookmarks == nullptr || g_app.bookmarkCount == 0) return index;
    // The section copies its titles out of index, so the merge below can free both. When index is
    // null, the merge hands back the section alone.
    std::uint8_t* section = BuildBookmarkSection(g_app.bookmarks, index);
    if (section == nullptr) return index;
    return MergeIndexData(section, index);
}

}  // namespace tavrel
