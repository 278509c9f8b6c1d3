// Fuzz target: outside bytes as index data.
//   The length-bounded walker must accept or refuse the input without reading past it. Input it
//   accepts (entries ended by a marker) is copied the way LoadRecord would hand it over (with
//   the end marker's five zeros) and goes through the plain walker, the bookmark section (the
//   bookmarks are the first entries' numbers, an unknown one and a repeat) and the merge; the
//   merged data must hold the section's entries and then every input entry unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "content/index_data.h"
#include "platform/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrel;
    std::size_t pos = 0;
    IndexEntry e;
    std::size_t entries = 0;
    std::vector<std::uint16_t> bookmarks;
    IndexStep step;
    while ((step = NextIndexEntryIn(data, size, pos, e)) == IndexStep::kEntry) {
        if (pos > size || e.title + e.titleLength >= data + size) __builtin_trap();
        ++entries;
        if (bookmarks.size() < 4) bookmarks.push_back(e.id & kIndexNumberMask);
    }
    if (step != IndexStep::kEnd) return 0;
    bookmarks.push_back(47);                 // probably unknown
    bookmarks.push_back(bookmarks.front());  // a repeat
    bookmarks.push_back(0);

    auto* index = static_cast<std::uint8_t*>(RtAlloc(pos + kIndexEndMarkerSize));
    if (index == nullptr) return 0;
    std::memcpy(index, data, pos);
    std::memset(index + pos, 0, kIndexEndMarkerSize);
    if (MeasureIndexEntries(index) != pos) __builtin_trap();

    std::uint8_t* section = BuildBookmarkSection(bookmarks.data(), index);
    if (section == nullptr) __builtin_trap();
    std::size_t sectionEntries = 0;
    for (std::size_t p = 0; NextIndexEntry(section, p, e);) ++sectionEntries;
    const std::size_t sectionBytes = MeasureIndexEntries(section);
    std::uint8_t* merged = MergeIndexData(section, index);
    std::size_t total = 0;
    for (std::size_t p = 0; NextIndexEntry(merged, p, e);) ++total;
    if (total != sectionEntries + entries) __builtin_trap();
    if (std::memcmp(merged + sectionBytes, data, pos) != 0) __builtin_trap();
    RtFree(merged);
    return 0;
}
