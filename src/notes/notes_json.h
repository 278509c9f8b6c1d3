// Notes as files: the JSON that moves them to another machine, and the Markdown to read them.
//
// Nothing here opens a file or the store: text in, records out (and back). The JSON form, UTF-8:
//
//   {"format": "tavrel-33 notes", "version": 1,
//    "notes": [{"article": 7,             1..47
//               "start": [3, 4],          item index, characters before the point (0..65535)
//               "end": [5, 6],            the same for the passage's end (exclusive)
//               "passage": "...",         the passage's text, reading order
//               "note": "...",            the note
//               "created": 1700000000,    seconds since 1970 UTC (0..2^53)
//               "modified": 1700000000}]}
//
// The reader writes exactly these members; it reads them in any order, ignores members it does
// not know, and refuses anything else: another format or version, a member of the wrong type or
// out of range, text that is not UTF-8, nesting deeper than the form has, trailing bytes, a file
// above kNotesJsonMaxBytes or with more than kNotesJsonMaxNotes notes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notes_store.h"

namespace tavrel {

inline constexpr std::size_t kNotesJsonMaxBytes = 64u << 20;
inline constexpr std::size_t kNotesJsonMaxNotes = 200000;

std::string NotesToJson(const std::vector<NoteRecord>& notes);
// Parses a whole file; false with a short reason (English, for the message box) when it is
// refused, and `notes` then empty.
bool NotesFromJson(std::string_view text, std::vector<NoteRecord>* notes, std::string* reason);

// The same note, as an import sees it: same anchor, passage, note and creation time.
bool SameNote(const NoteRecord& a, const NoteRecord& b);

// Markdown for reading: per article (in article order) a heading with its title, then for each
// note the passage as a quote, the note, and its date (local, YYYY-MM-DD).
std::string NotesToMarkdown(const std::vector<NoteRecord>& notes,
                            const std::function<std::string(std::uint16_t)>& articleTitle);

// The local date of a time, YYYY-MM-DD.
std::string NoteDate(std::int64_t seconds);

// UTF-16 and UTF-8, for the dialogs' texts and the store's.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace tavrel
