// Test controls of the fake records family.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/records.h"

namespace tavrel::fake {

// Replaces the whole record set. The fake keeps its own copy of the bytes.
void SetRecords(const RecordTable& table);
// Adds or replaces one record (an empty vector makes a record of size 0).
void PutRecord(std::uint16_t id, std::vector<std::uint8_t> bytes);
void RemoveRecord(std::uint16_t id);
void ClearRecords();

}  // namespace tavrel::fake
