// libFuzzer target: the registry file parser and editor.
//
// Any bytes are a registry file. The target checks that parsing and writing back gives the same
// bytes, then makes a few edits chosen by the input (an existing value, a new value of an existing
// key, a new key) and checks the result: the edited values read back as written, every other value
// that parsed still reads the same, and every other entry is still there, in order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/registry_file.h"

namespace {

using tavrel::RegistryDocument;
using tavrel::RegistryEntry;

void CheckAt(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_registry: check on line %d failed\n", line);
    std::abort();
}
#define Check(ok) CheckAt((ok), __LINE__)

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}
bool SameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

std::string_view WithoutLineEnd(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\n') raw.remove_suffix(1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    return raw;
}

struct Edit {
    std::string key, name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const RegistryDocument original = tavrel::ParseRegistryText(text);
    Check(tavrel::SerializeRegistry(original) == text);

    // The same bytes as a UTF-16 file: decoding and encoding give them back.
    for (auto encoding : {tavrel::RegistryEncoding::kUtf16Le, tavrel::RegistryEncoding::kUtf16Be}) {
        const std::string utf16 = tavrel::EncodeRegistryText({std::string(text), encoding, ""});
        const tavrel::RegistryText decoded = tavrel::DecodeRegistryBytes(utf16);
        Check(tavrel::EncodeRegistryText(decoded) == utf16);
    }
    const tavrel::RegistryText raw = tavrel::DecodeRegistryBytes(text);
    Check(tavrel::EncodeRegistryText(raw) == text);

    // The one-pass read of a key gives what the document gives, for every key it has.
    for (const RegistryEntry& k : original.entries) {
        if (k.kind != RegistryEntry::kKey || !k.currentUser) continue;
        std::map<std::string, tavrel::RegistryValueData> read;
        Check(tavrel::CollectRegistryKeyValues(text, k.keyPath, &read));
        std::size_t expected = 0;
        for (const RegistryEntry& e : original.entries) {
            if (e.kind != RegistryEntry::kValue || e.keyIndex < 0 ||
                !SameFolded(original.entries[std::size_t(e.keyIndex)].keyPath, k.keyPath) ||
                !original.entries[std::size_t(e.keyIndex)].currentUser ||
                tavrel::FindRegistryValue(original, k.keyPath, e.name) != &e)
                continue;
            ++expected;
            std::string folded = e.name;
            for (char& c : folded) c = Fold(c);
            auto it = read.find(folded);
            Check(it != read.end() && it->second.type == e.type && it->second.data == e.data);
        }
        Check(read.size() == expected);
    }

    // The edits: the input's last bytes pick them, so the file itself stays free-form.
    std::vector<const RegistryEntry*> values;
    for (const RegistryEntry& e : original.entries)
        if (e.kind == RegistryEntry::kValue && e.keyIndex >= 0 &&
            original.entries[std::size_t(e.keyIndex)].currentUser)
            values.push_back(&e);
    const std::uint8_t pick = size ? bytes[size - 1] : 0;
    const std::uint32_t types[] = {1, 3, 4, 2, 7};
    std::vector<std::uint8_t> data(bytes + (size > 16 ? size - 16 : 0), bytes + size);
    std::vector<Edit> edits;
    if (!values.empty()) {
        const RegistryEntry* v = values[pick % values.size()];
        edits.push_back(
            {original.entries[std::size_t(v->keyIndex)].keyPath, v->name, types[pick % 5], data});
        edits.push_back(
            {original.entries[std::size_t(v->keyIndex)].keyPath, "Fuzz New", 4, {1, 2, 3, 4}});
    }
    edits.push_back({"Software\\Korvane\\Fuzz", "Flags", 4, {0x40, 0, 0x14, 0xD1}});

    RegistryDocument doc = original;
    std::vector<Edit> applied;
    for (const Edit& e : edits)
        if (tavrel::SetRegistryValueInDocument(&doc, e.key, e.name, e.type, e.data.data(),
                                               e.data.size()))
            applied.push_back(e);
    const std::string written = tavrel::SerializeRegistry(doc);
    const RegistryDocument back = tavrel::ParseRegistryText(written);

    auto edited = [&](std::string_view key, std::string_view name) {
        for (const Edit& e : applied)
            if (SameFolded(e.key, key) && SameFolded(e.name, name)) return true;
        return false;
    };
    for (std::size_t i = 0; i < applied.size(); ++i) {
        const Edit& e = applied[i];
        bool overwritten = false;  // by a later edit of the same value
        for (std::size_t j = i + 1; j < applied.size(); ++j)
            overwritten |= SameFolded(applied[j].key, e.key) && SameFolded(applied[j].name, e.name);
        if (overwritten) continue;
        const RegistryEntry* got = tavrel::FindRegistryValue(back, e.key, e.name);
        Check(got != nullptr && got->type == e.type && got->data == e.data);
    }
    for (const RegistryEntry* v : values) {
        const std::string& key = original.entries[std::size_t(v->keyIndex)].keyPath;
        if (edited(key, v->name)) continue;
        const RegistryEntry* before = tavrel::FindRegistryValue(original, key, v->name);
        const RegistryEntry* after = tavrel::FindRegistryValue(back, key, v->name);
        Check(after != nullptr && after->type == before->type && after->data == before->data);
    }
    // Every entry that was not rewritten is still there, in the same order.
    std::size_t at = 0;
    for (const RegistryEntry& e : original.entries) {
        if (e.kind == RegistryEntry::kValue && e.keyIndex >= 0 &&
            original.entries[std::size_t(e.keyIndex)].currentUser &&
            edited(original.entries[std::size_t(e.keyIndex)].keyPath, e.name) &&
            tavrel::FindRegistryValue(original, original.entries[std::size_t(e.keyIndex)].keyPath,
                                      e.name) == &e)
            continue;
        std::string_view line = WithoutLineEnd(e.raw);
        std::size_t found = written.find(line, at);
        Check(found != std::string::npos);
        at = found + line.size();
    }
    return 0;
}
