// Text boxes of a dialog (ControlKind::TextBox, resources/dialog_layout.h): multi-line text the
// user types as the desktop types it, through its input method (Hebrew or Latin), with the
// desktop's own editing keys. The reader sets the text when the dialog opens and reads it back
// when it ends; nothing is called while the user types. Calls address a box by dialog and id.
#pragma once

#include <string>

#include "platform/handles.h"

namespace tavrel {

void TextBoxSetText(WindowHandle dialog, int id, const std::u16string& text);
std::u16string TextBoxText(WindowHandle dialog, int id);
// Gives the box the keyboard, with the caret at the end of its text.
void TextBoxFocus(WindowHandle dialog, int id);

}  // namespace tavrel
