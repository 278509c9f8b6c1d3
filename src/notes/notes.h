// Notes: the user's own notes on passages of the volume, kept in the notes store
// (platform/notes_store.h) and shown in the main view.
//
// A note is anchored by its article, the item and character offset of its passage's start and end
// (in reading order), and it keeps the passage's text. When the article is shown, each note whose
// anchor still holds its passage is drawn with a light background and a mark beside its first
// line (view/selection.h asks MarksForArticle); a note whose anchor no longer holds it is found
// again by its text in the article when it occurs there once, else it is detached: listed,
// exported, never drawn and never dropped.
//
// The session: StartNotes opens the user's file when there is one (a missing file is made with
// the first note). A file that cannot be used as ours is refused once, with one message, and
// notes are then off for the session; a read-only file leaves them readable. The file is never
// rewritten or removed for either.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/notes_store.h"
#include "view/selection.h"

namespace tavrel {

// ---- anchoring ---------------------------------------------------------------------------------

// The anchor of `range` in `text` (the article's items): item indexes count every item from 0;
// offsets count characters before the point in reading order. False when a point is in no text
// item.
bool AnchorOf(const std::uint8_t* text, ReadingRange range, NoteRecord* note);
// The range of a note in `text`: its anchor when that still holds its passage, else the one
// place the passage's text occurs within one item. False: detached.
bool RangeOf(const std::uint8_t* text, const NoteRecord& note, ReadingRange* range);

// ---- the session -------------------------------------------------------------------------------

enum class NotesState { kOff, kAbsent, kReadOnly, kReadWrite };

// Opens the user's notes file (NotesFilePath), telling `window` once when it is refused or
// read-only, and sets the view's passage source.
void StartNotes(WindowHandle window);
// Closes the file; notes are off until the next StartNotes.
void StopNotes();
NotesState CurrentNotesState();
// The store, made on first need when there is no file yet; null when notes cannot be written
// (the user has been told why).
NotesStore* WritableNotes(WindowHandle window);
// The store for reading; null when there is none.
const NotesStore* ReadableNotes();

// The marks of the notes of `article` shown by the main view (its text is the view's).
std::vector<PassageMark> MarksForArticle(std::uint16_t article);

// ---- commands ----------------------------------------------------------------------------------

// Add Note... on the selection, or without one on the paragraph at the top of the view.
void AddNoteCommand(WindowHandle window);
// A note opened from its mark: read, edit or delete it.
void OpenNote(WindowHandle window, std::int64_t id);
// Notes...: every note in a list; Show brings its passage into the main view.
void ShowNotesList(WindowHandle window);
// Shows the passage of `note` in the main window (switching article), selected. False when it
// is detached.
bool ShowNotePassage(WindowHandle window, const NoteRecord& note);

// The notes into a file (UTF-8): false when it could not be written (nothing is left behind).
bool ExportNotesMarkdown(const std::string& path);
bool ExportNotesJson(const std::string& path);
// Merges the notes of a JSON file, skipping exact duplicates, all or nothing. False with a
// reason when the file is refused or cannot be stored; `added` and `skipped` count the notes.
bool ImportNotesJson(WindowHandle window, const std::string& path, int* added, int* skipped,
                     std::string* reason);

// The article's title in reading order (UTF-8), or "Article n".
std::string ArticleTitle(std::uint16_t article);

}  // namespace tavrel
