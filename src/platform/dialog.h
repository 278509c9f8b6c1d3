// Dialog family: one modal runner for every dialog of the reader.
//
// A dialog is built from its layout (resources/dialog_layout.h: caption, font, size and controls
// in dialog units) and runs with a table of the reader's handlers. The platform makes the
// window and its controls, calls `opened`, shows the dialog and turns what the user does into
// the typed calls below; the handlers, not the platform, decide, and a handler ends the dialog
// with CloseDialog. When it has ended, `closed` runs once, and RunDialog returns the answer.
// Coordinates are the dialog's client coordinates in pixels. A handler left null is an event
// the dialog does not listen to.
//
// Sections: handlers | runner | controls | lists and radio buttons | surface and scroll bar
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialog_units.h"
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

// ---- controls ----------------------------------------------------------------------------------
// A control is named by its dialog and its layout id. A call on a control the dialog does not
// have does nothing and answers its "nothing" value; changes made here call no handler.

// A button's caption or an edit's text, at most `limit` units.
std::u16string GetControlText(WindowHandle dialog, int id, int limit);
void SetControlText(WindowHandle dialog, int id, const std::u16string& text);
// The font the control draws its text in: its own (not owned by it; its owner deletes it after
// the control no longer uses it), else the dialog's (an owner-drawn button's), else null.
FontHandle GetControlFont(WindowHandle dialog, int id);
// The control draws in `font` from now on (null: the dialog's); repainted when `redraw`.
void SetControlFont(WindowHandle dialog, int id, FontHandle font, bool redraw);
// The colours a text box (the font preview) draws its text in, on its ground.
void SetControlColours(WindowHandle dialog, int id, ColorRef text, ColorRef ground);
// Gives the control the keyboard focus; a list reports it to `control` (see below).
void FocusControl(WindowHandle dialog, int id);
// Resizes the control, keeping its place and stacking order, and shows it.
void ResizeControl(WindowHandle dialog, int id, std::int32_t width, std::int32_t height);
// Shows the hand cursor while the mouse is over the control.
void SetHandCursor(WindowHandle dialog, int id);

// The dialog base units of the dialog's font.
DialogBaseUnits GetDialogBaseUnits(WindowHandle dialog);
// The widths of a three-dimensional edge (SM_CXEDGE, SM_CYEDGE) and of a vertical scroll bar.
std::int32_t EdgeWidth();
std::int32_t EdgeHeight();
int GetVerticalScrollBarWidth();

// ---- lists and radio buttons -------------------------------------------------------------------
// Lists keep their entries as the layout says (a sorted list without regard to case); indexes
// count from 0 and -1 means "none". A list calls `control` with its id when the user changes its
// selection, double-clicks it, or when it gains or loses the keyboard focus.

void ListReset(WindowHandle dialog, int id);
// Adds an entry (in its sorted place in a sorted list, else at the end); its index.
int ListAdd(WindowHandle dialog, int id, const std::u16string& text);
// Selects the first entry whose text begins with `prefix`, ignoring case (an empty prefix
// matches the first entry); its index, or -1 with the selection left as it was.
int ListSelectPrefix(WindowHandle dialog, int id, const std::u16string& prefix);
int ListSelection(WindowHandle dialog, int id);
// The text of entry `index`; empty when there is no such entry.
std::u16string ListText(WindowHandle dialog, int id, int index);

bool IsChecked(WindowHandle dialog, int id);
void SetCheck(WindowHandle dialog, int id, bool checked);

// ---- surface and scroll bar --------------------------------------------------------------------

// The id that names the dialog's own client area.
inline constexpr int kDialogClient = 0;
// A surface on the control (kDialogClient: the dialog's client area, where what is drawn shows
// at once) for measuring and drawing; given back with ReleaseControlSurface.
SurfaceHandle GetControlSurface(WindowHandle dialog, int id);
void ReleaseControlSurface(WindowHandle dialog, SurfaceHandle surface);
// The dialog's own vertical scroll bar: range and thumb position (no page size).
void SetDialogScrollInfo(WindowHandle dialog, int minimum, int maximum, int position, bool redraw);

}  // namespace tavrel
