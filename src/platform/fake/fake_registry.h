// Test controls of the fake registry family: an in-memory store a test fills and inspects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"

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
// The name OpenRegistryStore and failed writes give for the fake store.
inline constexpr const char* kRegistryStoreName = "fake/registry.reg";
// Makes every later write fail (the store is left unchanged), for `reason` (a full disk).
void FailRegistryWrites(bool fail, const std::string& reason = "No space left on device");
// What OpenRegistryStore reports, and why. kUnreadable also makes every open fail; both it and
// kLocked make every write fail.
void SetRegistryStoreState(RegistryStoreState state, const std::string& reason);
// OpenRegistryStore and OpenRegistryKey calls since the last reset (opens that failed by
// FailRegistryOpens are not counted).
int RegistryStoreOpenCount();
int RegistryKeyOpenCount();
// Makes every later open fail, as an unreadable store would.
void FailRegistryOpens(bool fail);
// Empties the store and forgets the recorded writes and failure settings.
void ResetRegistry();

}  // namespace tavrel::fake
