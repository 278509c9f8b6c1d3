// The per-user registry file: parser, editor, writer and the atomic file store.
//
// Sections: text helpers; parsing one entry; the document; formatting values; the file's
// encoding; the file store.
#include "platform/posix/registry_file.h"
#include "platform/shared/registry_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tavrel {

namespace {

// ---- text helpers -----------------------------------------------------------------------------

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kCurrentUser = "HKEY_CURRENT_USER";

bool EqualsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldRegistryChar(a[i]) != FoldRegistryChar(b[i])) return false;
    return true;
}

bool StartsWithFolded(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsFolded(s.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}
std::string_view Trim(std::string_view s) {
    return TrimRight(TrimLeft(s));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 1 to 8 hex digits, nothing else.
bool ParseHex32(std::string_view s, std::uint32_t* out) {
    if (s.empty() || s.size() > 8) return false;
    std::uint32_t v = 0;
    for (char c : s) {
        int d = HexDigit(c);
        if (d < 0) return false;
        v = v << 4 | std::uint32_t(d);
    }
    *out = v;
    return true;
}

void AppendUtf16Le(std::vector<std::uint8_t>* out, std::uint32_t unit) {
    out->push_back(std::uint8_t(unit & 0xFF));
    out->push_back(std::uint8_t(unit >> 8));
}

// Strict UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF) to UTF-16LE bytes.
bool Utf8ToUtf16Le(std::string_view s, std::vector<std::uint8_t>* out) {
    out->reserve(out->size() + s.size() * 2 + 2);
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        std::size_t n;
        if (b < 0x80) {
            cp = b, n = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F, n = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F, n = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07, n = 4;
        } else {
            return false;
        }
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUtf16Le(out, 0xD800 | (cp >> 10));
            AppendUtf16Le(out, 0xDC00 | (cp & 0x3FF));
        } else {
            AppendUtf16Le(out, cp);
        }
        i += n;
    }
    return true;
}

void AppendUtf8(std::string* out, std::uint32_t cp) {
    if (cp < 0x80) {
        *out += char(cp);
    } else if (cp < 0x800) {
        *out += char(0xC0 | cp >> 6);
        *out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out += char(0xE0 | cp >> 12);
        *out += char(0x80 | (cp >> 6 & 0x3F));
        *out += char(0x80 | (cp & 0x3F));
    } else {
        *out += char(0xF0 | cp >> 18);
        *out += char(0x80 | (cp >> 12 & 0x3F));
        *out += char(0x80 | (cp >> 6 & 0x3F));
        *out += char(0x80 | (cp & 0x3F));
    }
}

// UTF-16 units to UTF-8; false when a surrogate is unpaired (then `out` holds U+FFFD for it).
bool UnitsToUtf8(const std::vector<std::uint16_t>& units, std::string* out) {
    bool clean = true;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
            clean = false;
        } else {
            AppendUtf8(out, u);
        }
    }
    return clean;
}

// A quoted string starting at s[0] == '"': its unescaped text and the rest after the closing
// quote. \\ and \" are escapes; any other backslash stands for itself.
bool ParseQuoted(std::string_view s, std::string* text, std::string_view* rest) {
    if (s.empty() || s[0] != '"') return false;
    for (std::size_t i = 1; i < s.size();) {
        std::size_t stop = s.find_first_of("\"\\", i);
        if (stop == std::string_view::npos) break;
        text->append(s.substr(i, stop - i));
        if (s[stop] == '"') {
            *rest = s.substr(stop + 1);
            return true;
        }
        if (stop + 1 < s.size() && (s[stop + 1] == '\\' || s[stop + 1] == '"')) ++stop;
        *text += s[stop];
        i = stop + 1;
    }
    return false;  // no closing quote
}

std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// ---- parsing one entry ------------------------------------------------------------------------

// A physical line: its content and its line end ("\n", "\r\n" or "" at the end of the text).
struct Line {
    std::string_view content;
    std::string_view end;
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    lines.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            lines.push_back({text.substr(pos), {}});
            break;
        }
        std::size_t contentEnd = (nl > pos && text[nl - 1] == '\r') ? nl - 1 : nl;
        lines.push_back(
            {text.substr(pos, contentEnd - pos), text.substr(contentEnd, nl + 1 - contentEnd)});
        pos = nl + 1;
    }
    return lines;
}

// A comma-separated list of hex bytes ("" is an empty list).
bool ParseHexList(std::string_view s, std::vector<std::uint8_t>* out) {
    s = Trim(s);
    if (s.empty()) return true;
    while (true) {
        std::size_t comma = s.find(',');
        std::string_view tok = Trim(s.substr(0, comma));
        std::uint32_t v;
        if (tok.size() > 2 || !ParseHex32(tok, &v)) return false;
        out->push_back(std::uint8_t(v));
        if (comma == std::string_view::npos) return true;
        s = s.substr(comma + 1);
    }
}

// The value part of a value line (after "="): type and bytes, or false.
bool ParseValueText(std::string_view v, std::uint32_t* type, std::vector<std::uint8_t>* data) {
    v = Trim(v);
    if (!v.empty() && v[0] == '"') {
        std::string text;
        std::string_view rest;
        if (!ParseQuoted(v, &text, &rest) || !Trim(rest).empty()) return false;
        if (!Utf8ToUtf16Le(text, data)) return false;
        AppendUtf16Le(data, 0);
        *type = 1;  // REG_SZ
        return true;
    }
    if (StartsWithFolded(v, "dword:")) {
        std::uint32_t n;
        if (!ParseHex32(v.substr(6), &n)) return false;
        *type = 4;  // REG_DWORD
        for (int k = 0; k < 4; ++k) data->push_back(std::uint8_t(n >> (8 * k)));
        return true;
    }
    if (StartsWithFolded(v, "hex:")) {
        *type = 3;  // REG_BINARY
        return ParseHexList(v.substr(4), data);
    }
    if (StartsWithFolded(v, "hex(")) {
        std::size_t close = v.find("):");
        if (close == std::string_view::npos || !ParseHex32(v.substr(4, close - 4), type))
            return false;
        return ParseHexList(v.substr(close + 2), data);
    }
    return false;
}

// "name"= or @= at the start of a trimmed line: the name and the text after "=".
bool ParseValueName(std::string_view t, std::string* name, std::string_view* value) {
    std::string_view rest;
    if (!t.empty() && t[0] == '@') {
        rest = t.substr(1);
    } else if (!ParseQuoted(t, name, &rest)) {
        return false;
    }
    rest = TrimLeft(rest);
    if (rest.empty() || rest[0] != '=') return false;
    *value = rest.substr(1);
    return true;
}

bool EndsWithBackslash(std::string_view content) {
    content = TrimRight(content);
    return !content.empty() && content.back() == '\\';
}

// ---- the document -----------------------------------------------------------------------------

bool IsBracketLine(const RegistryEntry& e) {
    std::string_view t = Trim(e.raw);
    return !t.empty() && t[0] == '[';
}

// Points every value at the key line of its block.
void Relink(RegistryDocument* doc) {
    int current = -1;
    for (std::size_t i = 0; i < doc->entries.size(); ++i) {
        RegistryEntry& e = doc->entries[i];
        if (e.kind == RegistryEntry::kKey) {
            current = int(i);
        } else if (e.kind == RegistryEntry::kValue) {
            e.keyIndex = current;
        } else if (IsBracketLine(e)) {
            current = -1;  // a bracket line we cannot read ends the block: do not guess its key
        }
    }
}

bool IsOurKey(const RegistryEntry& e, std::string_view keyPath) {
    return e.kind == RegistryEntry::kKey && e.currentUser && EqualsFolded(e.keyPath, keyPath);
}

RegistryEntry* FindValueEntry(RegistryDocument* doc, std::string_view keyPath,
                              std::string_view name) {
    RegistryEntry* found = nullptr;
    for (RegistryEntry& e : doc->entries) {
        if (e.kind == RegistryEntry::kValue && e.keyIndex >= 0 &&
            IsOurKey(doc->entries[std::size_t(e.keyIndex)], keyPath) && EqualsFolded(e.name, name))
            found = &e;
    }
    return found;
}

std::string_view LineEndOf(std::string_view raw) {
    if (raw.size() >= 2 && raw.substr(raw.size() - 2) == "\r\n") return "\r\n";
    if (!raw.empty() && raw.back() == '\n') return "\n";
    return {};
}

// Makes sure entry i ends with a line end, so that a line can follow it. A wrapped value cut off
// by the end of the file would take the next line as its continuation; a ";" line closes it first
// and keeps it unreadable, as it was.
void EndEntryLine(RegistryDocument* doc, std::size_t i) {
    RegistryEntry& e = doc->entries[i];
    if (LineEndOf(e.raw).empty()) e.raw += doc->lineEnd;
    if (e.openEnded) {
        e.raw += ";" + doc->lineEnd;
        e.openEnded = false;
    }
}

bool SplitsLine(std::string_view s) {
    return s.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos;
}

RegistryEntry MakeValueEntry(const RegistryDocument& doc, std::string_view name, std::uint32_t type,
                             const std::uint8_t* data, std::size_t size) {
    RegistryEntry e;
    e.kind = RegistryEntry::kValue;
    e.raw = FormatRegistryValue(name, type, data, size) + doc.lineEnd;
    e.name = std::string(name);
    e.type = type;
    if (size) e.data.assign(data, data + size);
    return e;
}

// Parses the entry that starts on line i into *e (its raw bytes included) and returns the index
// of its last line: i itself, or the last continuation line of a wrapped hex value.
std::size_t ParseEntry(const std::vector<Line>& lines, std::size_t i, RegistryEntry* entry) {
    RegistryEntry& e = *entry;
    std::string_view content = lines[i].content;
    if (i == 0 && content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    std::string_view t = Trim(content);
    const char* begin = lines[i].content.data();
    std::size_t last = i;

    std::string name;
    std::string_view value;
    if (!t.empty() && t[0] == '[') {
        if (t.size() >= 2 && t.back() == ']' && t[1] != '-') {
            std::string_view inner = t.substr(1, t.size() - 2);
            e.kind = RegistryEntry::kKey;
            if (EqualsFolded(inner, kCurrentUser)) {
                e.currentUser = true;
            } else if (StartsWithFolded(inner, kCurrentUser) &&
                       inner[kCurrentUser.size()] == '\\') {
                e.currentUser = true;
                e.keyPath = std::string(inner.substr(kCurrentUser.size() + 1));
            }
            if (!e.currentUser) e.keyPath = std::string(inner);
        }
    } else if (!t.empty() && (t[0] == '"' || t[0] == '@') && ParseValueName(t, &name, &value)) {
        std::string joined(value);
        bool complete = true;
        if (StartsWithFolded(TrimLeft(value), "hex") && EndsWithBackslash(value)) {
            // The export format wraps long hex values: every line but the last ends in "\".
            joined = std::string(TrimRight(value));
            joined.pop_back();
            complete = false;
            while (last + 1 < lines.size()) {
                std::string_view next = Trim(lines[++last].content);
                if (EndsWithBackslash(next)) {
                    joined.append(next.substr(0, next.size() - 1));
                } else {
                    joined.append(next);
                    complete = true;
                    break;
                }
            }
        }
        if (complete && ParseValueText(joined, &e.type, &e.data)) {
            e.kind = RegistryEntry::kValue;
            e.name = std::move(name);
        } else {
            e.data.clear();
            e.type = 0;
            e.openEnded = !complete;
        }
    }
    const char* end = lines[last].end.data() + lines[last].end.size();
    if (lines[last].end.empty()) end = lines[last].content.data() + lines[last].content.size();
    e.raw.assign(begin, std::size_t(end - begin));
    return last;
}

}  // namespace

RegistryDocument ParseRegistryText(std::string_view text) {
    RegistryDocument doc;
    std::vector<Line> lines = SplitLines(text);
    for (const Line& l : lines) {
        if (!l.end.empty()) {
            doc.lineEnd = std::string(l.end);
            break;
        }
    }
    doc.entries.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        RegistryEntry e;
        i = ParseEntry(lines, i, &e);
        doc.entries.push_back(std::move(e));
    }
    Relink(&doc);
    return doc;
}

bool CollectRegistryKeyValues(std::string_view text, std::string_view keyPath,
                              std::map<std::string, RegistryValueData>* values) {
    std::vector<Line> lines = SplitLines(text);
    bool ours = false, found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view t = Trim(lines[i].content);
        if (i == 0 && t.substr(0, 3) == "\xEF\xBB\xBF") t = Trim(t.substr(3));
        if (t.empty()) continue;
        if (t[0] == '[') {
            // Every bracket line ends the block above it; a key line starts the next one.
            RegistryEntry e;
            ParseEntry(lines, i, &e);
            ours = IsOurKey(e, keyPath);
            found = found || ours;
            continue;
        }
        // Outside the key only a line that may wrap onto the next ones needs a look: its
        // continuation lines belong to it, whatever they hold.
        if ((t[0] != '"' && t[0] != '@') || (!ours && !EndsWithBackslash(t))) continue;
        RegistryEntry e;
        i = ParseEntry(lines, i, &e);
        if (!ours || e.kind != RegistryEntry::kValue) continue;
        (*values)[FoldRegistryName(std::string_view(e.name))] = {
            e.type, std::move(e.data)};  // a later one wins
    }
    return found;
}

std::string SerializeRegistry(const RegistryDocument& doc) {
    std::string out;
    for (const RegistryEntry& e : doc.entries) out += e.raw;
    return out;
}

const RegistryEntry* FindRegistryValue(const RegistryDocument& doc, std::string_view keyPath,
                                       std::string_view name) {
    return FindValueEntry(const_cast<RegistryDocument*>(&doc), keyPath, name);
}

bool HasRegistryKey(const RegistryDocument& doc, std::string_view keyPath) {
    for (const RegistryEntry& e : doc.entries)
        if (IsOurKey(e, keyPath)) return true;
    return false;
}

bool SetRegistryValueInDocument(RegistryDocument* doc, std::string_view keyPath,
                                std::string_view name, std::uint32_t type, const std::uint8_t* data,
                                std::size_t size) {
    if (SplitsLine(keyPath) || SplitsLine(name)) return false;
    if (RegistryEntry* e = FindValueEntry(doc, keyPath, name)) {
        // The same value stays as it is written (a wrapped line, the digits' case).
        if (e->type == type && e->data.size() == size &&
            (size == 0 || std::memcmp(e->data.data(), data, size) == 0))
            return true;
        // In place: the same name as written in the file, the old line end.
        std::string lineEnd(LineEndOf(e->raw));
        e->raw = FormatRegistryValue(e->name, type, data, size) + lineEnd;
        e->type = type;
        e->data.assign(data, data + size);
        return true;
    }
    // The last block of the key: insert after its last value (or its key line).
    int keyLine = -1;
    for (std::size_t i = 0; i < doc->entries.size(); ++i)
        if (IsOurKey(doc->entries[i], keyPath)) keyLine = int(i);
    if (keyLine >= 0) {
        std::size_t after = std::size_t(keyLine);
        for (std::size_t i = after + 1; i < doc->entries.size(); ++i) {
            const RegistryEntry& e = doc->entries[i];
            if (e.kind == RegistryEntry::kKey) break;
            if (e.kind == RegistryEntry::kValue && e.keyIndex == keyLine) after = i;
            if (IsBracketLine(e)) break;
        }
        EndEntryLine(doc, after);
        doc->entries.insert(doc->entries.begin() + std::ptrdiff_t(after + 1),
                            MakeValueEntry(*doc, name, type, data, size));
        Relink(doc);
        return true;
    }
    // A new block at the end, after a blank line (and the header, for a new file).
    if (doc->entries.empty()) {
        RegistryEntry header;
        header.raw = std::string(kHeader) + doc->lineEnd;
        doc->entries.push_back(std::move(header));
    } else {
        EndEntryLine(doc, doc->entries.size() - 1);
    }
    if (!Trim(doc->entries.back().raw).empty()) {
        RegistryEntry blank;
        blank.raw = doc->lineEnd;
        doc->entries.push_back(std::move(blank));
    }
    RegistryEntry key;
    key.kind = RegistryEntry::kKey;
    key.currentUser = true;
    key.keyPath = std::string(keyPath);
    key.raw = "[" + std::string(kCurrentUser) + "\\" + key.keyPath + "]" + doc->lineEnd;
    doc->entries.push_back(std::move(key));
    doc->entries.push_back(MakeValueEntry(*doc, name, type, data, size));
    Relink(doc);
    return true;
}

// ---- formatting values ------------------------------------------------------------------------

std::string FormatRegistryValue(std::string_view name, std::uint32_t type, const std::uint8_t* data,
                                std::size_t size) {
    std::string out = name.empty() ? std::string("@") : Quote(name);
    out += '=';
    if (type == 1 && size >= 2 && size % 2 == 0) {
        // REG_SZ as a quoted string when that gives exactly these bytes back.
        std::vector<std::uint16_t> units;
        for (std::size_t i = 0; i + 1 < size; i += 2)
            units.push_back(std::uint16_t(data[i] | data[i + 1] << 8));
        bool plain = units.back() == 0;
        units.pop_back();
        for (std::uint16_t u : units)
            if (u < 0x20 || u == 0x7F) plain = false;
        std::string text;
        if (plain && UnitsToUtf8(units, &text)) return out + Quote(text);
    }
    if (type == 4 && size == 4) {
        static const char kDigits[] = "0123456789abcdef";
        std::uint32_t v = data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24;
        out += "dword:";
        for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[(v >> shift) & 0xF];
        return out;
    }
    static const char kDigits[] = "0123456789abcdef";
    if (type == 3) {
        out += "hex:";
    } else {
        std::string n;
        std::uint32_t t = type;
        do {
            n.insert(n.begin(), kDigits[t & 0xF]);
            t >>= 4;
        } while (t);
        out += "hex(" + n + "):";
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (i) out += ',';
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0xF];
    }
    return out;
}

std::string Utf16ToUtf8(const char16_t* text) {
    std::vector<std::uint16_t> units;
    for (const char16_t* p = text; p && *p; ++p) units.push_back(*p);
    std::string out;
    UnitsToUtf8(units, &out);
    return out;
}

// ---- the file store ---------------------------------------------------------------------------

// ---- the file's encoding ------------------------------------------------------------------------

namespace {

// The next code point of generalized UTF-8 (encoded surrogates allowed) at s[*i]; a byte that
// starts no sequence gives U+FFFD. Only text this file produced reaches it.
std::uint32_t NextCodePoint(std::string_view s, std::size_t* i) {
    auto b = static_cast<unsigned char>(s[*i]);
    std::size_t n = b < 0x80             ? 1
                    : (b & 0xE0) == 0xC0 ? 2
                    : (b & 0xF0) == 0xE0 ? 3
                    : (b & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (n == 0 || *i + n > s.size()) {
        ++*i;
        return 0xFFFD;
    }
    std::uint32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[*i + k]);
        if ((c & 0xC0) != 0x80) {
            ++*i;
            return 0xFFFD;
        }
        cp = cp << 6 | (c & 0x3F);
    }
    *i += n;
    return cp;
}

}  // namespace

RegistryText DecodeRegistryBytes(std::string_view bytes) {
    RegistryText out;
    bool le = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    bool be = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
    if (!le && !be) {
        out.text = std::string(bytes);
        return out;
    }
    out.encoding = le ? RegistryEncoding::kUtf16Le : RegistryEncoding::kUtf16Be;
    if (bytes.size() % 2) {
        out.oddByte = std::string(bytes.substr(bytes.size() - 1));
        bytes.remove_suffix(1);
    }
    out.text.reserve(bytes.size() * 3 / 2);
    auto unit = [&](std::size_t i) -> std::uint32_t {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return le ? (a | b << 8) : (a << 8 | b);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 2 < bytes.size()) {
            std::uint32_t v = unit(i + 2);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                AppendUtf8(&out.text, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(&out.text, u);  // a lone surrogate: its own three bytes
    }
    return out;
}

std::string EncodeRegistryText(const RegistryText& text) {
    if (text.encoding == RegistryEncoding::kUtf8) return text.text;
    const bool le = text.encoding == RegistryEncoding::kUtf16Le;
    std::string out;
    out.reserve(text.text.size() * 2 + 1);
    auto put = [&](std::uint32_t u) {
        char lo = char(u & 0xFF), hi = char(u >> 8);
        out += le ? lo : hi;
        out += le ? hi : lo;
    };
    std::string_view s = text.text;
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp = NextCodePoint(s, &i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(0xD800 | (cp >> 10));
            put(0xDC00 | (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out + text.oddByte;
}

// ---- the file store ---------------------------------------------------------------------------

std::string RegistryFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    return base + "/Korvane/registry.reg";
}

std::string MissingSettingsFolder() {
    // Empty counts as not set, as for XDG_CONFIG_HOME the XDG rules say.
    auto describe = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] == 0) return {};
        return std::string(value);
    };
    const std::string xdg = describe("XDG_CONFIG_HOME"), home = describe("HOME");
    if (xdg.empty() && home.empty()) return "neither XDG_CONFIG_HOME nor HOME is set";
    if (!xdg.empty() && !home.empty())
        return "XDG_CONFIG_HOME and HOME are the relative paths \"" + xdg + "\" and \"" + home +
               "\"";
    if (!xdg.empty())
        return "XDG_CONFIG_HOME is the relative path \"" + xdg + "\" and HOME is not set";
    return "XDG_CONFIG_HOME is not set and HOME is the relative path \"" + home + "\"";
}

namespace {

constexpr const char* kNotRegular = "it is not a regular file";
constexpr const char* kReadOnly = "the file is read-only";

void SetReason(std::string* reason, std::string_view what) {
    if (reason) *reason = std::string(what);
}
void SetErrno(std::string* reason, int error) {
    if (reason) *reason = std::strerror(error);
}

// No write permission for this process. The mode bits count even where the process could write
// anyway (as root), so that a file its owner made read-only stays so.
bool IsWriteProtected(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
std::string BaseOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

RegistryFileStatus ReadRegistryFile(const std::string& path, std::string* bytes,
                                    std::string* reason) {
    bytes->clear();
    if (path.empty()) {
        SetReason(reason, MissingSettingsFolder());
        return RegistryFileStatus::kError;
    }
    // Non-blocking, so that a FIFO does not wait for a writer; only a regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return RegistryFileStatus::kMissing;
        SetErrno(reason, errno);
        return RegistryFileStatus::kError;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetReason(reason, kNotRegular);
        ::close(fd);
        return RegistryFileStatus::kError;
    }
    if (st.st_size > 0) bytes->reserve(std::size_t(st.st_size));
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetErrno(reason, errno);
            ::close(fd);
            bytes->clear();
            return RegistryFileStatus::kError;
        }
        if (n == 0) break;
        bytes->append(buf, std::size_t(n));
    }
    ::close(fd);
    return RegistryFileStatus::kOk;
}

RegistryFileAccess CheckRegistryFile(const std::string& path, std::string* reason) {
    if (path.empty()) {
        SetReason(reason, MissingSettingsFolder());
        return RegistryFileAccess::kUnreadable;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return RegistryFileAccess::kOk;
        SetErrno(reason, errno);
        return RegistryFileAccess::kUnreadable;
    }
    struct stat st;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        SetReason(reason, kNotRegular);
        return RegistryFileAccess::kUnreadable;
    }
    if (IsWriteProtected(path, st)) {
        SetReason(reason, kReadOnly);
        return RegistryFileAccess::kLocked;
    }
    return RegistryFileAccess::kOk;
}

std::string RegistryWriteTarget(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string link(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || std::size_t(n) >= link.size()) break;
        link.resize(std::size_t(n));
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
    return target;
}

namespace {

// Creates every missing folder of `dir` with mode 0700.
bool MakeFolders(const std::string& dir, std::string* reason) {
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            SetErrno(reason, errno);
            return false;
        }
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    SetReason(reason, "its folder cannot be made");
    return false;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
    for (char c : name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// A new temporary beside `target`, locked by this process, with its name in *temp. The lock is
// taken after the file is made, so a cleaner could take it first and remove the file; the writer
// then finds its name gone (or naming another file) and makes a new one.
int MakeLockedTemporary(const std::string& target, std::string* temp, std::string* reason) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        *temp = FolderOf(target) + "/." + BaseOf(target) + ".XXXXXX";
        int fd = ::mkostemp(temp->data(), O_CLOEXEC);
        if (fd < 0) {
            SetErrno(reason, errno);
            return -1;
        }
        struct stat mine, named;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 &&
            ::lstat(temp->c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
            mine.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    SetReason(reason, "no temporary file could be made beside it");
    return -1;
}

// Replaces the file (through its links: RegistryWriteTarget) with `bytes` so that, at any moment,
// it holds either its old or its new contents: a temporary file ".NAME.XXXXXX" in the target's
// folder, locked (flock) by the writer while it exists, written, given the old file's mode (0600
// for a new file), flushed to disk and renamed over the target; the folder is flushed after.
// Missing folders are created with mode 0700. A target that is not a regular file, or has no
// write permission, is left alone. On failure the temporary is removed and `reason` says why
// ("No space left on device").
bool ReplaceRegistryFile(const std::string& path, std::string_view bytes, std::string* reason) {
    if (path.empty() || path.back() == '/') {
        SetReason(reason, MissingSettingsFolder());
        return false;
    }
    const std::string target = RegistryWriteTarget(path);
    mode_t mode = 0600;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            SetReason(reason, kNotRegular);
            return false;
        }
        if (IsWriteProtected(target, st)) {
            SetReason(reason, kReadOnly);
            return false;
        }
        mode = st.st_mode & 07777;
    }
    const std::string dir = FolderOf(target);
    if (!MakeFolders(dir, reason)) return false;

    std::string temp;
    int fd = MakeLockedTemporary(target, &temp, reason);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        SetErrno(reason, errno);
        ::unlink(temp.c_str());
    }
    // Closing drops the lock, only once the temporary's name is gone.
    if (::close(fd) != 0 && ok) {
        SetErrno(reason, errno);
        ok = false;
    }
    if (!ok) return false;
    // The rename itself must reach the disk before we call the file written.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
}  // namespace

int RemoveStaleRegistryTemporaries(const std::string& path) {
    if (path.empty()) return 0;
    std::vector<std::string> targets = {path};
    if (std::string t = RegistryWriteTarget(path); t != path) targets.push_back(t);
    int removed = 0;
    std::vector<std::string> done;
    for (const std::string& t : targets) {
        const std::string dir = FolderOf(t), prefix = "." + BaseOf(t) + ".";
        if (std::find(done.begin(), done.end(), dir + "/" + prefix) != done.end()) continue;
        done.push_back(dir + "/" + prefix);
        DIR* d = ::opendir(dir.c_str());
        if (d == nullptr) continue;
        const int dfd = ::dirfd(d);
        while (const dirent* e = ::readdir(d)) {
            if (!IsTemporaryName(e->d_name, prefix)) continue;
            int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            struct stat mine, named;
            // Not locked: no writer holds it. Still the same file under that name: remove it.
            if (::fstat(fd, &mine) == 0 && S_ISREG(mine.st_mode) && mine.st_uid == ::geteuid() &&
                ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                ::fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                named.st_dev == mine.st_dev && named.st_ino == mine.st_ino &&
                ::unlinkat(dfd, e->d_name, 0) == 0)
                ++removed;
            ::close(fd);
        }
        ::closedir(d);
    }
    return removed;
}

namespace {
// Holds an exclusive lock on the folder the file is replaced in, for one re-read and replace:
// two readers that write at the same moment then each re-read what the other wrote, and neither
// undoes the other's values. A folder that does not exist yet (the first write makes it) or
// cannot be locked is written without the lock.
class FolderLock {
  public:
    explicit FolderLock(const std::string& path) {
        fd_ =
            ::open(FolderOf(RegistryWriteTarget(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};
}  // namespace

bool ApplyRegistryEdits(const std::string& path, const std::vector<RegistryEdit>& edits,
                        std::string* reason) {
    FolderLock lock(path);
    std::string old;
    RegistryFileStatus status = ReadRegistryFile(path, &old, reason);
    if (status == RegistryFileStatus::kError) return false;
    RegistryText text = DecodeRegistryBytes(old);
    RegistryDocument doc = ParseRegistryText(text.text);
    for (const RegistryEdit& e : edits) {
        if (!SetRegistryValueInDocument(&doc, e.keyPath, e.name, e.type, e.data.data(),
                                        e.data.size())) {
            SetReason(reason, "a value name holds a line break");
            return false;
        }
    }
    text.text = SerializeRegistry(doc);
    std::string bytes = EncodeRegistryText(text);
    if (status == RegistryFileStatus::kOk && bytes == old) return true;
    return ReplaceRegistryFile(path, bytes, reason);
}

}  // namespace tavrel
