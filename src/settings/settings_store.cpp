// The settings store: the typed helpers over the registry family.
#include "settings/settings_store.h"

#include <cstring>
#include <vector>

#include "platform/memory.h"
#include "platform/registry.h"
#include "settings/checked_alloc.h"

namespace tavrel {

namespace {

// A value's type and size, or false when the key or the value is missing.
bool QueryValue(RegistryKeyHandle key, const char16_t* name, std::uint32_t* type,
                std::uint32_t* size) {
    return key != nullptr && QueryRegistryValue(key, name, type, size);
}

// Reads a value of `size` bytes into a new zeroed buffer of `capacity` bytes (capacity >= size)
// taken from `alloc`. Null when memory runs out or the read fails.
void* ReadInto(RegistryKeyHandle key, const char16_t* name, std::uint32_t size,
               std::size_t capacity, void* (*alloc)(std::size_t)) {
    void* buffer = alloc(capacity);
    if (buffer == nullptr) return nullptr;
    std::memset(buffer, 0, capacity);
    std::uint32_t got = size;
    if (!ReadRegistryValue(key, name, nullptr, buffer, &got)) {
        RtFree(buffer);
        return nullptr;
    }
    return buffer;
}

// A buffer of the value's units plus a terminator: (ceil(size / 2) + 1) units, zeroed, so even
// an odd-sized or unterminated value ends in a 0 unit and nothing past its bytes is looked at.
char16_t* ReadAsText(RegistryKeyHandle key, const char16_t* name, std::uint32_t size) {
    std::size_t units = (std::size_t(size) + 1) / 2 + 1;
    return static_cast<char16_t*>(ReadInto(key, name, size, units * 2, &CheckedAlloc));
}

std::vector<std::uint8_t> Utf16Bytes(const char16_t* text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t* p = text; p && *p; ++p) {
        bytes.push_back(std::uint8_t(*p & 0xFF));
        bytes.push_back(std::uint8_t(*p >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

}  // namespace

std::uint32_t ReadSettingDword(const char16_t* name, std::uint32_t defaultValue) {
    return ReadKeyDword(kMainKey, name, defaultValue);
}

std::uint32_t ReadKeyDword(const char16_t* keyPath, const char16_t* name,
                           std::uint32_t defaultValue) {
    RegistryKeyHandle key = OpenRegistryKey(keyPath);
    std::uint32_t type = 0, size = 0;
    if (!QueryValue(key, name, &type, &size)) {
        CloseRegistryKey(key);
        return defaultValue;
    }
    std::uint32_t result = defaultValue;
    if (type == kRegDword) {
        // Little-endian, as stored; a shorter value reads as its bytes zero-extended, a longer
        // one does not fit and gives the default.
        std::uint8_t b[4] = {0, 0, 0, 0};
        std::uint32_t got = sizeof b;
        if (ReadRegistryValue(key, name, nullptr, b, &got)) {
            result = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                     std::uint32_t(b[3]) << 24;
        }
    } else if (char16_t* text = ReadAsText(key, name, size)) {
        // Decimal text without a sign and without a check for digits: every unit counts.
        std::uint32_t n = 0;
        for (const char16_t* p = text; *p; ++p) n = n * 10 + (std::uint32_t(*p) - 48u);
        result = n;
        RtFree(text);
    }
    CloseRegistryKey(key);
    return result;
}

bool WriteSettingDword(const char16_t* name, std::uint32_t value) {
    const std::uint8_t b[4] = {std::uint8_t(value), std::uint8_t(value >> 8),
                               std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
    return WriteRegistryValue(kMainKey, name, kRegDword, b, sizeof b);
}

char16_t* ReadSettingString(const char16_t* name) {
    RegistryKeyHandle key = OpenRegistryKey(kMainKey);
    std::uint32_t size = 0;
    char16_t* text = nullptr;
    if (QueryValue(key, name, nullptr, &size)) text = ReadAsText(key, name, size);
    CloseRegistryKey(key);
    return text;
}

bool WriteSettingString(const char16_t* name, const char16_t* text) {
    std::vector<std::uint8_t> bytes = Utf16Bytes(text);
    return WriteRegistryValue(kMainKey, name, kRegSz, bytes.data(),
                              static_cast<std::uint32_t>(bytes.size()));
}

void* ReadSettingBytes(const char16_t* name) {
    return ReadSettingBytesSized(name, nullptr, nullptr);
}

void* ReadSettingBytesSized(const char16_t* name, void* fallback, std::uint32_t* size) {
    RegistryKeyHandle key = OpenRegistryKey(kMainKey);
    std::uint32_t stored = 0;
    void* buffer = nullptr;
    if (QueryValue(key, name, nullptr, &stored))
        buffer = ReadInto(key, name, stored, stored, &CheckedAlloc);
    CloseRegistryKey(key);
    if (buffer == nullptr) return fallback;
    if (size) *size = stored;
    return buffer;
}

bool WriteSettingBytes(const char16_t* name, const void* data, std::uint32_t size) {
    return WriteRegistryValue(kMainKey, name, kRegBinary, data, size);
}

bool WriteSettingText(const char16_t* name, const char* text) {
    return WriteSettingBytes(name, text, static_cast<std::uint32_t>(std::strlen(text) + 1));
}

void* ReadSettingBlock(const char16_t* name, void* fallback, std::uint32_t* size) {
    RegistryKeyHandle key = OpenRegistryKey(kMainKey);
    std::uint32_t stored = 0;
    void* block = nullptr;
    if (QueryValue(key, name, nullptr, &stored))
        block = ReadInto(key, name, stored, stored, &RtAlloc);
    CloseRegistryKey(key);
    if (block == nullptr) return fallback;
    if (size) *size = stored;
    return block;
}

}  // namespace tavrel
