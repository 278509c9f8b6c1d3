// Records family: the raw-data resources the volume ships as (articles 1001..1047, index 32767).
//
// FindRecord hands out the stored bytes of one record, read-only and valid for the life of the
// process; nothing is copied or released. The program's implementation serves the table that
// tools/volc compiled into the executable; the fake serves whatever a test installed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrel {

struct RecordBytes {
    const std::uint8_t* data = nullptr;  // null when the record does not exist
    std::size_t size = 0;                // 0 counts as "cannot be loaded"
};

// One entry of a compiled record table (the form volc's generated source takes).
struct RecordEntry {
    std::uint16_t id;
    const std::uint8_t* data;
    std::size_t size;
};

// The table that `volc build` generates (defined in the generated source linked into a binary).
struct RecordTable {
    const RecordEntry* entries;
    std::size_t count;
};

RecordBytes FindRecord(std::uint16_t resourceId);

}  // namespace tavrel
