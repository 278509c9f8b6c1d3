// The left button on the main view; see pointer.h.
#include "app/pointer.h"

#include <cstdlib>

#include "settings/app_state.h"
#include "view/render.h"
#include "view/selection.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

// The record of one press, from PointerDown to PointerUp; anchor is fixed at the press, so a drag
// selects from there whichever way the pointer goes.
struct PressState {
    bool down = false;
    bool dragging = false;  // moved past the threshold, or a Shift+press: never a click
    int x = 0, y = 0;
    int anchor = -1;  // reading position under the press, -1 outside the text
};
PressState g_press;
NoteMarkHandler g_noteMarkHandler = nullptr;

void Redraw() {
    if (g_app.view) RenderView(g_app.view, true);
}

}  // namespace

void SetNoteMarkHandler(NoteMarkHandler handler) {
    g_noteMarkHandler = handler;
}

void PointerDown(WindowHandle, int x, int y, Modifiers modifiers) {
    g_press = PressState{true, false, x, y, ReadingPositionAt(g_app.view, x, y)};
    if (Has(modifiers, Modifiers::Shift) && g_press.anchor >= 0) {
        // The press is the end of an existing selection, so no new start is set; marking it as a
        // drag keeps PointerUp from clearing the selection as a click would.
        ExtendSelection(static_cast<std::uint16_t>(g_press.anchor));
        g_press.dragging = true;
        Redraw();
    }
}

void PointerDrag(WindowHandle, int x, int y) {
    if (!g_press.down || g_press.anchor < 0) return;
    if (!g_press.dragging) {
        // Four pixels either way is still a click, five starts the drag. Once dragging, this test
        // is skipped, so moving back near the press keeps selecting.
        if (std::abs(x - g_press.x) <= kDragThreshold && std::abs(y - g_press.y) <= kDragThreshold)
            return;
        g_press.dragging = true;
        // An empty selection at the press gives ExtendSelection its fixed end.
        SetSelection(static_cast<std::uint16_t>(g_press.anchor),
                     static_cast<std::uint16_t>(g_press.anchor));
    }
    const int at = ReadingPositionAt(g_app.view, x, y);
    if (at < 0) return;
    ExtendSelection(static_cast<std::uint16_t>(at));
    Redraw();
}

void PointerUp(WindowHandle window, int, int) {
    if (!g_press.down) return;
    const PressState press = g_press;
    // Reset before the handlers below run, so that nothing they set off finds a press still down.
    g_press = PressState{};
    if (press.dragging) return;
    if (ClearSelection()) Redraw();
    if (g_app.view == nullptr) return;
    if (g_noteMarkHandler) {
        if (const std::int64_t id = HitTestPassageMark(g_app.view, press.x, press.y); id != 0) {
            g_noteMarkHandler(window, id);
            return;
        }
    }
    OnViewClick(window, press.x, press.y);
}

}  // namespace tavrel
