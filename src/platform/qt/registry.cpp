// Registry family on the per-user registry file (settings/registry_file.h).
//
// Every open reads and parses the file afresh and keeps a copy of the key's values; every write
// (or every batch) re-reads the file, changes its values and replaces the file atomically. The
// file lives at ${XDG_CONFIG_HOME:-$HOME/.config}/Korvane/registry.reg.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "settings/registry_file.h"

namespace tavrel {

// Gives the reader named values grouped under keys, backed by one text file. Opening a key yields
// a private snapshot that lookups search by folded name, so later writes don't show in a key
// already open. Writes bypass open keys: each becomes a RegistryEdit that is applied to the file
// at once or, between BeginRegistryBatch and EndRegistryBatch, joins a shared queue applied in one
// go. The caller owns an opened key and must hand it to CloseRegistryKey.
struct RegistryKey {
    struct Value {
        std::uint32_t type;
        std::vector<std::uint8_t> data;
    };
    std::map<std::string, Value> values;  // by case-folded UTF-8 name
};

namespace {

// Folds ASCII letters only, so "Font" and "FONT" meet at "font". The bytes of a multi-byte UTF-8
// character all lie above 'Z', so a Hebrew name passes through unchanged.
std::string FoldedName(const char16_t* name) {
    std::string s = Utf16ToUtf8(name);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return s;
}

bool g_batching = false;
std::vector<RegistryEdit> g_queued;

}  // namespace

RegistryKeyHandle OpenRegistryKey(const char16_t* keyPath) {
    // Null stands for every failure: no path, a file that could not be read, or a key the file
    // lacks. The query and read functions accept that null and return false.
    if (keyPath == nullptr) return nullptr;
    std::string text;
    if (ReadRegistryFile(RegistryFilePath(), &text) != RegistryFileStatus::kOk) return nullptr;
    RegistryDocument doc = ParseRegistryText(text);
    std::string path = Utf16ToUtf8(keyPath);
    if (!HasRegistryKey(doc, path)) return nullptr;
    auto* key = new RegistryKey;
    for (const RegistryEntry& e : doc.entries) {
        if (e.kind != RegistryEntry::kValue) continue;
        // The last of several values of one name is the one that counts, as FindRegistryValue says.
        if (const RegistryEntry* v = FindRegistryValue(doc, path, e.name); v == &e) {
            std::string folded = e.name;
            for (char& c : folded)
                if (c >= 'A' && c <= 'Z') c = char(c + 32);
            key->values[folded] = {e.type, e.data};
        }
    }
    return key;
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

// On entry *size is the room in buffer, on success the bytes copied. If the value is larger,
// nothing is written and *size stays as it was; QueryRegistryValue tells the size needed.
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
        // True here means queued, not stored; a failure to write shows only in the result of
        // EndRegistryBatch.
        g_queued.push_back(std::move(edit));
        return true;
    }
    return ApplyRegistryEdits(RegistryFilePath(), {edit});
}

void BeginRegistryBatch() {
    g_batching = true;
    // Batches don't nest: a second begin drops whatever the first had queued.
    g_queued.clear();
}

bool EndRegistryBatch() {
    if (!g_batching) return true;
    g_batching = false;
    std::vector<RegistryEdit> edits = std::move(g_queued);
    g_queued.clear();
    // An empty batch succeeds without touching the file. If applying fails, the edits are gone,
    // since the queue was already emptied.
    return edits.empty() || ApplyRegistryEdits(RegistryFilePath(), edits);
}

}  // namespace tavrel
