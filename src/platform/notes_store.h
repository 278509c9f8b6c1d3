// Notes store: the user's notes in one SQLite database per user, and where that file lives.
//
// The database is ours only when it says so: PRAGMA application_id = kNotesApplicationId and
// PRAGMA user_version = kNotesSchemaVersion, with the table below. Anything else (not a database,
// a damaged one, another program's, another version's) is refused and never written: the store
// opens nothing, changes nothing, deletes nothing. A file that cannot be written (its mode, a
// read-only folder) is opened for reading only. It runs in WAL mode and every change is its own
// transaction, committed before the call returns, so a crash right after loses nothing.
//
// Schema, version 1:
//   notes(id INTEGER PRIMARY KEY,
//         article INTEGER  1..47, the article the note belongs to
//         start_item, start_offset, end_item, end_offset INTEGER
//                          the passage: item index in the article (0 = first item) and characters
//                          before the point in the item, in reading order; end exclusive
//         passage TEXT     the passage's text in reading order (UTF-8), to re-anchor it by
//         body TEXT        the note (UTF-8)
//         created, modified INTEGER  seconds since 1970 (UTC))
//   index notes_article on notes(article)
//
// The file lives at ${XDG_DATA_HOME:-$HOME/.local/share}/Korvane/tavrel-33/notes.sqlite.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

inline constexpr std::int32_t kNotesApplicationId = 0x54763333;  // "Tv33"
inline constexpr std::int32_t kNotesSchemaVersion = 1;

struct NoteRecord {
    std::int64_t id = 0;  // 0 until stored
    std::uint16_t article = 0;
    std::uint16_t startItem = 0, startOffset = 0;
    std::uint16_t endItem = 0, endOffset = 0;
    std::string passage;  // UTF-8
    std::string body;     // UTF-8
    std::int64_t created = 0, modified = 0;
};

// How an open went.
enum class NotesOpen {
    kReadWrite,    // ours, and writable
    kReadOnly,     // ours, but the file or its folder cannot be written
    kAbsent,       // no file (and none was to be made)
    kCorrupt,      // not a database, or a damaged one
    kOtherSchema,  // a database, but not ours or of another version
    kLocked,       // another program holds it
    kCannotOpen,   // the folder or file cannot be reached or made
};

struct NotesStore;

// Opens the database at `path`. With `create`, a missing file (and its folder, mode 0700) is made
// with the schema; a file that exists is never made anew. Null for every result but kReadWrite
// and kReadOnly; `status` tells which.
NotesStore* OpenNotesStore(const std::string& path, bool create, NotesOpen* status);
void CloseNotesStore(NotesStore* store);
bool NotesStoreWritable(const NotesStore* store);

// Stores a new note; its id is set. False when the store is read-only or the write failed.
bool AddNote(NotesStore* store, NoteRecord* note);
// Adds all of them in one transaction: all or nothing. Ids are set.
bool AddNotes(NotesStore* store, std::vector<NoteRecord>* notes);
bool UpdateNoteBody(NotesStore* store, std::int64_t id, const std::string& body,
                    std::int64_t modified);
bool DeleteNote(NotesStore* store, std::int64_t id);
// The notes of `article` (0: every note), by article, then passage start, then id.
bool ListNotes(const NotesStore* store, std::uint16_t article, std::vector<NoteRecord>* out);
bool FindNote(const NotesStore* store, std::int64_t id, NoteRecord* out);

// Where the notes live for this user (empty when no home is known; notes are then off).
std::string NotesFilePath();

}  // namespace tavrel
