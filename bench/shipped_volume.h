// The shipped volume for the benchmarks that link the fake platform: volume/ compiled by volc in
// the benchmark itself (the same records the program links, since volc is deterministic), with
// each record's token stream and each article's text.
#pragma once

#include <cstdint>
#include <vector>

#include "volc/volc.h"

namespace tavrel::bench {

struct ShippedRecord {
    std::uint16_t id = 0;
    volc::Bytes record;  // header, token stream, trailer
    volc::Bytes text;    // what it decodes to (T bytes)
    const std::uint8_t* tokens() const { return record.data() + 10; }
    std::size_t compressedLength() const { return (record[6] << 8) | record[7]; }
};

// Every record, in id order: the 47 articles, then the index. Empty when volume/ does not compile.
inline const std::vector<ShippedRecord>& ShippedRecords() {
    static const std::vector<ShippedRecord> records = [] {
        std::vector<ShippedRecord> out;
        volc::Volume volume;
        volc::Diagnostics diag;
        if (!volc::CompileVolume(TAVREL_SOURCE_DIR "/volume", volume, diag)) return out;
        for (const auto& [id, record] : volume.records) {
            ShippedRecord r{id, record, {}};
            if (!volc::RecordText(record, r.text)) return std::vector<ShippedRecord>{};
            out.push_back(std::move(r));
        }
        return out;
    }();
    return records;
}

}  // namespace tavrel::bench
