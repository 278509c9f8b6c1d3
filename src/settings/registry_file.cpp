// The per-user registry file: parser, editor, writer and the atomic file store.
//
// Sections: text helpers; parsing one entry; the document; formatting values; the file store.
#include "settings/registry_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tavrel {

namespace {

// ---- text helpers -----------------------------------------------------------------------------

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kCurrentUser = "HKEY_CURRENT_USER";

// Folds A to Z only. Bytes of multi-byte UTF-8 characters pass unchanged, so names outside ASCII
// must match exactly.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

bool EqualsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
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
    // Eight digits fill 32 bits exactly; a ninth would push the first one out of `v` unnoticed.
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

// Low byte first: 0x05D0 is stored as D0 05. `unit` must fit in 16 bits, so larger code points are
// split into surrogates before the call.
void AppendUtf16Le(std::vector<std::uint8_t>* out, std::uint32_t unit) {
    out->push_back(std::uint8_t(unit & 0xFF));
    out->push_back(std::uint8_t(unit >> 8));
}

// Strict UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF) to UTF-16LE bytes.
bool Utf8ToUtf16Le(std::string_view s, std::vector<std::uint8_t>* out) {
    // Each pass decodes one character of n bytes. On failure `out` keeps what was converted so
    // far, so the caller has to discard it.
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        std::size_t n;
        if (b < 0x80) {
            cp = b, n = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // Lead bytes C0 and C1 are left out because they could only start overlong forms of
            // ASCII characters.
            cp = b & 0x1F, n = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F, n = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07, n = 4;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        // The lead byte alone does not rule out every bad form. E0 80 80 decodes to 0, which is
        // overlong, and ED A0 80 decodes to D800, a surrogate; both are refused here.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp >= 0x10000) {
            // The 20 bits left after the subtraction are split ten and ten. U+1F600 leaves 0xF600,
            // which gives D83D and DE00.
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
    // The first byte carries the length mark and the top bits, each later byte six more bits.
    // 0x5D0 becomes D7 90. Surrogates are not checked here; UnitsToUtf8 filters them out first.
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
            // Joins a pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra ++i below skips the low half, which would otherwise count as
            // unpaired.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
            // Conversion goes on after a bad unit. FormatRegistryValue turns to hex on false,
            // while Utf16ToUtf8 keeps the text with its replacement characters.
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
    for (std::size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            *rest = s.substr(i + 1);
            return true;
        }
        // The escaped character is taken here, so an escaped quote does not reach the
        // closing-quote test. The text "a\"b" gives a"b, and "a\b" keeps its backslash.
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) c = s[++i];
        *text += c;
    }
    return false;  // no closing quote
}

std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Escapes just the two characters that ParseQuoted unescapes, so quoted text reads back
        // unchanged.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// ---- parsing one entry ------------------------------------------------------------------------

// A physical line: its content and its line end ("\n", "\r\n" or "" at the end of the text).
struct Line {
    // Both views point into the text given to SplitLines, which must outlive them.
    std::string_view content;
    std::string_view end;
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    // A final line end starts no extra empty line, so contents and line ends joined in order give
    // the text back exactly.
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            lines.push_back({text.substr(pos), {}});
            break;
        }
        // A CR belongs to the line end only directly before the LF. The nl > pos test keeps an
        // empty line from looking at the byte before it, or before the start of the text.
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
        // An empty token fails in ParseHex32, so "01,,02" and a trailing comma are refused. A
        // single digit is accepted: "5" gives the byte 05.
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
        // Only blanks may follow the closing quote; anything else makes the whole line unreadable
        // instead of being dropped.
        if (!ParseQuoted(v, &text, &rest) || !Trim(rest).empty()) return false;
        if (!Utf8ToUtf16Le(text, data)) return false;
        // The closing 0 is part of the stored bytes, so an empty string has two bytes of data.
        AppendUtf16Le(data, 0);
        *type = 1;  // REG_SZ
        return true;
    }
    if (StartsWithFolded(v, "dword:")) {
        std::uint32_t n;
        // The digits must follow the colon directly, since a blank is no hex digit. The bytes go
        // out lowest first: dword:00000010 gives 10 00 00 00.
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
        // The number in brackets is itself hex: "hex(b):" means type 11.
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
    // For @ the name stays empty, which is how the key's default value is known throughout;
    // FormatRegistryValue turns an empty name back into @.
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
    // Blanks after the backslash are ignored, so a wrapped line with trailing spaces still
    // continues.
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
    // keyIndex is a position in `entries`, so this must run again after any insertion. Values
    // above the first readable key line get -1 and match no key.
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
    // Keys under other roots are read with currentUser false, so they cannot match even when their
    // text is the same.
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
    // The search does not stop at the first match: when a value is written twice, the later line
    // counts.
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
    // When the file is parsed again, the added line ends the continuation because it has no
    // backslash, and its ";" is no hex digit, so the joined value still fails to parse.
    if (e.openEnded) {
        e.raw += ";" + doc->lineEnd;
        e.openEnded = false;
    }
}

bool SplitsLine(std::string_view s) {
    // The length 3 is given because the set contains a NUL, at which a plain literal would end.
    return s.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos;
}

RegistryEntry MakeValueEntry(const RegistryDocument& doc, std::string_view name, std::uint32_t type,
                             const std::uint8_t* data, std::size_t size) {
    RegistryEntry e;
    e.kind = RegistryEntry::kValue;
    e.raw = FormatRegistryValue(name, type, data, size) + doc.lineEnd;
    e.name = std::string(name);
    e.type = type;
    // Skipped for size 0, where `data` may be null.
    if (size) e.data.assign(data, data + size);
    return e;
}

}  // namespace

RegistryDocument ParseRegistryText(std::string_view text) {
    // Every line lands in some entry's `raw`, readable or not. Comments, blank lines and unknown
    // syntax therefore survive an edit, and SerializeRegistry returns an unedited document byte
    // for byte.
    RegistryDocument doc;
    std::vector<Line> lines = SplitLines(text);
    for (const Line& l : lines) {
        // The first line end found is used for lines added later, so a CRLF file stays CRLF.
        if (!l.end.empty()) {
            doc.lineEnd = std::string(l.end);
            break;
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        RegistryEntry e;
        std::string_view content = lines[i].content;
        // The byte order mark is hidden from recognition only; `begin` still points before it, so
        // `raw` keeps it.
        if (i == 0 && content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
        std::string_view t = Trim(content);
        const char* begin = lines[i].content.data();
        std::size_t last = i;

        std::string name;
        std::string_view value;
        if (!t.empty() && t[0] == '[') {
            // "[-" marks a key to delete in this format. It is not taken as a key line, but Relink
            // still sees the bracket and ends the block there.
            if (t.size() >= 2 && t.back() == ']' && t[1] != '-') {
                std::string_view inner = t.substr(1, t.size() - 2);
                e.kind = RegistryEntry::kKey;
                if (EqualsFolded(inner, kCurrentUser)) {
                    e.currentUser = true;
                } else if (StartsWithFolded(inner, kCurrentUser) &&
                           inner[kCurrentUser.size()] == '\\') {
                    // Reading the character after the root name is in range, because an exact
                    // match was handled above and this text must be longer. HKEY_CURRENT_USER\A\B
                    // gives the path A\B.
                    e.currentUser = true;
                    e.keyPath = std::string(inner.substr(kCurrentUser.size() + 1));
                }
                // Other roots keep their full path and stay unmarked, so lookups pass over them.
                if (!e.currentUser) e.keyPath = std::string(inner);
            }
        } else if (!t.empty() && (t[0] == '"' || t[0] == '@') && ParseValueName(t, &name, &value)) {
            std::string joined(value);
            bool complete = true;
            // Only hex values can wrap. A quoted string or a dword ending in a backslash is judged
            // on its own line.
            if (StartsWithFolded(TrimLeft(value), "hex") && EndsWithBackslash(value)) {
                // The export format wraps long hex values: every line but the last ends in "\".
                joined = std::string(TrimRight(value));
                joined.pop_back();
                complete = false;
                // `last` moves past every line taken. If the text ends while lines still close
                // with a backslash, `complete` stays false and the entry is marked openEnded.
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
                // A failed parse may have left some bytes and a type behind. They are cleared, and
                // the line lives on as raw text only.
                e.data.clear();
                e.type = 0;
                e.openEnded = !complete;
            }
        }
        const char* end = lines[last].end.data() + lines[last].end.size();
        // The last line of a text may have an empty line-end view with no usable pointer, so the
        // end is then taken from its content. The views share one buffer, so begin to end covers
        // all lines of a wrapped value.
        if (lines[last].end.empty()) end = lines[last].content.data() + lines[last].content.size();
        e.raw.assign(begin, std::size_t(end - begin));
        doc.entries.push_back(std::move(e));
        // Skips the continuation lines already held in this entry's `raw`.
        i = last;
    }
    Relink(&doc);
    return doc;
}

std::string SerializeRegistry(const RegistryDocument& doc) {
    std::string out;
    for (const RegistryEntry& e : doc.entries) out += e.raw;
    return out;
}

const RegistryEntry* FindRegistryValue(const RegistryDocument& doc, std::string_view keyPath,
                                       std::string_view name) {
    // The cast is sound because FindValueEntry changes nothing. The pointer leads into doc.entries
    // and does not survive an insertion there.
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
    // A line break in a path or name would split the written line in two, so it is refused before
    // the document changes.
    if (SplitsLine(keyPath) || SplitsLine(name)) return false;
    if (RegistryEntry* e = FindValueEntry(doc, keyPath, name)) {
        // The same value stays as it is written (a wrapped line, the digits' case).
        if (e->type == type && e->data.size() == size &&
            (size == 0 || std::memcmp(e->data.data(), data, size) == 0))
            return true;
        // In place: the same name as written in the file, the old line end.
        std::string lineEnd(LineEndOf(e->raw));
        // A wrapped value is rewritten as one line, its continuation lines going with the old
        // `raw`. The name keeps the file's spelling, whatever case the caller used.
        e->raw = FormatRegistryValue(e->name, type, data, size) + lineEnd;
        e->type = type;
        e->data.assign(data, data + size);
        return true;
    }
    // The last block of the key: insert after its last value (or its key line).
    int keyLine = -1;
    // The last block with this path is chosen, in step with FindValueEntry, where the later entry
    // counts.
    for (std::size_t i = 0; i < doc->entries.size(); ++i)
        if (IsOurKey(doc->entries[i], keyPath)) keyLine = int(i);
    if (keyLine >= 0) {
        std::size_t after = std::size_t(keyLine);
        for (std::size_t i = after + 1; i < doc->entries.size(); ++i) {
            const RegistryEntry& e = doc->entries[i];
            if (e.kind == RegistryEntry::kKey) break;
            // Comments and blank lines do not move `after`, so they stay below the new value. With
            // the key at 4, a value at 5, a blank at 6 and another key at 7, the new line goes in
            // at 6.
            if (e.kind == RegistryEntry::kValue && e.keyIndex == keyLine) after = i;
            if (IsBracketLine(e)) break;
        }
        // This comes before the insertion: without a line end, the new value would be glued to the
        // line above it.
        EndEntryLine(doc, after);
        doc->entries.insert(doc->entries.begin() + std::ptrdiff_t(after + 1),
                            MakeValueEntry(*doc, name, type, data, size));
        Relink(doc);
        return true;
    }
    // A new block at the end, after a blank line (and the header, for a new file).
    if (doc->entries.empty()) {
        // A missing or empty file ends up with four entries: header, blank line, key and value.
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
    // `raw` is what gets written, while keyPath and currentUser serve lookups. The three must
    // agree, or a value added now would not be found after the file is read again.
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
        // The bytes must end in a 0 unit, which the quoted form implies. Bytes 41 00 00 00 give
        // "A"; without the last two they are written as hex(1): instead.
        bool plain = units.back() == 0;
        units.pop_back();
        // Control characters, including line breaks and embedded zeros, would damage a quoted
        // line, so such strings go out as hex.
        for (std::uint16_t u : units)
            if (u < 0x20 || u == 0x7F) plain = false;
        std::string text;
        if (plain && UnitsToUtf8(units, &text)) return out + Quote(text);
    }
    if (type == 4 && size == 4) {
        static const char kDigits[] = "0123456789abcdef";
        // The bytes are stored lowest first: 40 00 14 D1 gives dword:d1140040. The top byte is
        // widened to unsigned before the shift so that it cannot overflow a signed int.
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
        // Runs at least once, so type 0 gives hex(0). This form also takes a REG_SZ or REG_DWORD
        // whose bytes did not fit the short forms above.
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
    // A null text counts as empty.
    for (const char16_t* p = text; p && *p; ++p) units.push_back(*p);
    std::string out;
    UnitsToUtf8(units, &out);
    return out;
}

// ---- the file store ---------------------------------------------------------------------------

std::string RegistryFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative path is passed over, as it would depend on the current folder.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.config";
    } else {
        // With neither variable usable the path is empty, which ReadRegistryFile reports as an
        // error and ReplaceRegistryFile refuses.
        return {};
    }
    return base + "/Korvane/registry.reg";
}

RegistryFileStatus ReadRegistryFile(const std::string& path, std::string* text) {
    text->clear();
    if (path.empty()) return RegistryFileStatus::kError;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a file that does not exist counts as missing. A file that cannot be opened must be an
    // error, or ApplyRegistryEdits would take it for empty and replace its contents.
    if (fd < 0) return errno == ENOENT ? RegistryFileStatus::kMissing : RegistryFileStatus::kError;
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return RegistryFileStatus::kError;
        }
        if (n == 0) break;
        text->append(buf, std::size_t(n));
    }
    ::close(fd);
    return RegistryFileStatus::kOk;
}

namespace {

// Creates every missing folder of `dir` with mode 0700.
bool MakeFolders(const std::string& dir) {
    // Starts at 1 to skip the leading slash. For /a/b it creates /a, then /a/b; a folder already
    // there is accepted through EEXIST.
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    // EEXIST is also what a plain file of that name gives, so the final path is checked to be a
    // folder.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the text, hence the loop. A result of 0 counts as failure,
        // since retrying without progress might not end.
        if (n <= 0) return false;
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

bool ReplaceRegistryFile(const std::string& path, std::string_view text) {
    std::size_t slash = path.rfind('/');
    // The path needs a folder part and a file name after the last slash.
    if (path.empty() || slash == std::string::npos || slash + 1 == path.size()) return false;
    std::string dir = slash == 0 ? std::string("/") : path.substr(0, slash);
    if (!MakeFolders(dir)) return false;

    // The temporary file sits in the target's own folder because rename replaces a file in one
    // step only within a file system. mkostemp overwrites the X's in place, so `temp` then holds
    // the real name.
    std::string temp = dir + "/." + path.substr(slash + 1) + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The contents must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failure; its own error
    // counts too.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    // Up to here the old file is untouched, so removing the temporary one restores the former
    // state.
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk before we call the file written.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The folder's flush is not reported when it fails, because the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool ApplyRegistryEdits(const std::string& path, const std::vector<RegistryEdit>& edits) {
    std::string old;
    RegistryFileStatus status = ReadRegistryFile(path, &old);
    // A missing file goes on with empty text and is created below; an unreadable one is left
    // alone.
    if (status == RegistryFileStatus::kError) return false;
    // A UTF-16 file is refused. The parser works on single bytes and would find no entries in it,
    // then append a block in a different encoding.
    if (old.size() >= 2 &&
        ((old[0] == '\xFF' && old[1] == '\xFE') || (old[0] == '\xFE' && old[1] == '\xFF')))
        return false;
    RegistryDocument doc = ParseRegistryText(old);
    // Edits apply in order to the document in memory, so a later edit of the same value wins. One
    // refused edit drops them all, with the file unchanged.
    for (const RegistryEdit& e : edits)
        if (!SetRegistryValueInDocument(&doc, e.keyPath, e.name, e.type, e.data.data(),
                                        e.data.size()))
            return false;
    std::string text = SerializeRegistry(doc);
    // Nothing is written when the text comes out the same. The status test keeps a missing file
    // from passing as unchanged.
    if (status == RegistryFileStatus::kOk && text == old) return true;
    return ReplaceRegistryFile(path, text);
}

}  // namespace tavrel
