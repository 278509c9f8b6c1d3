// The Search dialog (resources/dialog_layout.h): the search box, the alphabet picture, Enter to
// search.
//
// The dialog procedure and the box's handlers are the reader's; the platform draws the box from
// the SearchBox buffer they keep (platform/search_dialog_controls.h). One dialog is open at a
// time (it is modal): its box buffer and base units live here from WM_INITDIALOG to WM_DESTROY.
// Enter stores whatever the box holds as the pattern (g_app.SearchString) and runs SearchNext;
// Esc leaves the pattern as it was.
#pragma once

#include <cstdint>

#include "platform/window_host.h"
#include "search/search_box.h"

namespace tavrel {

// Command 116: runs the dialog modally, owned by `owner`.
void ShowSearchDialog(WindowHandle owner);

std::intptr_t SearchDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);

// The box's handlers: a typed character and an editing key edit the box buffer right to left
// (Scroll Lock off) or as a plain field (on), then the box shows the new state.
void SearchBoxTyped(WindowHandle box, char16_t ch);
void SearchBoxKeyPressed(WindowHandle box, unsigned virtualKey);
// A click at (x, y) in the dialog's client area: true when it inserted a letter or a space from
// the picture, false when it missed.
bool PictureHit(WindowHandle dialog, int x, int y);
// Inserts cell `cell`'s letter (0: a space) before the caret; cells outside 0..27 do nothing.
void InsertPictureLetter(WindowHandle dialog, int cell);

// The open dialog's box buffer, for the platform's tests; null while no dialog is open.
const SearchBox* OpenSearchBox();

}  // namespace tavrel
