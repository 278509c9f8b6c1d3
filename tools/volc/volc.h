// volc: the volume compiler's library (everything but the command line in volc_main.cpp).
//
// Data flow:  NN.txt / index.txt (UTF-8 markup, logical order, see volume/README.md)
//               -> article text / index data (items, LetterCode, visual order)   markup.cpp
//               -> PalmDoc token stream + record header                          compress.cpp
//               -> generated C++ record table, raw .rec files, or back to markup volume.cpp
// Nothing here touches the reader's state; the only reader code it shares is the PalmDoc decoder
// (content/palmdoc.h), with which every compressed record is checked before it is emitted.
//
// Errors are collected, never thrown: each is one line "FILE:LINE:COLUMN: reason" (with
// " (U+XXXX 'c')" when a character is at fault). Columns count characters (code points) from 1.
// A problem with a whole file or folder has line and column 0; for a record being dumped the
// line is the number of the item or index entry at fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::volc {

using Bytes = std::vector<std::uint8_t>;

constexpr int kMaxArticle = 47;
constexpr std::uint16_t kIndexRecordId = 32767;
constexpr std::size_t kMaxText = 65535;

// Collected error lines, in the order they were found.
struct Diagnostics {
    std::vector<std::string> lines;
    bool empty() const { return lines.empty(); }
    // "file:line:column: reason"
    void Add(std::string_view file, int line, int column, std::string_view reason);
    // "file:line:column: reason (U+XXXX 'c')"
    void AddChar(std::string_view file, int line, int column, std::string_view reason, char32_t c);
    std::string Joined() const;  // every line, each ended by '\n'
};

// ---- text conversion (markup.cpp) ---------------------------------------------------------------

// Where a piece of source text stands, for error messages.
struct SourcePos {
    std::string_view file;
    int line;
    int column;  // column of the text's first character
};

// UTF-8 to code points. A malformed sequence is reported at its column and gives false.
bool DecodeUtf8(std::string_view text, const SourcePos& at, std::u32string& out, Diagnostics& diag);

// A Hebrew run in logical order to its stored bytes: visual order (FriBidi, base direction RTL,
// one line, brackets mirrored), letters U+05D0..U+05EA to LetterCode 0x61..0x7B, geresh,
// gershayim and maqaf to ' " -, '{' to 0x7E. Characters a Hebrew item cannot hold are errors.
bool HebrewToBytes(const std::u32string& text, const SourcePos& at, Bytes& out, Diagnostics& diag);
// A Latin run: printable ASCII only, stored as it stands.
bool LatinToBytes(const std::u32string& text, const SourcePos& at, Bytes& out, Diagnostics& diag);

// Stored Hebrew bytes back to a logical-order UTF-8 text that HebrewToBytes turns into exactly
// those bytes; false when no such text is found.
bool HebrewFromBytes(const std::uint8_t* bytes, std::size_t length, std::string& out);

// One article source to its text: items, then the end mark and two more zero bytes.
// `articleExists(n)` says whether article n is part of the volume (links must name one).
using ArticleExists = bool (*)(int number, const void* context);
bool CompileArticle(std::string_view file, std::string_view source, ArticleExists exists,
                    const void* context, Bytes& text, Diagnostics& diag);
// The index source to index data: entries, then the five-byte end marker.
bool CompileIndex(std::string_view file, std::string_view source, ArticleExists exists,
                  const void* context, Bytes& data, Diagnostics& diag);

// Article text / index data back to markup that compiles to the same bytes. On failure the
// reason goes to `diag` under the name `file`.
bool DumpArticle(std::string_view file, const Bytes& text, std::string& source, Diagnostics& diag);
bool DumpIndex(std::string_view file, const Bytes& data, std::string& source, Diagnostics& diag);

// ---- compression and records (compress.cpp) -----------------------------------------------------

// PalmDoc compression of `text` (at most 65,535 bytes) into a token stream that PalmDocDecode
// turns back into `text`. Deterministic.
Bytes Compress(const std::uint8_t* text, std::size_t length);

// A complete record: header (payload length = P + 8, tags A and B, P, T), token stream, four-byte
// zero trailer. Empty when the text is empty, too long, compresses past 65,535 bytes or does not
// decode back to itself; `reason` then says why.
Bytes BuildRecord(std::uint16_t tagA, std::uint16_t tagB, const Bytes& text, std::string& reason);

// The text a record holds (header checked, decoded with PalmDocDecode); false when damaged.
bool RecordText(const Bytes& record, Bytes& text);

// ---- volumes (volume.cpp) -----------------------------------------------------------------------

// A compiled volume: raw records by resource id (1001..1047, 32767), in id order.
struct Volume {
    std::map<std::uint16_t, Bytes> records;
};

// Compiles a volume folder: NN.txt (01..47) and index.txt; README.md and other files not ending
// in .txt are ignored, any other .txt is an error. False with diagnostics on any bad input.
bool CompileVolume(const std::string& dir, Volume& volume, Diagnostics& diag);

// The generated C++ source of a volume's record table. `sourceLabel` and `command` go into its
// header comment (no absolute paths).
std::string GeneratedSource(const Volume& volume, std::string_view sourceLabel,
                            std::string_view command);

// A repository-relative name for a folder (the part below the topmost folder of the chain of
// ancestors holding a CMakeLists.txt), or its last component when it is in no such tree.
std::string FolderLabel(const std::string& dir);

// Reads the records of a folder of NNNN.rec files (1001..1047, 32767).
bool ReadRecords(const std::string& dir, Volume& volume, Diagnostics& diag);
// Turns every record of a volume back into sources (NN.txt, index.txt) in memory.
bool DumpVolume(const Volume& volume, std::map<std::string, std::string>& files, Diagnostics& diag);

// File helpers. WriteFileAtomic writes a temporary file beside `path` and renames it over, so a
// failed run leaves no partial output.
bool ReadFile(const std::string& path, std::string& out);
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& reason);

}  // namespace tavrel::volc
