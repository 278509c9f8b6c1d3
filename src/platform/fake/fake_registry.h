// Test controls of the fake registry family: an in-memory store a test fills and inspects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::fake {

struct RegistryValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
};

// Sets one value under any key path (creating the key), as if edited by hand. Not counted as a
// write of the program.
void SetRegistryValue(const char16_t* keyPath, const char16_t* name, std::uint32_t type,
                      std::vector<std::uint8_t> bytes);
void SetRegistryDword(const char16_t* keyPath, const char16_t* name, std::uint32_t value);
// REG_SZ holding `text` and its terminator.
void SetRegistryString(const char16_t* keyPath, const char16_t* name, const std::u16string& text);
void SetRegistryBinary(const char16_t* keyPath, const char16_t* name,
                       std::vector<std::uint8_t> bytes);
// Creates an empty key.
void CreateRegistryKey(const char16_t* keyPath);

// The stored value, when there is one.
bool GetRegistryValue(const char16_t* keyPath, const char16_t* name, RegistryValue* out);
bool HasRegistryValue(const char16_t* keyPath, const char16_t* name);

// The names the program wrote through WriteRegistryValue, in order, as "key path\name" (a queued
// batch write is listed when it is queued).
const std::vector<std::u16string>& RegistryWrites();
// Batches stored by EndRegistryBatch since the last reset.
int RegistryBatchCount();
// Makes every later write fail (the store is left unchanged).
void FailRegistryWrites(bool fail);
// Makes every later open fail, as an unreadable store would.
void FailRegistryOpens(bool fail);
// Empties the store and forgets the recorded writes and failure settings.
void ResetRegistry();

}  // namespace tavrel::fake
