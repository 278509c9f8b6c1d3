// The About box (resource 103) with its owner-drawn link to the maker's home page, the Check For
// Updates command, and OpenLink, through which both hand an address to the browser.
//
// Owns LinkFont (the bold underlined font of the link, from the box's initialisation to its end).
// Addresses leave only through OpenAddress (platform/shell.h), which opens http and https addresses
// and nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialog.h"

namespace tavrel {

inline constexpr char16_t kVersionText[] = u"" TAVREL_VERSION;  // from the build
inline constexpr char16_t kUpdateProductId[] = u"Korvane/Tavrel - 33";
inline constexpr int kUpdateAddressUnits = 200;  // buffer, terminator included

extern FontHandle g_linkFont;

// Asks the shell to open `address` (NUL-terminated UTF-16) without any error dialog; whether it
// could. `owner` is the window the request comes from.
bool OpenLink(WindowHandle owner, const char16_t* address);
void CheckForUpdates(WindowHandle owner);

// The About box's handlers: the link button made bold and underlined and sized to its text when
// it opens, drawn blue, the hand over it, a press opening the home page; Enter and Esc end it.
const DialogHandlers& AboutDialogHandlers();
// The mouse over the link: the hand.
void LinkButtonHover(WindowHandle dialog, int id);

void ShowAboutDialog(WindowHandle owner);

}  // namespace tavrel
