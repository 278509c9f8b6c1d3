// Commands: what the menu, the accelerators and the toolbar send to the main window, and the
// two menu check marks ("Re&verse" follows Flags bit 11, "&Bookmark" the bookmark list).
//
// DispatchCommand hands each command number (resources/menu.h) to the subsystem that carries it
// out. The entry points of the dialogs, the search, the export and the update check are declared
// here; their bodies live with their subsystems.
#pragma once

#include <cstdint>

#include "platform/input.h"
#include "platform/window.h"
#include "resources/dialog_layout.h"
#include "settings/app_state.h"

namespace tavrel {

struct TextView;

enum CheckMode : int { kCheckSet = 0, kCheckToggle = 1 };

// 0 when the command is one of menu 102's (whatever the called part reported), else 1.
int DispatchCommand(WindowHandle mainWindow, Command command);
// Set mode: the item becomes checked when `wanted` is not 0. Toggle mode: the opposite of the
// item's current mark (of `wanted` when there is no menu). Returns the new state, 1 = checked.
int SetMenuCheck(MenuHandle menu, CheckMode mode, Command command, int wanted);
// The "Re&verse" mark from Flags bit 11 (set mode) or flipped (toggle mode); the bit then
// follows the mark.
void UpdateReverseCheck(WindowHandle mainWindow, CheckMode mode);
// The "&Bookmark" mark from whether Lesson is in the bookmark list; `mode` is always treated as
// set mode.
void UpdateBookmarkCheck(WindowHandle mainWindow, CheckMode mode);

// ---- entry points of the commands carried out elsewhere -------------------------------------
// The dialogs' ids are those of resources/dialog_layout.h.

// The Choose Section dialog over the index: the article picked, or 0 when cancelled.
std::uint16_t ChooseArticle(WindowHandle owner, std::uint16_t lesson, const FontSpec& font);
// The Search dialog (resource 115), modal, owned by `owner`.
void ShowSearchDialog(WindowHandle owner);
// Search Again: SearchString searched from the current place.
int SearchNext(WindowHandle window);
// The whole article onto the clipboard, replacing its content or appended to it.
int CopyArticle(TextView* view, bool append);
int PrintArticle(TextView* view);
// The Choose Font dialog (resource 105) on `font`: 1 when it ended with OK.
int ShowFontDialog(WindowHandle owner, FontSpec* font);
// The About dialog (resource 103), modal.
void ShowAboutDialog(WindowHandle owner);
void CheckForUpdates(WindowHandle owner);

}  // namespace tavrel
