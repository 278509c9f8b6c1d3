// Notes: anchoring, the session and the files; see notes.h. The dialogs are notes_dialogs.cpp.
//
// Sections: anchoring - the session - marks - files.
#include "notes/notes.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "content/article_format.h"
#include "content/reading_order.h"
#include "content/records.h"
#include "notes/notes_json.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "settings/app_state.h"
#include "view/render.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

// Ties stored notes to places in an article's bytes and holds the one open notes store of the
// process. A note's anchor (item index plus character offset) becomes a reading range again
// through ItemsOf, PositionOf and a check of the passage text, with a text search when that check
// fails. The session in g_notes is filled by StartNotes, cleared by StopNotes, and consulted by
// the marks, the exports and the import. Code that wants to write asks WritableNotes, which may
// create the file at that moment; reading code takes the store as it is, possibly null.
constexpr const char* kCaption = "Notes";

// The default values are the off session, which StopNotes assigns back. The path is kept after
// opening because WritableNotes creates an absent file from it later and the messages quote it.
struct Session {
    NotesStore* store = nullptr;
    NotesState state = NotesState::kOff;
    std::string path;
};
Session g_notes;

// ---- anchoring ---------------------------------------------------------------------------------

struct ItemPlace {
    std::uint16_t start, length;
    bool text;  // a text item (not a rule or link)
};

// Rules and links stay in the list although nothing can be anchored in them: a place in this
// vector is the item number an anchor stores, so leaving one out would shift the items behind it.
// A null text gives an empty list.
std::vector<ItemPlace> ItemsOf(const std::uint8_t* text) {
    std::vector<ItemPlace> items;
    std::size_t pos = 0;
    ArticleItem item;
    while (text && NextItem(text, pos, item))
        items.push_back({static_cast<std::uint16_t>(item.text - text),
                         static_cast<std::uint16_t>(item.length), !IsSpecialItem(item.attr)});
    return items;
}

// Both ends of an item count as inside it, so that a passage running to the item's last character
// can be anchored. With a text item at 10 of length 5, position 15 gives offset 5 and position 16
// is not in it. The outputs are written only on success.
bool PointOf(const std::vector<ItemPlace>& items, std::uint16_t position, std::uint16_t* item,
             std::uint16_t* offset) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemPlace& p = items[i];
        if (!p.text || position < p.start || position > p.start + p.length) continue;
        *item = static_cast<std::uint16_t>(i);
        *offset = static_cast<std::uint16_t>(position - p.start);
        return true;
    }
    return false;
}

// The inverse of PointOf: offset 5 in an item at 10 of length 5 gives 15. Stored anchors may not
// fit the present text, so the item index, its kind and the offset are checked before anything is
// computed.
bool PositionOf(const std::vector<ItemPlace>& items, std::uint16_t item, std::uint16_t offset,
                std::uint16_t* position) {
    if (item >= items.size() || !items[item].text || offset > items[item].length) return false;
    *position = static_cast<std::uint16_t>(items[item].start + offset);
    return true;
}

// The item's whole text in reading order, Unicode letters.
std::u16string ItemText(const std::uint8_t* text, const ItemPlace& place) {
    return PassageText(text, {place.start, static_cast<std::uint16_t>(place.start + place.length)});
}

// Whether the range holds `passage`, without walking the article: within one item the passage
// is that item's bytes (PassageText of the range, item by item).
bool Holds(const std::uint8_t* text, const std::vector<ItemPlace>& items, std::uint16_t item,
           ReadingRange r, const std::u16string& passage) {
    // A text item's attribute byte stands two bytes before its text.
    if (item < items.size() && r.end <= items[item].start + items[item].length) {
        const bool hebrew = (text[items[item].start - 2] & kAttrHebrew) != 0;
        // The range counts characters in reading order, while Hebrew is stored in another order,
        // so the range is first turned into the stored bytes it covers.
        const StoredSpan span = StoredBytesOf(r, items[item].start, items[item].length, hebrew);
        const std::int32_t n = span.last - span.first;
        // One stored byte is one character here, so a differing length settles the answer before
        // any conversion.
        if (n != static_cast<std::int32_t>(passage.size())) return false;
        // The conversion goes through the shared g_convBuffer; the result is copied into a string
        // of its own before it is reordered in place.
        const char16_t* chars = ConvertRun(text + span.first, nullptr, &g_convBuffer, n,
                                           hebrew ? 0x5D0 : kNoMapping, false);
        if (chars == nullptr) return false;
        std::u16string s(chars, static_cast<std::size_t>(n));
        if (hebrew) ToReadingOrder(s.data(), s.size());
        return s == passage;
    }
    // The range ends beyond its first item, so the passage is put together from the article
    // itself.
    return PassageText(text, r) == passage;
}

// Declared ahead because RangeOf, which stands outside the unnamed namespace, calls it before its
// definition. It takes the item list from the caller, so that MarksForArticle walks the article
// once for all its notes.
bool RangeIn(const std::uint8_t* text, const std::vector<ItemPlace>& items, const NoteRecord& note,
             ReadingRange* range);

}  // namespace

// When only the end lies outside a text item, the start fields of `note` have already been
// written, so a caller must drop the note on false.
bool AnchorOf(const std::uint8_t* text, ReadingRange range, NoteRecord* note) {
    const std::vector<ItemPlace> items = ItemsOf(text);
    return PointOf(items, range.start, &note->startItem, &note->startOffset) &&
           PointOf(items, range.end, &note->endItem, &note->endOffset);
}

bool RangeOf(const std::uint8_t* text, const NoteRecord& note, ReadingRange* range) {
    if (text == nullptr) return false;
    return RangeIn(text, ItemsOf(text), note, range);
}

namespace {
// Tries the stored anchor first and searches for the text only when that fails. `range` is written
// only when true is returned.
bool RangeIn(const std::uint8_t* text, const std::vector<ItemPlace>& items, const NoteRecord& note,
             ReadingRange* range) {
    const std::u16string passage = FromUtf8(note.passage);
    ReadingRange r;
    if (PositionOf(items, note.startItem, note.startOffset, &r.start) &&
        PositionOf(items, note.endItem, note.endOffset, &r.end) && r.start < r.end &&
        Holds(text, items, note.startItem, r, passage)) {
        *range = r;
        return true;
    }
    // Moved within another volume: the one item holding the passage once, at its one place.
    if (passage.empty() || passage.find(u'\n') != std::u16string::npos) return false;
    // Set once an item has given the passage; a second item holding it then makes the place
    // ambiguous.
    bool found = false;
    for (const ItemPlace& place : items) {
        if (!place.text) continue;
        const std::u16string all = ItemText(text, place);
        const std::size_t at = all.find(passage);
        if (at == std::u16string::npos) continue;
        // The second search starts one character on, so overlapping occurrences count as two: "aa"
        // in "aaa" is found at 0 and at 1, and the note is detached rather than put at a guessed
        // place.
        if (found || all.find(passage, at + 1) != std::u16string::npos) return false;
        // Reading positions count characters of the item in reading order, as `all` does.
        r = {static_cast<std::uint16_t>(place.start + at),
             static_cast<std::uint16_t>(place.start + at + passage.size())};
        // The computed range is read back from the article before it is accepted. An item at 200
        // with the passage of 5 characters at 12 gives 212 to 217, and those positions must yield
        // the same text.
        found = PassageText(text, r) == passage;
        if (!found) return false;
    }
    if (found) *range = r;
    return found;
}
}  // namespace

// ---- the session -------------------------------------------------------------------------------

namespace {

// The phrases continue the sentence in TellRefused, which adds the full stop, so they carry no
// capital and no end mark.
std::string RefusalReason(NotesOpen status) {
    switch (status) {
        case NotesOpen::kCorrupt:
            return "it is damaged, or it is not a database";
        case NotesOpen::kOtherSchema:
            return "it was made by another program or another version";
        case NotesOpen::kLocked:
            return "another program is using it";
        default:
            return "it cannot be opened";
    }
}

void TellRefused(WindowHandle window, NotesOpen status) {
    ShowMessageBox(window,
                   "The notes file cannot be used: " + RefusalReason(status) + ".\n\n" +
                       g_notes.path +
                       "\n\nNotes are off for this session. The file has been left as it is.",
                   kCaption, kMbIconWarning);
}

void TellReadOnly(WindowHandle window) {
    ShowMessageBox(window,
                   "The notes file is read-only.\n\n" + g_notes.path +
                       "\n\nYour notes are shown, but notes cannot be added, changed or deleted "
                       "in this session.",
                   kCaption, kMbIconInformation);
}

}  // namespace

void StartNotes(WindowHandle window) {
    // Closes a store still open from an earlier start, whose pointer would otherwise be
    // overwritten below.
    StopNotes();
    g_notes.path = NotesFilePath();
    if (g_notes.path.empty()) return;  // no home: off, silently
    NotesOpen status;
    // With false no file is created; an absent one is left to WritableNotes, and the user is told
    // nothing.
    g_notes.store = OpenNotesStore(g_notes.path, false, &status);
    switch (status) {
        case NotesOpen::kReadWrite:
            g_notes.state = NotesState::kReadWrite;
            break;
        case NotesOpen::kReadOnly:
            g_notes.state = NotesState::kReadOnly;
            TellReadOnly(window);
            break;
        case NotesOpen::kAbsent:
            g_notes.state = NotesState::kAbsent;
            break;
        default:
            g_notes.state = NotesState::kOff;
            TellRefused(window, status);
            break;
    }
    // Set for an absent or refused file too. MarksForArticle returns nothing while there is no
    // store, and an absent file can become a writable one later without another registration.
    SetPassageSource(MarksForArticle);
}

void StopNotes() {
    // The store is closed before the session is reset, since the reset drops the only pointer to
    // it.
    CloseNotesStore(g_notes.store);
    g_notes = Session{};
    SetPassageSource(nullptr);
}

NotesState CurrentNotesState() {
    return g_notes.state;
}

// The caller borrows the store, which stays owned by the session. On null a message has been
// shown, so callers need none of their own about the session's state.
NotesStore* WritableNotes(WindowHandle window) {
    switch (g_notes.state) {
        case NotesState::kReadWrite:
            return g_notes.store;
        case NotesState::kReadOnly:
            TellReadOnly(window);
            return nullptr;
        case NotesState::kAbsent: {
            NotesOpen status;
            g_notes.store = OpenNotesStore(g_notes.path, true, &status);
            // Both conditions are needed: a store that is open but not writable must not be handed
            // out here.
            if (g_notes.store != nullptr && status == NotesOpen::kReadWrite) {
                g_notes.state = NotesState::kReadWrite;
                return g_notes.store;
            }
            CloseNotesStore(g_notes.store);
            g_notes.store = nullptr;
            // A failed creation turns notes off, so the reason is given once and later calls get
            // the short message below.
            g_notes.state = NotesState::kOff;
            TellRefused(window, status);
            return nullptr;
        }
        case NotesState::kOff:
            ShowMessageBox(window, "Notes are off for this session.", kCaption, kMbIconInformation);
            return nullptr;
    }
    return nullptr;
}

const NotesStore* ReadableNotes() {
    return g_notes.store;
}

// ---- marks -------------------------------------------------------------------------------------

std::vector<PassageMark> MarksForArticle(std::uint16_t article) {
    std::vector<PassageMark> marks;
    const TextView* view = g_app.view;
    // The anchors are resolved against the text of the main view, so `article` must be the one
    // shown there.
    if (g_notes.store == nullptr || view == nullptr || view->text == nullptr) return marks;
    std::vector<NoteRecord> notes;
    if (!ListNotes(g_notes.store, article, &notes) || notes.empty()) return marks;
    const std::vector<ItemPlace> items = ItemsOf(view->text);
    for (const NoteRecord& n : notes) {
        ReadingRange range;
        // A detached note simply gets no mark; it stays in the store.
        if (RangeIn(view->text, items, n, &range)) marks.push_back({range, n.id});
    }
    return marks;
}

// ---- files -------------------------------------------------------------------------------------

std::string ArticleTitle(std::uint16_t article) {
    const std::string fallback = "Article " + std::to_string(article);
    std::uint8_t* text = LoadRecord(article, nullptr);
    if (text == nullptr) return fallback;
    TitleRecord title{}, subtitle{};
    FindTitles(text, &title, &subtitle);
    // The subtitle stands in only when the title is empty; with both empty the fallback is
    // returned.
    const TitleRecord& t = title.length > 0 ? title : subtitle;
    std::string out = fallback;
    if (t.length > 0) {
        // The title points into the loaded record, so its distance from the start gives the
        // reading range, and the record may be freed only after the text has been copied out.
        const auto start = static_cast<std::uint16_t>(t.bytes - text);
        out = ToUtf8(PassageText(text, {start, static_cast<std::uint16_t>(start + t.length)}));
    }
    RtFree(text);
    return out;
}

namespace {

// Writes the file whole or not at all: a temporary file beside it, then renamed over it.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".part";
    {
        // The enclosing block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the test below and not after
        // the old file has been replaced.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// No store counts as no notes, not as a failure: an export then writes a file without notes, and
// an import compares against nothing. Article 0 asks for the notes of all articles.
bool AllNotes(std::vector<NoteRecord>* notes) {
    notes->clear();
    return g_notes.store == nullptr || ListNotes(g_notes.store, 0, notes);
}

}  // namespace

bool ExportNotesMarkdown(const std::string& path) {
    std::vector<NoteRecord> notes;
    if (!AllNotes(&notes)) return false;
    return WriteWhole(path, NotesToMarkdown(notes, ArticleTitle));
}

bool ExportNotesJson(const std::string& path) {
    std::vector<NoteRecord> notes;
    if (!AllNotes(&notes)) return false;
    return WriteWhole(path, NotesToJson(notes));
}

// Nothing is stored until the whole file has been read, parsed and compared, and the new notes
// then go in with one AddNotes call.
bool ImportNotesJson(WindowHandle window, const std::string& path, int* added, int* skipped,
                     std::string* reason) {
    *added = *skipped = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *reason = "it cannot be read";
        return false;
    }
    std::string bytes;
    char chunk[65536];
    // The last read usually comes up short and fails, yet has delivered bytes, hence the test of
    // gcount. A file of 70000 bytes gives 65536, then 4464 with the stream failed, then 0, which
    // ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Tested as the data grows, so an oversized file is given up at most one chunk past the
        // limit.
        if (bytes.size() > kNotesJsonMaxBytes) {
            *reason = "the file is too large";
            return false;
        }
    }
    std::vector<NoteRecord> incoming;
    if (!NotesFromJson(bytes, &incoming, reason)) return false;
    std::vector<NoteRecord> present;
    if (!AllNotes(&present)) {
        *reason = "the notes cannot be read";
        return false;
    }
    std::vector<NoteRecord> fresh;
    for (NoteRecord& n : incoming) {
        // Compared with the stored notes and with those already accepted from this file: a new
        // note that stands twice in the file is added once and skipped once.
        bool duplicate = false;
        for (const NoteRecord& p : present) duplicate = duplicate || SameNote(p, n);
        for (const NoteRecord& f : fresh) duplicate = duplicate || SameNote(f, n);
        if (duplicate) {
            ++*skipped;
            continue;
        }
        // An id from the file belongs to the store it was exported from and says nothing about
        // this one.
        n.id = 0;
        fresh.push_back(std::move(n));
    }
    // With nothing new the import succeeds before WritableNotes is asked, so no file is created
    // and a read-only session raises no message.
    if (fresh.empty()) return true;
    NotesStore* store = WritableNotes(window);
    if (store == nullptr) {
        *reason = "notes cannot be saved in this session";
        return false;
    }
    if (!AddNotes(store, &fresh)) {
        *reason = "the notes could not be saved";
        return false;
    }
    *added = static_cast<int>(fresh.size());
    // The marks shown were worked out from the notes before the import; the caller repaints.
    InvalidatePassageMarks();
    return true;
}

}  // namespace tavrel
