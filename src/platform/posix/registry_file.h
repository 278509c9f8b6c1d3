// The per-user registry file: its text format (parsed from memory, edited one value at a time,
// written back) and the file store around it (where it lives, reading it, replacing it
// atomically). The program's registry family (platform/posix/registry.cpp) is a thin layer over
// this; nothing here knows about AppState.
//
// Format: the registry editor's export format, in UTF-8 (or UTF-16 with a byte order mark:
// "the file's encoding" below).
//
//   Windows Registry Editor Version 5.00          header line
//                                                  blank lines, "; comments": kept, not read
//   [HKEY_CURRENT_USER\Software\Korvane\Tavrel - 33]
//   "FontName"="David CLM"                         REG_SZ; \\ and \" are the only escapes
//   "Flags"=dword:d1140040                         REG_DWORD, 1 to 8 hex digits
//   "Bookmarks"=hex:05,00,28,00,00,00              REG_BINARY, bytes as hex pairs, comma-separated
//   "Path"=hex(2):25,00,00,00                      any other type n as hex(n): with its bytes
//   @="..."                                        the key's unnamed value
//
// - A key line "[HIVE\path]" opens a block; the values below it belong to it until the next
//   bracket line. Only HKEY_CURRENT_USER blocks are read; blocks of other hives are kept as text.
//   Key paths and value names compare without regard to case (ASCII letters); when a value appears
//   twice, the last one counts, as it would on import.
// - A hex value may run on over several lines, each but the last ending in "\" (the export
//   format's line wrapping); the lines of one value form one entry.
// - Anything else (a line it cannot parse, a deletion line "[-...]" or "name"=-, a string that is
//   not UTF-8) is ignored for reading and kept byte for byte.
// - Each line keeps its own line end (LF or CRLF, or none on the last line); lines the store adds
//   take the line end of the file's first line (LF for a new file).
//
// Writing a value leaves its entry alone when it already holds that type and those bytes; else it
// changes the entry in place (keeping its line end), or, when the value
// is new, adds its line after the last value of its key's last block, or, when the key is new,
// adds a block at the end of the file. No other byte of the file changes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// ---- the text format ------------------------------------------------------------------------

struct RegistryEntry {
    enum Kind : std::uint8_t {
        kOther,  // kept as text, not read
        kKey,    // a "[...]" key line
        kValue,  // a value line (with its continuation lines)
    };
    Kind kind = kOther;
    std::string raw;  // the entry's bytes as in the file, line end(s) included
    // kKey:
    bool currentUser = false;  // the key is under HKEY_CURRENT_USER
    std::string keyPath;       // the path below the hive, as written
    // kValue:
    std::string name;  // UTF-8, unescaped; "" for @
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;  // REG_SZ: UTF-16LE with the terminator
    int keyIndex = -1;               // the entry of the key line above it; -1 outside any block
    // kOther: a wrapped value whose last line still asks for a continuation at the end of the file
    bool openEnded = false;
};

struct RegistryDocument {
    std::vector<RegistryEntry> entries;
    std::string lineEnd = "\n";  // for lines the store adds
};

// Splits a file's text into entries. Never fails: what does not parse is kept as kOther.
// SerializeRegistry of the result gives `text` back byte for byte.
RegistryDocument ParseRegistryText(std::string_view text);
std::string SerializeRegistry(const RegistryDocument& doc);

// The entry holding a value of an HKEY_CURRENT_USER key, or null. `keyPath` and `name` are UTF-8.
const RegistryEntry* FindRegistryValue(const RegistryDocument& doc, std::string_view keyPath,
                                       std::string_view name);
// Whether the document has a block for the key.
bool HasRegistryKey(const RegistryDocument& doc, std::string_view keyPath);

struct RegistryValueData {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};
// Every value of one HKEY_CURRENT_USER key of a file's text, keyed by the value's name folded to
// lower case (ASCII), the last of several of one name: what FindRegistryValue finds on the parsed
// document, in one pass that parses only the lines of the key's blocks (and, elsewhere, the lines
// that may wrap). False when the text has no block for the key.
bool CollectRegistryKeyValues(std::string_view text, std::string_view keyPath,
                              std::map<std::string, RegistryValueData>* values);

// Sets one value as described at the top of this file. False, with the document unchanged, when
// the key path or the name holds a line break or a NUL (it would split its line).
bool SetRegistryValueInDocument(RegistryDocument* doc, std::string_view keyPath,
                                std::string_view name, std::uint32_t type, const std::uint8_t* data,
                                std::size_t size);

// The text of one value line, without a line end: "name"=... in the forms above. A REG_SZ whose
// bytes are not exactly UTF-16 text and one terminator, or that holds control characters, is
// written as hex(1): so that its bytes come back unchanged.
std::string FormatRegistryValue(std::string_view name, std::uint32_t type, const std::uint8_t* data,
                                std::size_t size);

// UTF-16 (key paths and value names of the registry family) to UTF-8; unpaired surrogates become
// U+FFFD.
std::string Utf16ToUtf8(const char16_t* text);

// ---- the file's encoding ----------------------------------------------------------------------

// The file is UTF-8 (with or without a byte order mark), or UTF-16 with a byte order mark, as the
// registry editor exports by default. A UTF-16 file is parsed as the UTF-8 it decodes to and
// written back in UTF-16: the mark becomes EF BB BF (which the parser skips), a lone surrogate
// becomes its own three-byte form (ED A0 80 to ED BF BF: no valid UTF-8 string holds it, so such a
// line stays unread and is kept), and an odd last byte is carried along as it is. Encoding the
// decoded text gives the file's bytes back exactly.
enum class RegistryEncoding : std::uint8_t { kUtf8, kUtf16Le, kUtf16Be };

struct RegistryText {
    std::string text;  // UTF-8, for ParseRegistryText
    RegistryEncoding encoding = RegistryEncoding::kUtf8;
    std::string oddByte;  // UTF-16 only: a last byte that makes no unit
};
RegistryText DecodeRegistryBytes(std::string_view bytes);
std::string EncodeRegistryText(const RegistryText& text);

// ---- the file store ---------------------------------------------------------------------------

// ${XDG_CONFIG_HOME}/Korvane/registry.reg, or $HOME/.config/Korvane/registry.reg when
// XDG_CONFIG_HOME is unset, empty or relative; "" when neither gives a folder.
std::string RegistryFilePath();
// Why there is no path, for the user: which of XDG_CONFIG_HOME and HOME is not set and which is a
// relative path, as a clause ("neither XDG_CONFIG_HOME nor HOME is set"). Also the reason every
// operation on the empty path gives.
std::string MissingSettingsFolder();

enum class RegistryFileStatus { kOk, kMissing, kError };
// Reads the whole file (its bytes, in whatever encoding). Only a regular file is read: a FIFO, a
// device (a link to /dev/zero) or a folder is an error, found without waiting on it. `reason`,
// when given, says why on kError ("Permission denied", "it is not a regular file").
RegistryFileStatus ReadRegistryFile(const std::string& path, std::string* bytes,
                                    std::string* reason = nullptr);

// What a start finds: the file is missing (a first run) or readable and writable (kOk), cannot be
// read (kUnreadable), or has no write permission (kLocked: the reader treats it as read-only and
// never replaces it). `reason` says why for the last two.
enum class RegistryFileAccess { kOk, kUnreadable, kLocked };
RegistryFileAccess CheckRegistryFile(const std::string& path, std::string* reason);

// Where a write of `path` lands: the file itself or, when it is a symbolic link, the file the
// links end at (relative links resolved from their own folder; a dangling link gives the path it
// names, which the write creates). Without links, `path` itself.
std::string RegistryWriteTarget(const std::string& path);

// Removes the temporaries that writers of `path` left behind when they were killed: files named
// ".NAME.XXXXXX" in the folder of `path` and in the folder of its write target, regular, owned by
// this user and not locked. A writer holds the lock on its temporary for as long as the file has
// its name, so a temporary another running reader is writing is never touched (see
// ReplaceRegistryFile for how a writer makes sure of its lock). Returns how many it removed.
int RemoveStaleRegistryTemporaries(const std::string& path);

struct RegistryEdit {
    std::string keyPath;  // UTF-8
    std::string name;     // UTF-8
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

// Re-reads the file, applies the edits in order and replaces the file in one step, in the file's
// own encoding. An edit that SetRegistryValueInDocument refuses fails them all. A file that cannot
// be read is left alone and the edits fail. When nothing changes the file is not rewritten.
// `reason`, when given, says why a failure failed. The re-read and the replace hold a lock
// (flock) on the target's folder, so writers in other processes take their turns.
bool ApplyRegistryEdits(const std::string& path, const std::vector<RegistryEdit>& edits,
                        std::string* reason = nullptr);

}  // namespace tavrel
