// Fake dialog family: a recorder of dialog runs that calls the reader's handlers as the Qt host
// does, and the dialogs' controls kept in memory per dialog.
//
// RunDialog makes a dialog window over its owner at the layout's size in the fake's fixed base
// units (kDialogBaseUnits: two pixels a unit across and down), makes the layout's lists, link
// button and search box, calls `opened`, runs what the test queued for that layout while the
// dialog is open (a dialog it leaves open is closed by the close box), and then `closed`. The
// drivers (PressOk, Press, Type, ...) call the same handlers the Qt classes call, and, as there,
// input no longer reaches them once the dialog has ended.
//
// Sections: state | runner | controls | lists and radio buttons | search box | drivers
#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "platform/dialog.h"
#include "platform/fake/fake.h"
#include "platform/fake/gdi_objects.h"
#include "platform/file_dialog.h"
#include "platform/fonts.h"
#include "platform/search_dialog_controls.h"
#include "platform/text_box_controls.h"
#include "resources/dialog_layout.h"

namespace tavrel {
namespace {

// ---- state -------------------------------------------------------------------------------------

struct List {
    // Set by MakeControls from the layout's style; ListReset leaves it alone.
    bool sorted = false;
    std::vector<std::u16string> entries;
    int selection = -1;
};
// What the fake knows of one dialog, its controls keyed by layout id. The entry outlives the run,
// until ResetDialogs, so a test can still look at texts, checks and selections after RunDialog has
// returned.
struct OpenDialog {
    int layoutId = 0;
    DialogHandlers handlers;
    // Two steps of closing: `ended` stops input, `gone` comes after the `closed` handler has run.
    // Between the two, `closed` can still reach the search box and the control surfaces.
    bool ended = false, gone = false;
    int answer = 0;
    std::map<int, List> lists;
    std::map<int, bool> checks;
    std::map<int, std::u16string> texts;
    std::map<int, FontHandle> fonts;
    std::map<int, std::pair<ColorRef, ColorRef>> colours;  // text, ground
    std::map<int, WindowHandle> windows;                   // the owner-drawn buttons' own windows
    std::map<int, Size> sizes;                             // as last resized
    std::set<int> hand;                                    // the controls that show the hand cursor
    int focus = 0;
    WindowHandle box = nullptr;
};
struct DialogState {
    // Keyed by layout id; each run of that layout takes one action from the front.
    std::map<int, std::deque<std::function<void(WindowHandle)>>> scripts;
    std::vector<fake::DialogRun> runs;
    std::map<WindowHandle, OpenDialog> dialogs;
    std::map<WindowHandle, fake::SearchBoxRecord> boxes;
    // The underline is kept here beside the font: CreateFontFrom adds the handle and DescribeFont
    // looks it up.
    std::set<const Font*> underlined;
    bool failFontFrom = false;
    FontHandle controlFont = nullptr;
    int nextWidth = 0, nextHeight = 0;  // 0: the layout's size
    // What GetDialogBaseUnits answers. RunDialog sizes dialogs by the fixed kDialogBaseUnits
    // instead, so changing this does not change a dialog's size.
    DialogBaseUnits units = fake::kDialogBaseUnits;
    bool scrollLock = false;
    std::deque<std::string> fileAnswers;
    std::vector<fake::FileAskRecord> fileAsks;
};
DialogState& S() {
    static DialogState s;
    return s;
}
// Makes an empty entry for a handle it does not know, so use Present or Live where an unknown
// dialog must be told apart. Map entries do not move, so the reference stays good while a nested
// dialog adds its own.
OpenDialog& D(WindowHandle dialog) {
    return S().dialogs[dialog];
}
// The dialog while input may reach its handlers, else null.
OpenDialog* Live(WindowHandle dialog) {
    auto it = S().dialogs.find(dialog);
    if (it == S().dialogs.end() || it->second.ended || it->second.gone) return nullptr;
    return &it->second;
}
// Unlike Live, also finds a dialog that has ended but whose `closed` handler has not finished.
OpenDialog* Present(WindowHandle dialog) {
    auto it = S().dialogs.find(dialog);
    return it == S().dialogs.end() || it->second.gone ? nullptr : &it->second;
}
fake::SearchBoxRecord* BoxRecord(WindowHandle box) {
    auto it = S().boxes.find(box);
    return it == S().boxes.end() ? nullptr : &it->second;
}
// Folds only A to Z; other letters, accented ones included, compare exactly.
std::u16string Lower(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

// ---- runner ------------------------------------------------------------------------------------

void MakeControls(WindowHandle dialog, const dlgres::DialogLayout& layout) {
    // Only lists, owner-drawn buttons and the search box get state here. Other controls get theirs
    // when a call first names them, starting empty or unchecked.
    for (int i = 0; i < layout.count; ++i) {
        const dlgres::ControlLayout& c = layout.controls[i];
        if (c.kind == dlgres::ControlKind::ListBox)
            D(dialog).lists[c.id].sorted = (c.style & dlgres::kSorted) != 0;
        if (c.kind == dlgres::ControlKind::OwnerButton) {
            // A window of its own gives the button a surface apart from the dialog's;
            // GetControlSurface finds it here.
            D(dialog).windows[c.id] = fake::MakeChildWindow(dialog);
            D(dialog).texts[c.id] = c.text;
            D(dialog).fonts[c.id] = S().controlFont;
        }
        if (c.kind == dlgres::ControlKind::SearchBox) {
            D(dialog).box = fake::MakeChildWindow(dialog);
            S().boxes[D(dialog).box] = {};
        }
    }
}

}  // namespace

// The whole run happens inside this call: window, controls, `opened`, the queued action, `closed`.
// Nothing waits for input, so whatever a test wants done to the open dialog must be queued with
// WhileDialogOpen beforehand. The action may itself lead to another RunDialog.
int RunDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
              const DialogHandlers& handlers, void* context) {
    DialogState& s = S();
    WindowHandle dialog = fake::MakeChildWindow(owner);
    // Each dimension falls back to the layout on its own when its override is 0. At two pixels a
    // unit, a layout 200 units wide gives 400 pixels.
    fake::ResizeClient(
        dialog,
        s.nextWidth ? s.nextWidth : DialogUnitsToPixelsX(layout.width, fake::kDialogBaseUnits),
        s.nextHeight ? s.nextHeight : DialogUnitsToPixelsY(layout.height, fake::kDialogBaseUnits));
    // Used up before any handler runs, so a dialog opened from this one gets its own layout's
    // size.
    s.nextWidth = s.nextHeight = 0;
    // Recorded before `opened`, so the run is visible while the dialog is open; the last two
    // values are filled in at the end.
    s.runs.push_back({layout.id, owner, dialog, context, false, 0});
    D(dialog).layoutId = layout.id;
    D(dialog).handlers = handlers;
    // Must come before `opened`, which may already fill lists and set fonts.
    MakeControls(dialog, layout);

    const bool focusText = handlers.opened && handlers.opened(dialog, context);
    auto& queue = s.scripts[layout.id];
    if (!queue.empty()) {
        // Taken off the queue before it runs, so a nested run of the same layout gets the next
        // action and not this one again. An empty function uses up its turn and does nothing.
        auto script = std::move(queue.front());
        queue.pop_front();
        // Runs even when `opened` has already ended the dialog; the input drivers then find it no
        // longer live and do nothing.
        if (script) script(dialog);
    } else if (layout.id == kPageSetupDialogId && !D(dialog).ended) {
        fake::AnswerPageSetup(dialog);
    }
    // A dialog the test left open is closed as the user closes it, by the close box (on Qt a
    // dialog ends only through its handlers).
    if (!D(dialog).ended) fake::PressCancel(dialog);
    // Set here too because the cancel handler may be null or may not call CloseDialog; the answer
    // then stays 0.
    D(dialog).ended = true;
    if (handlers.closed) handlers.closed(dialog);
    D(dialog).gone = true;
    // Searched by handle, because nested dialogs may have added runs after this one and moved the
    // vector's storage.
    for (fake::DialogRun& run : s.runs) {
        if (run.dialog != dialog) continue;
        run.textFocused = focusText;
        run.answer = D(dialog).answer;
    }
    return D(dialog).answer;
}

void CloseDialog(WindowHandle dialog, int answer) {
    OpenDialog* d = Present(dialog);
    // The first answer stands: a second call, or one from the `closed` handler, changes nothing.
    // `closed` is not called from here; RunDialog does that once the action has returned.
    if (d == nullptr || d->ended) return;
    d->ended = true;
    d->answer = answer;
}

// ---- controls ----------------------------------------------------------------------------------

std::u16string GetControlText(WindowHandle dialog, int id, int limit) {
    // A negative limit counts as 0, and one beyond the text gives all of it: "Save" with limit 2
    // is "Sa".
    return D(dialog).texts[id].substr(0, static_cast<std::size_t>(std::max(0, limit)));
}
void SetControlText(WindowHandle dialog, int id, const std::u16string& text) {
    D(dialog).texts[id] = text;
}
FontHandle GetControlFont(WindowHandle dialog, int id) {
    return D(dialog).fonts[id];
}
void SetControlFont(WindowHandle dialog, int id, FontHandle font, bool) {
    // Only the handle is noted; the font is neither copied nor deleted, and the redraw flag has no
    // effect here.
    D(dialog).fonts[id] = font;
}
void SetControlColours(WindowHandle dialog, int id, ColorRef text, ColorRef ground) {
    D(dialog).colours[id] = {text, ground};
}

void FocusControl(WindowHandle dialog, int id) {
    OpenDialog& d = D(dialog);
    const int old = d.focus;
    // Focusing the control that already has the focus reports nothing.
    if (old == id) return;
    // Stored before the reports, so a handler that moves the focus again starts from the new
    // control. Going from list 5 to list 6 calls `control` with 5, then with 6.
    d.focus = id;
    // Lists report losing and gaining the focus, as the platform's do.
    if (d.lists.count(old)) fake::UseControl(dialog, old);
    if (d.lists.count(id)) fake::UseControl(dialog, id);
}

// ---- text boxes and the file dialog -------------------------------------------------------------

void TextBoxSetText(WindowHandle dialog, int id, const std::u16string& text) {
    D(dialog).texts[id] = text;
}
std::u16string TextBoxText(WindowHandle dialog, int id) {
    return D(dialog).texts[id];
}
void TextBoxFocus(WindowHandle dialog, int id) {
    // Reports nothing to `control`, even when a list loses the focus by it; FocusControl does
    // report.
    D(dialog).focus = id;
}

std::string AskFileName(WindowHandle owner, FileAsk kind, const char16_t* caption, const char16_t*,
                        const std::string& suggested) {
    // Recorded before the answer is looked up, so a question with no answer queued is seen as
    // well. A null caption is stored as an empty one.
    S().fileAsks.push_back({owner, kind, caption ? caption : u"", suggested});
    // With no answer queued, the caller gets an empty name.
    if (S().fileAnswers.empty()) return {};
    std::string answer = std::move(S().fileAnswers.front());
    S().fileAnswers.pop_front();
    return answer;
}

namespace fake {
void EnterText(WindowHandle dialog, int id, const std::u16string& text) {
    // Ignored once the dialog has ended. Neither `typed` nor `control` is called, so code under
    // test sees the text only when it reads the box.
    if (Live(dialog)) D(dialog).texts[id] = text;
}
void AnswerFileDialog(const std::string& path) {
    S().fileAnswers.push_back(path);
}
const std::vector<FileAskRecord>& FileAsks() {
    return S().fileAsks;
}
}  // namespace fake

// ---- controls ----------------------------------------------------------------------------------

void ResizeControl(WindowHandle dialog, int id, std::int32_t width, std::int32_t height) {
    // Only recorded for ControlSize; the button's own window keeps its size.
    D(dialog).sizes[id] = {width, height};
}
void SetHandCursor(WindowHandle dialog, int id) {
    D(dialog).hand.insert(id);
}

DialogBaseUnits GetDialogBaseUnits(WindowHandle) {
    return S().units;
}
std::int32_t EdgeWidth() {
    return fake::kEdge;
}
std::int32_t EdgeHeight() {
    return fake::kEdge;
}
int GetVerticalScrollBarWidth() {
    return fake::kScrollBarWidth;
}

SurfaceHandle GetControlSurface(WindowHandle dialog, int id) {
    // Id 0 means the dialog itself, so it never reaches the lookup of the buttons' windows.
    if (id == kDialogClient) return fake::TakeControlSurface(dialog);
    OpenDialog* d = Present(dialog);
    // Only owner-drawn buttons have a window here; another control, or a dialog that is gone,
    // gives null.
    if (d == nullptr || !d->windows.count(id)) return nullptr;
    return fake::TakeControlSurface(d->windows[id]);
}
void ReleaseControlSurface(WindowHandle, SurfaceHandle surface) {
    fake::GiveBackControlSurface(surface);
}
void SetDialogScrollInfo(WindowHandle dialog, int minimum, int maximum, int position, bool redraw) {
    SetVerticalScrollInfo(dialog, minimum, maximum, position, redraw);
}

bool DescribeFont(FontHandle font, FontDescription* out) {
    if (font == nullptr || out == nullptr) return false;
    *out = {font->face, font->height, font->weight, S().underlined.count(font) > 0};
    return true;
}
FontHandle CreateFontFrom(const FontDescription& d) {
    // Reads the flag and clears it in one step, so FailNextFontFrom makes just one creation fail.
    if (std::exchange(S().failFontFrom, false)) return nullptr;
    FontHandle f = CreateFont(d.face.c_str(), d.height, d.weight);
    if (d.underline) S().underlined.insert(f);
    return f;
}

// ---- lists and radio buttons -------------------------------------------------------------------

void ListReset(WindowHandle dialog, int id) {
    // Keeps the list's sorted flag, so entries added afterwards still go to their sorted places.
    List& l = D(dialog).lists[id];
    l.entries.clear();
    l.selection = -1;
}

int ListAdd(WindowHandle dialog, int id, const std::u16string& text) {
    List& l = D(dialog).lists[id];
    auto at = l.entries.end();
    if (l.sorted) {
        const std::u16string key = Lower(text);
        // Finds the first entry that sorts after the new one, so an entry equal but for case goes
        // behind those already there. "Batang" added to "arial", "Courier" lands at index 1.
        at = std::upper_bound(
            l.entries.begin(), l.entries.end(), key,
            [](const std::u16string& k, const std::u16string& e) { return k < Lower(e); });
    }
    return static_cast<int>(l.entries.insert(at, text) - l.entries.begin());
}

int ListSelectPrefix(WindowHandle dialog, int id, const std::u16string& prefix) {
    List& l = D(dialog).lists[id];
    // Both sides are folded, so "co" finds "Courier". An empty prefix matches the first entry; an
    // empty list gives -1.
    const std::u16string p = Lower(prefix);
    for (std::size_t i = 0; i < l.entries.size(); ++i)
        if (Lower(l.entries[i]).compare(0, p.size(), p) == 0)
            return l.selection = static_cast<int>(i);
    return -1;
}

int ListSelection(WindowHandle dialog, int id) {
    return D(dialog).lists[id].selection;
}

std::u16string ListText(WindowHandle dialog, int id, int index) {
    const List& l = D(dialog).lists[id];
    // Takes ListSelection's -1 as well, so a caller may pass the selection on unchecked and get an
    // empty text.
    if (index < 0 || index >= static_cast<int>(l.entries.size())) return {};
    return l.entries[static_cast<std::size_t>(index)];
}

bool IsChecked(WindowHandle dialog, int id) {
    return D(dialog).checks[id];
}
void SetCheck(WindowHandle dialog, int id, bool checked) {
    // Changes this one button; the others of its group stay as they are, so the caller clears
    // them.
    D(dialog).checks[id] = checked;
}

// ---- search box --------------------------------------------------------------------------------

WindowHandle GetSearchBox(WindowHandle dialog) {
    const OpenDialog* d = Present(dialog);
    // Null for a dialog without a search box and after the dialog has gone; SetSearchPicture then
    // finds no record and does nothing.
    return d ? d->box : nullptr;
}
void SetSearchPicture(WindowHandle dialog, const SearchPicture& picture) {
    if (fake::SearchBoxRecord* r = BoxRecord(GetSearchBox(dialog))) r->picture = picture;
}
void SetSearchBoxFont(WindowHandle box, const char16_t* face, int cellHeight) {
    fake::SearchBoxRecord* r = BoxRecord(box);
    if (r == nullptr) return;
    r->fontFace = face ? face : u"";
    r->fontHeight = cellHeight;
    // Counted even when face and height are unchanged, so a test can notice a needless call.
    ++r->fontSets;
}
void ShowSearchBoxState(WindowHandle box, const char16_t* text, int length, int selStart,
                        int selEnd) {
    fake::SearchBoxRecord* r = BoxRecord(box);
    if (r == nullptr) return;
    // Copies exactly `length` units, so the text needs no terminator.
    r->text.assign(text, text + length);
    r->selStart = selStart;
    r->selEnd = selEnd;
    ++r->shows;
}
bool ScrollLockOn() {
    return S().scrollLock;
}

namespace fake {

// ---- drivers -----------------------------------------------------------------------------------

void WhileDialogOpen(int layoutId, std::function<void(WindowHandle dialog)> action) {
    // Actions for one layout run in the order queued, one for each run, not all in the next one.
    S().scripts[layoutId].push_back(std::move(action));
}
const std::vector<DialogRun>& DialogRuns() {
    return S().runs;
}
bool DialogEnded(WindowHandle dialog) {
    auto it = S().dialogs.find(dialog);
    // A handle never seen counts as ended. For a known dialog this is already true while `closed`
    // runs.
    return it == S().dialogs.end() || it->second.ended;
}
void SetDialogControlFont(FontHandle font) {
    S().controlFont = font;
}
void SetNextDialogClientSize(int width, int height) {
    // Waits for the next RunDialog of whatever layout, and serves that one only.
    S().nextWidth = width;
    S().nextHeight = height;
}

void PressOk(WindowHandle dialog) {
    if (OpenDialog* d = Live(dialog); d && d->handlers.ok) d->handlers.ok(dialog);
}
void PressCancel(WindowHandle dialog) {
    if (OpenDialog* d = Live(dialog); d && d->handlers.cancel) d->handlers.cancel(dialog);
}
bool PressInDialog(WindowHandle dialog, KeyPress key) {
    OpenDialog* d = Live(dialog);
    if (d == nullptr) return false;
    // Enter and Esc are the dialog's own, as on the program's dialogs.
    if (key.key == Key::Enter || key.key == Key::Escape) {
        key.key == Key::Enter ? PressOk(dialog) : PressCancel(dialog);
        // Taken even when the dialog has no ok or cancel handler; the `key` handler never sees
        // Enter or Esc.
        return true;
    }
    return d->handlers.key && d->handlers.key(dialog, key);
}
void Type(WindowHandle dialog, char16_t ch) {
    if (OpenDialog* d = Live(dialog); d && d->handlers.typed) d->handlers.typed(dialog, ch);
}
bool ClickAt(WindowHandle dialog, Point at) {
    OpenDialog* d = Live(dialog);
    return d && d->handlers.click && d->handlers.click(dialog, at);
}
void UseControl(WindowHandle dialog, int id) {
    if (OpenDialog* d = Live(dialog); d && d->handlers.control) d->handlers.control(dialog, id);
}
void ResizeDialog(WindowHandle dialog, int width, int height) {
    OpenDialog* d = Present(dialog);
    if (d == nullptr) return;
    // The given width is the client area without the scroll bar: the window gets the bar's width
    // on top, the handler the width as given.
    ResizeClient(dialog, width + kScrollBarWidth, height);
    if (d->handlers.resized) d->handlers.resized(dialog, width, height);
}
void ScrollDialog(WindowHandle dialog, Scroll action, int position) {
    if (OpenDialog* d = Live(dialog); d && d->handlers.scroll)
        d->handlers.scroll(dialog, action, position);
}
void DrawControl(WindowHandle dialog, int id, SurfaceHandle surface, Rect box) {
    // Asks Present, not Live: painting still reaches the handler after the dialog has ended, until
    // it is gone.
    if (OpenDialog* d = Present(dialog); d && d->handlers.draw)
        d->handlers.draw(dialog, id, surface, box);
}

// ---- the controls, as the user and the test see them --------------------------------------------

std::vector<std::u16string> ListEntries(WindowHandle dialog, int id) {
    return D(dialog).lists[id].entries;
}
void ClickListEntry(WindowHandle dialog, int id, int index) {
    // Comes before the selection changes: if the list lacked the focus, `control` is called for it
    // once with the old selection and once more below with the new one.
    FocusControl(dialog, id);
    D(dialog).lists[id].selection = index;
    UseControl(dialog, id);
}
void ClickRadio(WindowHandle dialog, int id, std::vector<int> others) {
    // All checks are settled before the handler is told, so it sees exactly the new state.
    // Clearing comes first, so `id` ends checked even if it is listed among the others.
    for (int o : others) D(dialog).checks[o] = false;
    D(dialog).checks[id] = true;
    UseControl(dialog, id);
}
bool IsControlChecked(WindowHandle dialog, int id) {
    return D(dialog).checks[id];
}
std::u16string ControlText(WindowHandle dialog, int id) {
    return D(dialog).texts[id];
}
int FocusedControl(WindowHandle dialog) {
    return D(dialog).focus;
}

void HoverOver(WindowHandle dialog, int id) {
    OpenDialog* d = Present(dialog);
    // With a hover handler the cursor is left to it, through SetHandCursor; without one, the hand
    // is taken away.
    if (d && d->handlers.hover)
        d->handlers.hover(dialog, id);
    else
        D(dialog).hand.erase(id);  // the arrow
}
Size ControlSize(WindowHandle dialog, int id) {
    return D(dialog).sizes[id];
}
bool HandCursorShown(WindowHandle dialog, int id) {
    return D(dialog).hand.count(id) > 0;
}
void FailNextFontFrom() {
    S().failFontFrom = true;
}
bool IsUnderlined(FontHandle font) {
    return S().underlined.count(font) > 0;
}

const SearchBoxRecord* SearchBoxRecordOf(WindowHandle box) {
    // Null when the window is no search box. The pointer shows later changes too and holds until
    // ResetDialogs.
    return BoxRecord(box);
}
void SetSearchDialogBaseUnits(int bx, int by) {
    S().units = {bx, by};
}
void SetScrollLock(bool on) {
    S().scrollLock = on;
}

void ResetDialogs() {
    // Drops queued actions, records and settings together. Call it between dialogs: a running
    // RunDialog and the drivers hold references into this state.
    S() = DialogState{};
}

}  // namespace fake
}  // namespace tavrel
