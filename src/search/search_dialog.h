// The Search dialog (resources/dialog_layout.h): the search box, the alphabet picture, Enter to
// search.
//
// The dialog's handlers are the reader's; the platform draws the box from
// the SearchBox buffer they keep (platform/search_dialog_controls.h). One dialog is open at a
// time (it is modal): its box buffer and base units live here from its opening to its end.
// Enter stores whatever the box holds as the pattern (g_app.SearchString) and runs SearchNext;
// Esc leaves the pattern as it was.
#pragma once

#include <cstdint>

#include "platform/dialog.h"
#include "search/search_box.h"

namespace tavrel {

// Command 116: runs the dialog modally, owned by `owner`.
void ShowSearchDialog(WindowHandle owner);

// The dialog's handlers: the box's typing and editing keys, the picture's clicks, Enter and Esc.
const DialogHandlers& SearchDialogHandlers();

// The open dialog's box buffer, for the platform's tests; null while no dialog is open.
const SearchBox* OpenSearchBox();

}  // namespace tavrel
