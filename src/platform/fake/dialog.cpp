// Fake dialog family: a recorder of dialog runs that calls the reader's handlers as the Qt host
// does. RunDialog makes a dialog window over its owner at the layout's size in the fake's fixed
// base units (kDialogBaseUnits: two pixels a unit across and down), makes the layout's lists, link
// button and search box in the fake control families, calls `opened`, runs what the test queued
// for that layout while the dialog is open (a dialog it leaves open is closed by the close box),
// and then `closed`. The test's drivers (PressOk,
// Press, Type, ...) call the same handlers the Qt classes call, and, as there, input no longer
// reaches them once the dialog has ended.
#include <deque>
#include <map>

#include "platform/dialog.h"
#include "platform/dialog_units.h"
#include "platform/fake/fake.h"
#include "resources/dialog_layout.h"

namespace tavrel {
namespace {

struct OpenDialog {
    int layoutId = 0;
    DialogHandlers handlers;
    bool ended = false, gone = false;
    int answer = 0;
};
struct DialogState {
    std::map<int, std::deque<std::function<void(WindowHandle)>>> scripts;
    std::vector<fake::DialogRun> runs;
    std::map<WindowHandle, OpenDialog> dialogs;
    FontHandle controlFont = nullptr;
    int nextWidth = 0, nextHeight = 0;  // 0: the layout's size
};
DialogState& S() {
    static DialogState s;
    return s;
}

// The dialog while input may reach its handlers, else null.
OpenDialog* Live(WindowHandle dialog) {
    auto it = S().dialogs.find(dialog);
    if (it == S().dialogs.end() || it->second.ended || it->second.gone) return nullptr;
    return &it->second;
}
OpenDialog* Present(WindowHandle dialog) {
    auto it = S().dialogs.find(dialog);
    return it == S().dialogs.end() || it->second.gone ? nullptr : &it->second;
}

void MakeControls(WindowHandle dialog, const dlgres::DialogLayout& layout) {
    std::vector<int> sorted;
    for (int i = 0; i < layout.count; ++i) {
        const dlgres::ControlLayout& c = layout.controls[i];
        switch (c.kind) {
            case dlgres::ControlKind::ListBox:
                if (c.style & dlgres::kSorted) sorted.push_back(c.id);
                break;
            case dlgres::ControlKind::OwnerButton:
                fake::OpenAboutControls(dialog, c.id, c.text, S().controlFont);
                break;
            case dlgres::ControlKind::SearchBox:
                fake::MakeSearchBox(dialog);
                break;
            default:
                break;
        }
    }
    fake::OpenFontControls(dialog, sorted);
}

}  // namespace

int RunDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
              const DialogHandlers& handlers, void* context) {
    WindowHandle dialog = fake::MakeChildWindow(owner);
    DialogState& s = S();
    fake::ResizeClient(
        dialog,
        s.nextWidth ? s.nextWidth : DialogUnitsToPixelsX(layout.width, fake::kDialogBaseUnits),
        s.nextHeight ? s.nextHeight : DialogUnitsToPixelsY(layout.height, fake::kDialogBaseUnits));
    s.nextWidth = s.nextHeight = 0;
    S().runs.push_back({layout.id, owner, dialog, context, false, 0});
    S().dialogs[dialog] = OpenDialog{layout.id, handlers};
    MakeControls(dialog, layout);

    const bool focusText = handlers.opened && handlers.opened(dialog, context);
    auto& queue = S().scripts[layout.id];
    if (!queue.empty()) {
        auto script = std::move(queue.front());
        queue.pop_front();
        if (script) script(dialog);
    }
    // A dialog the test left open is closed as the user closes it, by the close box (on Qt a
    // dialog ends only through its handlers).
    if (!S().dialogs[dialog].ended) fake::PressCancel(dialog);
    OpenDialog& d = S().dialogs[dialog];
    d.ended = true;
    if (handlers.closed) handlers.closed(dialog);
    d.gone = true;
    // The record may have moved while the script ran dialogs of its own.
    for (fake::DialogRun& run : S().runs) {
        if (run.dialog != dialog) continue;
        run.textFocused = focusText;
        run.answer = d.answer;
    }
    return d.answer;
}

void CloseDialog(WindowHandle dialog, int answer) {
    OpenDialog* d = Present(dialog);
    if (d == nullptr || d->ended) return;
    d->ended = true;
    d->answer = answer;
}

namespace fake {

void WhileDialogOpen(int layoutId, std::function<void(WindowHandle dialog)> action) {
    S().scripts[layoutId].push_back(std::move(action));
}
const std::vector<DialogRun>& DialogRuns() {
    return S().runs;
}
bool DialogEnded(WindowHandle dialog) {
    auto it = S().dialogs.find(dialog);
    return it == S().dialogs.end() || it->second.ended;
}
void SetDialogControlFont(FontHandle font) {
    S().controlFont = font;
}
void SetNextDialogClientSize(int width, int height) {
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
    ResizeClient(dialog, width + kScrollBarWidth, height);
    if (d->handlers.resized) d->handlers.resized(dialog, width, height);
}
void ScrollDialog(WindowHandle dialog, Scroll action, int position) {
    if (OpenDialog* d = Live(dialog); d && d->handlers.scroll)
        d->handlers.scroll(dialog, action, position);
}
void DrawControl(WindowHandle dialog, int id, SurfaceHandle surface, Rect box) {
    if (OpenDialog* d = Present(dialog); d && d->handlers.draw)
        d->handlers.draw(dialog, id, surface, box);
}
bool HoverControl(WindowHandle dialog, int id) {
    OpenDialog* d = Present(dialog);
    if (d == nullptr || d->handlers.hover == nullptr) return false;
    d->handlers.hover(dialog, id);
    return true;
}

void ResetDialogs() {
    S() = DialogState{};
}

}  // namespace fake
}  // namespace tavrel
