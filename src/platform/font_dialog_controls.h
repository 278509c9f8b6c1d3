// Controls of the Choose Font dialog (layout resources/dialog_layout.h): what its handlers ask of
// the two list boxes, the two radio buttons and the preview edit.
//
// Calls address a control by the dialog and its id. The list boxes keep their entries as the
// layout says (the face list sorted without regard to case); indexes count from 0 and -1 means
// "none". Programmatic changes made here call no handler; a list calls the dialog's `control`
// handler (platform/dialog.h) with its id when the user changes its selection, double-clicks it,
// or when it gains or loses the keyboard focus (also through FontDialogFocus).
#pragma once

#include <string>

#include "platform/handles.h"

namespace tavrel {

void FontDialogListReset(WindowHandle dialog, int id);
// Adds an entry (in its sorted place in a sorted list, else at the end); its index.
int FontDialogListAdd(WindowHandle dialog, int id, const std::u16string& text);
// Selects the first entry whose text begins with `prefix`, ignoring case (an empty prefix
// matches the first entry); its index, or -1 with the selection left as it was.
int FontDialogListSelectPrefix(WindowHandle dialog, int id, const std::u16string& prefix);
int FontDialogListSelection(WindowHandle dialog, int id);
// The text of entry `index`; empty when there is no such entry.
std::u16string FontDialogListText(WindowHandle dialog, int id, int index);

bool FontDialogIsChecked(WindowHandle dialog, int id);
void FontDialogSetCheck(WindowHandle dialog, int id, bool checked);

// The control's text (NUL-terminated UTF-16) and the font it draws it in (null: the dialog's).
// The control does not own the font: its owner deletes it after the control no longer uses it.
void FontDialogSetText(WindowHandle dialog, int id, const char16_t* text);
void FontDialogSetFont(WindowHandle dialog, int id, FontHandle font);

// The colours the preview draws its letters in, on its ground.
void FontDialogSetColours(WindowHandle dialog, int id, ColorRef text, ColorRef ground);

// Gives the control the keyboard focus; a list reports it as described above.
void FontDialogFocus(WindowHandle dialog, int id);

}  // namespace tavrel
