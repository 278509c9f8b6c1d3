// Search-dialog family: what the Search dialog's procedure needs from its window and controls.
//
// The dialog (resource 115) holds the search box (control 1013) and the alphabet picture (bitmap
// 119). The box is a widget of the platform's own that keeps no text of its own: the reader's
// box procedure edits a SearchBox buffer (search/search_box.h) and hands the host each new state
// to draw, in stored order, left to right, with its caret or selection. Typed characters reach
// that procedure as WM_CHAR, editing keys as WM_KEYDOWN; Enter and Esc reach the dialog procedure
// as WM_COMMAND IDOK and IDCANCEL, clicks in the dialog's client area as WM_LBUTTONDOWN.
#pragma once

#include "platform/handles.h"
#include "platform/message_box.h"  // kIdOk, kIdCancel
#include "platform/window_host.h"
#include "search/search_box.h"
#include "settings/app_state.h"

namespace tavrel {

inline constexpr int kSearchBoxControlId = 1013;

// The dialog base units of the dialog's font: average character width and character height in
// pixels. A dialog unit is bx / 4 pixels across and by / 8 down.
struct DialogBaseUnits {
    int bx, by;
};
DialogBaseUnits GetSearchDialogBaseUnits(WindowHandle dialog);

// The search box of the dialog, or null.
WindowHandle GetSearchBox(WindowHandle dialog);
// Makes `proc` the box's procedure for WM_CHAR and WM_KEYDOWN; returns the procedure it replaces
// (null when the box had none).
WindowProc SetSearchBoxProc(WindowHandle box, WindowProc proc);
// The box's text face and size: the view's face name, and FontSize as the font height in pixels
// (a positive CreateFont height: the cell height), as the index list and the preview take it.
void SetSearchBoxFont(WindowHandle box, const FontSpec& font);
// Shows `state` in the box: its text, and its caret or selection.
void ShowSearchBoxState(WindowHandle box, const SearchBox& state);

// Keyboard state as GetKeyState reports it: Scroll Lock toggled on, Shift held down now.
bool ScrollLockOn();
bool ShiftKeyDown();

}  // namespace tavrel
