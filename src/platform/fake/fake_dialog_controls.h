// Test controls of the fake Choose Font and About controls: a dialog "opens" with the ids its
// lists sort, the dialog procedure that receives their notifications, and every control's state
// can be read and driven as the user would.
#pragma once

#include <string>
#include <vector>

#include "platform/about_dialog_controls.h"
#include "platform/fonts.h"
#include "platform/surface.h"
#include "platform/window_host.h"

namespace tavrel::fake {

// ---- Choose Font -------------------------------------------------------------------------------
// Makes the controls of a Choose Font dialog (`sortedLists` keep their entries in case-blind
// order); focus changes send WM_COMMAND with the list's id to `proc`.
void OpenFontControls(WindowHandle dialog, DialogProc proc, std::vector<int> sortedLists);
std::vector<std::u16string> ListEntries(WindowHandle dialog, int id);
int ListSelection(WindowHandle dialog, int id);
// Selects an entry as a click would, and sends the list's notification.
void ClickListEntry(WindowHandle dialog, int id, int index);
// Clicks an automatic radio button: it becomes checked, `others` unchecked, then its command.
void ClickRadio(WindowHandle dialog, int id, std::vector<int> others);
bool IsControlChecked(WindowHandle dialog, int id);
std::u16string ControlText(WindowHandle dialog, int id);
FontHandle ControlFont(WindowHandle dialog, int id);
int FocusedControl(WindowHandle dialog);

// ---- About -------------------------------------------------------------------------------------
// Makes the About link button with its caption and the dialog font it starts with (null: none).
WindowHandle OpenAboutControls(WindowHandle dialog, int buttonId, const std::u16string& caption,
                               FontHandle buttonFont);
// The reader's functions the button calls, the mouse moving over it as the host reports it
// (without a hover function: the arrow), its size and the cursor shown.
LinkButtonEvents ButtonEvents(WindowHandle control);
void HoverOver(WindowHandle control);
Size ControlSize(WindowHandle control);
bool HandCursorShown(WindowHandle control);
FontHandle ButtonFont(WindowHandle control);
// The next CreateFontFrom fails.
void FailNextFontFrom();
bool IsUnderlined(FontHandle font);
// SM_CXEDGE and SM_CYEDGE (2 each in the fake).
inline constexpr std::int32_t kEdge = 2;

void ResetDialogControls();

}  // namespace tavrel::fake
