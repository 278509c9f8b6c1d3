// The Search dialog's own controls, beyond the dialog family (platform/dialog.h).
//
// The dialog (layout resources/dialog_layout.h) holds the search box and the alphabet picture.
// The box is a widget of the platform's own that keeps no text of its own: the reader's handlers
// (platform/dialog.h: typed characters, the box's editing keys, clicks on the picture, Enter and
// Esc) edit their own buffer and hand the box each new state to draw, in stored order, left to
// right, with its caret or selection.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace tavrel {

// The alphabet picture as the reader hands it: `height` rows top to bottom, `stride` bytes a row,
// the leftmost pixel in the lowest bit, a set bit black; its top-left corner at (x, y) in the
// dialog's client area, where the reader's click arithmetic puts it.
struct SearchPicture {
    const std::uint8_t* bits;
    int width, height, stride;
    int x, y;
    ColorRef ink = Rgb(0, 0, 0);  // the letters, on
    ColorRef paper = Rgb(255, 255, 255);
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

// Scroll Lock toggled on now (off where it cannot be read).
bool ScrollLockOn();

}  // namespace tavrel
