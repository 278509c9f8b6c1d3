// Fake records family: an in-memory map from resource id to bytes.
#include <map>

#include "platform/fake/fake.h"

namespace tavrel {
namespace {
std::map<std::uint16_t, std::vector<std::uint8_t>>& Store() {
    static std::map<std::uint16_t, std::vector<std::uint8_t>> store;
    return store;
}
}  // namespace

RecordBytes FindRecord(std::uint16_t resourceId) {
    auto it = Store().find(resourceId);
    if (it == Store().end()) return {};
    // A record of size 0 still exists; give it a non-null pointer so "found but empty" differs
    // from "missing".
    static const std::uint8_t kEmpty = 0;
    return {it->second.empty() ? &kEmpty : it->second.data(), it->second.size()};
}

namespace fake {
void SetRecords(const RecordTable& table) {
    Store().clear();
    for (std::size_t i = 0; i < table.count; ++i) {
        const RecordEntry& e = table.entries[i];
        Store()[e.id].assign(e.data, e.data + e.size);
    }
}
void PutRecord(std::uint16_t id, std::vector<std::uint8_t> bytes) {
    Store()[id] = std::move(bytes);
}
void RemoveRecord(std::uint16_t id) {
    Store().erase(id);
}
void ClearRecords() {
    Store().clear();
}
}  // namespace fake
}  // namespace tavrel
