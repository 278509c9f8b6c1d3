// Dialog family: one modal runner for every dialog of the reader.
//
// A dialog is built from its layout (resources/dialog_layout.h: caption, font, size and controls
// in dialog units) and runs with a table of the reader's handlers. The platform makes the
// window and its controls, calls `opened`, shows the dialog and turns what the user does into
// the typed calls below; the handlers, not the platform, decide, and a handler ends the dialog
// with CloseDialog. When it has ended, `closed` runs once, and RunDialog returns the answer.
// Coordinates are the dialog's client coordinates in pixels. A handler left null is an event
// the dialog does not listen to.
#pragma once

#include "platform/handles.h"
#include "platform/input.h"

namespace tavrel {

namespace dlgres {
struct DialogLayout;
}

struct DialogHandlers {
    // The controls exist; the dialog is not shown yet. `context` is RunDialog's. True: the
    // dialog's first control that takes text (the search box) gets the keyboard.
    bool (*opened)(WindowHandle dialog, void* context) = nullptr;
    // Enter, or the default button; and Esc, the close box or the Cancel button.
    void (*ok)(WindowHandle dialog) = nullptr;
    void (*cancel)(WindowHandle dialog) = nullptr;
    // The dialog has ended and is about to go; nothing else is called after it.
    void (*closed)(WindowHandle dialog) = nullptr;
    // A key the dialog's controls do not take themselves; false: not one of the dialog's.
    bool (*key)(WindowHandle dialog, KeyPress key) = nullptr;
    // A character typed into the dialog's text control (Backspace arrives as the key).
    void (*typed)(WindowHandle dialog, char16_t ch) = nullptr;
    // A left click in the client area, outside any control; true when it hit something.
    bool (*click)(WindowHandle dialog, Point at) = nullptr;
    // A control was used: a list's selection changed or it gained or lost the keyboard, a radio
    // button was checked, a push button other than OK and Cancel was pressed.
    void (*control)(WindowHandle dialog, int id) = nullptr;
    // The client area's new size (less the dialog's own scroll bar, when it has one).
    void (*resized)(WindowHandle dialog, int width, int height) = nullptr;
    // The dialog's scroll bar or the wheel over it (a wheel notch is a line).
    void (*scroll)(WindowHandle dialog, Scroll action, int position) = nullptr;
    // An owner-drawn control is to be painted on `surface` (valid only during the call), over
    // `box` in the control's own coordinates.
    void (*draw)(WindowHandle dialog, int id, SurfaceHandle surface, Rect box) = nullptr;
    // The mouse entered or moved over an owner-drawn control.
    void (*hover)(WindowHandle dialog, int id) = nullptr;
};

// Runs the dialog of `layout` modally over `owner`; the answer given to CloseDialog, 0 when it
// closed without one, or -1 when the dialog could not be made.
int RunDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
              const DialogHandlers& handlers, void* context = nullptr);
// Ends the dialog with `answer` (kIdOk, kIdCancel); later input no longer reaches its handlers.
void CloseDialog(WindowHandle dialog, int answer);

}  // namespace tavrel
