// Test controls of the fake search-dialog family: a dialog window with a search box, settable
// base units and keyboard state, the handlers the reader gave it and what the box was last told
// to show.
#pragma once

#include <string>

#include "platform/search_dialog_controls.h"

namespace tavrel::fake {

struct SearchBoxRecord {
    SearchDialogEvents events{};  // the handlers given with SetSearchDialogEvents
    int eventInstalls = 0;
    std::u16string fontFace;
    int fontHeight = 0;
    int fontSets = 0;
    std::u16string text;  // as last shown
    int selStart = 0, selEnd = 0;
    int shows = 0;
};

// A dialog window (with `owner` as its parent) that holds a search box; GetSearchBox answers it.
WindowHandle MakeSearchDialog(WindowHandle owner);
// The box record of the dialog's box; null for a window that is no search box.
const SearchBoxRecord* SearchBoxRecordOf(WindowHandle box);

// Answer of GetSearchDialogBaseUnits (default 8 x 16).
void SetSearchDialogBaseUnits(int bx, int by);
void SetScrollLock(bool on);
void SetShiftDown(bool down);

void ResetSearchDialogControls();

}  // namespace tavrel::fake
