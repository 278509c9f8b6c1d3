// Registry family on the per-user registry file (platform/posix/registry_file.h).
//
// Every open reads the file afresh and keeps a copy of the key's values, gathered in one pass
// that parses only that key's lines (and gathered again only when the file's bytes changed); every
// write (or every batch) re-reads the file, changes its values and replaces the file atomically, in
// the file's own encoding and through its symbolic links. The file lives at
// ${XDG_CONFIG_HOME:-$HOME/.config}/Korvane/registry.reg. Once OpenRegistryStore has found the
// file unreadable or write-protected, no write of this process touches it.
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/registry_file.h"
#include "platform/registry.h"
#include "platform/shared/registry_name.h"

namespace tavrel {

using KeyValues = std::map<std::string, RegistryValueData>;  // by case-folded UTF-8 name

struct RegistryKey {
    KeyValues values;
};

namespace {

std::string FoldedName(const char16_t* name) {
    return FoldRegistryName(std::string_view(Utf16ToUtf8(name)));
}

// The file's bytes at the last open, and the keys gathered from them (nullopt: no such key), so
// that the opens of one start cost one pass over a large file, not one each.
struct ReadCache {
    std::string bytes;
    std::map<std::string, std::optional<KeyValues>> keys;  // by case-folded key path
};
ReadCache g_cache;

bool g_batching = false;
std::vector<RegistryEdit> g_queued;

// Set by OpenRegistryStore: why this session never writes the file ("" while it may).
std::string g_refusal;

bool Apply(const std::vector<RegistryEdit>& edits, RegistryProblem* problem) {
    const std::string path = RegistryFilePath();
    std::string reason = g_refusal;
    if (reason.empty() && ApplyRegistryEdits(path, edits, &reason)) return true;
    if (problem) *problem = {path, reason};
    return false;
}

}  // namespace

RegistryStoreState OpenRegistryStore(RegistryProblem* problem) {
    const std::string path = RegistryFilePath();
    RemoveStaleRegistryTemporaries(path);
    std::string reason;
    RegistryFileAccess access = CheckRegistryFile(path, &reason);
    if (access == RegistryFileAccess::kOk) {
        g_refusal.clear();
        return RegistryStoreState::kReady;
    }
    g_refusal = reason;
    if (problem) *problem = {path, reason};
    return access == RegistryFileAccess::kLocked ? RegistryStoreState::kLocked
                                                 : RegistryStoreState::kUnreadable;
}

RegistryKeyHandle OpenRegistryKey(const char16_t* keyPath) {
    if (keyPath == nullptr) return nullptr;
    std::string bytes;
    if (ReadRegistryFile(RegistryFilePath(), &bytes) != RegistryFileStatus::kOk) return nullptr;
    // The same bytes as at the last open: the keys gathered then still stand.
    if (bytes != g_cache.bytes) g_cache = {std::move(bytes), {}};
    const std::string path = FoldedName(keyPath);
    auto it = g_cache.keys.find(path);
    if (it == g_cache.keys.end()) {
        KeyValues values;
        bool found = CollectRegistryKeyValues(DecodeRegistryBytes(g_cache.bytes).text,
                                              Utf16ToUtf8(keyPath), &values);
        it = g_cache.keys.emplace(path, found ? std::optional(std::move(values)) : std::nullopt)
                 .first;
    }
    if (!it->second) return nullptr;
    return new RegistryKey{*it->second};
}

bool QueryRegistryValue(RegistryKeyHandle key, const char16_t* name, std::uint32_t* type,
                        std::uint32_t* size) {
    if (key == nullptr || name == nullptr) return false;
    auto it = key->values.find(FoldedName(name));
    if (it == key->values.end()) return false;
    if (type) *type = it->second.type;
    if (size) *size = static_cast<std::uint32_t>(it->second.data.size());
    return true;
}

bool ReadRegistryValue(RegistryKeyHandle key, const char16_t* name, std::uint32_t* type,
                       void* buffer, std::uint32_t* size) {
    if (key == nullptr || name == nullptr || size == nullptr) return false;
    auto it = key->values.find(FoldedName(name));
    if (it == key->values.end() || it->second.data.size() > *size) return false;
    if (!it->second.data.empty())
        std::memcpy(buffer, it->second.data.data(), it->second.data.size());
    *size = static_cast<std::uint32_t>(it->second.data.size());
    if (type) *type = it->second.type;
    return true;
}

void CloseRegistryKey(RegistryKeyHandle key) {
    delete key;
}

bool WriteRegistryValue(const char16_t* keyPath, const char16_t* name, std::uint32_t type,
                        const void* data, std::uint32_t size) {
    if (keyPath == nullptr || name == nullptr || (data == nullptr && size != 0)) return false;
    RegistryEdit edit{Utf16ToUtf8(keyPath), Utf16ToUtf8(name), type, {}};
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (size) edit.data.assign(p, p + size);
    if (g_batching) {
        g_queued.push_back(std::move(edit));
        return true;
    }
    return Apply({edit}, nullptr);
}

void BeginRegistryBatch() {
    g_batching = true;
    g_queued.clear();
}

bool EndRegistryBatch(RegistryProblem* problem) {
    if (!g_batching) return true;
    g_batching = false;
    std::vector<RegistryEdit> edits = std::move(g_queued);
    g_queued.clear();
    return edits.empty() || Apply(edits, problem);
}

}  // namespace tavrel
