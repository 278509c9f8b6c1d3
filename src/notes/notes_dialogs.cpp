// The notes' dialogs: Add Note, a note opened from its mark, and the Notes list; see notes.h.
#include <ctime>

#include "notes/notes.h"
#include "notes/notes_json.h"
#include "platform/dialog.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/text_box_controls.h"
#include "resources/dialog_layout.h"
#include "settings/app_state.h"
#include "view/link_focus.h"
#include "view/render.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

// Runs the modal dialogs through which notes are added, read, edited, deleted, listed, exported
// and imported. A command puts a NoteDialog or ListDialog on its stack and passes it to RunDialog;
// the opened handler publishes it in g_note or g_list for the other handlers, and the closed
// handler clears that pointer. Handlers mostly record what the user chose, and the command acts on
// it after RunDialog returns, whereas export and import run while the list is open. After a change
// to the notes the marks are invalidated first and the view is drawn afterwards.
constexpr const char* kCaption = "Notes";
// Comes back from RunDialog when deletion was confirmed. It must differ from kIdOk and kIdCancel,
// because OpenNote tells the answers apart by value.
constexpr int kAnswerDelete = 3;

std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// ---- a note ------------------------------------------------------------------------------------

struct NoteDialog {
    std::u16string passage;
    std::u16string text;  // in: what the box starts with; out: what OK kept
};
NoteDialog* g_note = nullptr;  // the note dialog open now (one at a time: it is modal)

bool NoteOpened(WindowHandle dialog, void* context) {
    g_note = static_cast<NoteDialog*>(context);
    TextBoxSetText(dialog, dlgres::kIdNotePassage, g_note->passage);
    TextBoxSetText(dialog, dlgres::kIdNoteText, g_note->text);
    TextBoxFocus(dialog, dlgres::kIdNoteText);
    return false;
}
// The only place where the typed text leaves the box. After Cancel or Delete the caller's text is
// still what the dialog started with.
void NoteOk(WindowHandle dialog) {
    g_note->text = TextBoxText(dialog, dlgres::kIdNoteText);
    CloseDialog(dialog, kIdOk);
}
void NoteCancel(WindowHandle dialog) {
    CloseDialog(dialog, kIdCancel);
}
void NoteControl(WindowHandle dialog, int id) {
    if (id != dlgres::kIdNoteDelete) return;
    // Any answer but Yes leaves the note dialog open with its text untouched.
    if (ShowMessageBox(dialog, "Delete this note?", kCaption, kMbYesNo | kMbIconQuestion) == kIdYes)
        CloseDialog(dialog, kAnswerDelete);
}
void NoteClosed(WindowHandle) {
    // The structure lives on the caller's stack, so the pointer must not outlast the dialog.
    g_note = nullptr;
}

// Shared by the add and edit dialogs. AddNoteCommand goes on only after kIdOk, so the delete
// answer has a meaning in OpenNote alone.
DialogHandlers NoteHandlers() {
    DialogHandlers h;
    h.opened = NoteOpened;
    h.ok = NoteOk;
    h.cancel = NoteCancel;
    h.control = NoteControl;
    h.closed = NoteClosed;
    return h;
}

// An empty text is blank as well. Only these four characters count, so a text of no-break spaces
// is kept as a note.
bool IsBlank(const std::u16string& text) {
    for (char16_t c : text)
        if (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t') return false;
    return true;
}

void Repaint() {
    if (g_app.view) RenderView(g_app.view, true);
}

// The paragraph at the top of the view: the first text line shown, its item whole.
ReadingRange TopParagraph(const TextView* view) {
    for (const ShownLine& s : ShownLines(view, view->topRow)) {
        // Rules, links and empty lines hold no passage, so the next line shown is tried.
        if (IsSpecialItem(s.line->attr) || s.line->length == 0) continue;
        std::size_t pos = 0;
        ArticleItem item;
        // A shown line knows only its offset in the article, so the items are walked to find the
        // one around it. A line at 120 within an item at 100 of length 40 gives the range 100 to
        // 140.
        while (NextItem(view->text, pos, item)) {
            const auto start = static_cast<std::uint16_t>(item.text - view->text);
            if (s.line->offset >= start && s.line->offset <= start + item.length)
                return {start, static_cast<std::uint16_t>(start + item.length)};
        }
    }
    // No text line is in view; AddNoteCommand tests for the empty range before it anchors
    // anything.
    return {};
}

// ---- the list ----------------------------------------------------------------------------------

struct ListDialog {
    WindowHandle main;
    // In the order of the rows: ListOk uses the selected row number as an index here.
    std::vector<NoteRecord> notes;
    // 0 means that no note was chosen, as after Cancel.
    std::int64_t chosen = 0;
};
ListDialog* g_list = nullptr;

// Line breaks and tabs become blanks so that an entry stays on one row. The limit counts UTF-16
// units without the ellipsis: with 48, a text of 48 is kept whole and one of 49 becomes 48 units
// and the ellipsis.
std::u16string Shortened(const std::string& utf8, std::size_t limit) {
    std::u16string s = FromUtf8(utf8);
    for (char16_t& c : s)
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
    if (s.size() > limit) s = s.substr(0, limit) + u"\u2026";
    return s;
}

// Also called after an import, so it replaces both the kept notes and the rows; the two must
// change together. Without a store the list is empty.
void FillList(WindowHandle dialog) {
    std::vector<NoteRecord> notes;
    if (const NotesStore* store = ReadableNotes()) ListNotes(store, 0, &notes);
    g_list->notes = std::move(notes);
    ListReset(dialog, dlgres::kIdNotesList);
    for (const NoteRecord& n : g_list->notes) {
        const std::u16string entry =
            FromUtf8(ArticleTitle(n.article)) + u" \u2014 \u201C" + Shortened(n.passage, 48) +
            u"\u201D \u2014 " + Shortened(n.body, 48) + u" \u2014 " + FromUtf8(NoteDate(n.created));
        ListAdd(dialog, dlgres::kIdNotesList, entry);
    }
    if (!g_list->notes.empty()) ListSelectPrefix(dialog, dlgres::kIdNotesList, u"");
}

bool ListOpened(WindowHandle dialog, void* context) {
    g_list = static_cast<ListDialog*>(context);
    FillList(dialog);
    FocusControl(dialog, dlgres::kIdNotesList);
    return false;
}
void ListOk(WindowHandle dialog) {
    const int at = ListSelection(dialog, dlgres::kIdNotesList);
    // Without a selected row OK does nothing and the dialog stays open.
    if (at < 0 || at >= static_cast<int>(g_list->notes.size())) return;
    // Only the id is kept; ShowNotesList shows the passage once the modal dialog has gone.
    g_list->chosen = g_list->notes[static_cast<std::size_t>(at)].id;
    CloseDialog(dialog, kIdOk);
}
void ListCancel(WindowHandle dialog) {
    CloseDialog(dialog, kIdCancel);
}

void Export(WindowHandle dialog, bool json) {
    const std::string path = AskFileName(
        dialog, FileAsk::kSave, json ? u"Export Notes as JSON" : u"Export Notes",
        json ? u"Notes for moving (*.json)" : u"Markdown (*.md)", json ? "notes.json" : "notes.md");
    // No name was given, so there is nothing to write and nothing to report.
    if (path.empty()) return;
    const bool ok = json ? ExportNotesJson(path) : ExportNotesMarkdown(path);
    if (!ok)
        ShowMessageBox(dialog, "The notes could not be written to\n\n" + path, kCaption,
                       kMbIconWarning);
}

void Import(WindowHandle dialog) {
    const std::string path = AskFileName(dialog, FileAsk::kOpen, u"Import Notes",
                                         u"Notes for moving (*.json)", std::string());
    if (path.empty()) return;
    int added = 0, skipped = 0;
    std::string reason;
    // The main window is passed for messages about the session itself, while the outcome of the
    // import is reported over the list.
    if (!ImportNotesJson(g_list->main, path, &added, &skipped, &reason)) {
        ShowMessageBox(dialog,
                       "The file cannot be imported: " + reason + ".\n\n" + path +
                           "\n\nNothing has been changed.",
                       kCaption, kMbIconWarning);
        return;
    }
    ShowMessageBox(dialog,
                   std::to_string(added) + (added == 1 ? " note" : " notes") + " imported, " +
                       std::to_string(skipped) + " already there.",
                   kCaption, kMbIconInformation);
    // The rows are rebuilt from the store, and the view is redrawn behind the dialog so that
    // imported notes get their marks.
    FillList(dialog);
    Repaint();
}

void ListControl(WindowHandle dialog, int id) {
    if (id == dlgres::kIdNotesExportMarkdown) Export(dialog, false);
    if (id == dlgres::kIdNotesExportJson) Export(dialog, true);
    if (id == dlgres::kIdNotesImport) Import(dialog);
}
void ListClosed(WindowHandle) {
    g_list = nullptr;
}

}  // namespace

void AddNoteCommand(WindowHandle window) {
    TextView* view = g_app.view;
    if (view == nullptr || view->text == nullptr) return;
    const ReadingRange range = HasSelection() ? SelectedRange() : TopParagraph(view);
    NoteRecord note;
    note.article = g_app.Lesson;
    if (range.empty() || !AnchorOf(view->text, range, &note)) return;
    // Asked before the dialog opens, so the user does not type a note that cannot be kept. An
    // absent file passes: it is created further down, after OK with a text that is not blank, so
    // cancelling leaves no file behind.
    if (CurrentNotesState() == NotesState::kReadOnly || CurrentNotesState() == NotesState::kOff) {
        WritableNotes(window);  // says why not
        return;
    }
    NoteDialog d{PassageText(view->text, range), {}};
    if (RunDialog(dlgres::kAddNoteLayout, window, NoteHandlers(), &d) != kIdOk) return;
    if (IsBlank(d.text)) return;  // nothing to keep
    NotesStore* store = WritableNotes(window);
    if (store == nullptr) return;
    note.passage = ToUtf8(d.passage);
    note.body = ToUtf8(d.text);
    note.created = note.modified = Now();
    if (!AddNote(store, &note)) {
        ShowMessageBox(window, "The note could not be saved.", kCaption, kMbIconWarning);
        return;
    }
    ClearSelection();
    // Must come before the repaint, which would otherwise draw with the marks from before the note
    // was added.
    InvalidatePassageMarks();
    Repaint();
}

void OpenNote(WindowHandle window, std::int64_t id) {
    NoteRecord note;
    if (!FindNote(ReadableNotes(), id, &note)) return;
    NoteDialog d{FromUtf8(note.passage), FromUtf8(note.body)};
    const int answer = RunDialog(dlgres::kEditNoteLayout, window, NoteHandlers(), &d);
    if (answer != kIdOk && answer != kAnswerDelete) return;
    // Returns before WritableNotes is asked, so closing an unchanged note with OK in a read-only
    // session brings no message.
    if (answer == kIdOk && d.text == FromUtf8(note.body)) return;  // read, not changed
    NotesStore* store = WritableNotes(window);
    if (store == nullptr) return;
    bool done;
    // Emptying the text and pressing OK deletes the note too, without the question the Delete
    // button asks.
    if (answer == kAnswerDelete || IsBlank(d.text))
        done = DeleteNote(store, id);
    else
        done = UpdateNoteBody(store, id, ToUtf8(d.text), Now());
    if (!done) ShowMessageBox(window, "The note could not be saved.", kCaption, kMbIconWarning);
    InvalidatePassageMarks();
    Repaint();
}

bool ShowNotePassage(WindowHandle window, const NoteRecord& note) {
    // Switches only when another article is shown. A switch that does not succeed ends here
    // without a message from this function.
    if (note.article != g_app.Lesson && GoToArticle(window, note.article, 0, false) != 0)
        return false;
    // Read after the switch, since the range has to be resolved against the text now shown.
    TextView* view = g_app.view;
    ReadingRange range;
    if (view == nullptr || !RangeOf(view->text, note, &range)) {
        ShowMessageBox(window, "The passage of this note is no longer in its article.", kCaption,
                       kMbIconInformation);
        return false;
    }
    // The line holding the passage's first stored byte at the top, the passage selected.
    const std::vector<StoredSpan> spans = PassageSpans(view->text, range);
    // Scrolling goes by stored byte offsets and the selection by reading positions, so the range
    // is converted for the one and used directly for the other.
    if (!spans.empty()) ScrollToOffset(view, spans.front().first);
    SetSelection(range.start, range.end);
    RepaintView(window, kPaintEraseAll);
    return true;
}

void ShowNotesList(WindowHandle window) {
    ListDialog d{window, {}, 0};
    DialogHandlers h;
    h.opened = ListOpened;
    h.ok = ListOk;
    h.cancel = ListCancel;
    h.control = ListControl;
    h.closed = ListClosed;
    if (RunDialog(dlgres::kNotesListLayout, window, h, &d) != kIdOk || d.chosen == 0) return;
    // `d` outlives the dialog and holds the notes as last listed, including those imported
    // meanwhile, so the chosen id is looked up there and not in the store.
    for (const NoteRecord& n : d.notes)
        if (n.id == d.chosen) ShowNotePassage(window, n);
}

}  // namespace tavrel
