// Search-dialog family: what the Search dialog's procedure needs from its window and controls.
//
// The dialog (layout resources/dialog_layout.h) holds the search box and the alphabet picture.
// The box is a widget of the platform's own that keeps no text of its own: the reader's handlers
// edit their own buffer and hand the host each new state to draw, in stored order, left to
// right, with its caret or selection. The dialog procedure hears WM_INITDIALOG, WM_COMMAND IDOK
// and IDCANCEL (Enter and Esc) and WM_DESTROY; typing and clicks come to the handlers below, one
// reader function for each event.
#pragma once

#include <cstdint>

#include "platform/dialog_units.h"
#include "platform/handles.h"

namespace tavrel {

// The box's keys beyond those of platform/window_host.h.
inline constexpr unsigned kVkBack = 8, kVkDelete = 46;

DialogBaseUnits GetSearchDialogBaseUnits(WindowHandle dialog);

// The reader's functions for what happens in the dialog.
struct SearchDialogEvents {
    // A typed character: a printable one, or Backspace (8).
    void (*typed)(WindowHandle box, char16_t ch);
    // An editing key of the box: Home, End, Left, Right or Delete (virtual keys).
    void (*key)(WindowHandle box, unsigned virtualKey);
    // A left click at (x, y) in the dialog's client area; true when it hit something.
    bool (*click)(WindowHandle dialog, int x, int y);
};
// The dialog calls `events` from now on (until it closes).
void SetSearchDialogEvents(WindowHandle dialog, const SearchDialogEvents& events);

// The alphabet picture as the reader hands it: `height` rows top to bottom, `stride` bytes a row,
// the leftmost pixel in the lowest bit, a set bit black; its top-left corner at (x, y) in the
// dialog's client area, where the reader's click arithmetic puts it.
struct SearchPicture {
    const std::uint8_t* bits;
    int width, height, stride;
    int x, y;
};
// The dialog shows `picture` (the bits stay the reader's and must outlive the dialog).
void SetSearchPicture(WindowHandle dialog, const SearchPicture& picture);

// The search box of the dialog, or null.
WindowHandle GetSearchBox(WindowHandle dialog);
// The box's text face and height: a positive CreateFont height (the cell height in pixels), as
// the index list and the preview take it.
void SetSearchBoxFont(WindowHandle box, const char16_t* face, int cellHeight);
// Shows `length` units of `text` in the box, with the caret (selStart == selEnd) or selection.
void ShowSearchBoxState(WindowHandle box, const char16_t* text, int length, int selStart,
                        int selEnd);

// Keyboard state as GetKeyState reports it: Scroll Lock toggled on, Shift held down now.
bool ScrollLockOn();
bool ShiftKeyDown();

}  // namespace tavrel
