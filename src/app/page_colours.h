// The page's colours as the user chooses them (View menu) and as the desktop changes them.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace tavrel {

// Stores `choice` (view/colours.h: follow the desktop, light, dark) as PageColours, sets the three
// check marks and draws the article in the scheme it gives.
void ChoosePageColours(WindowHandle mainWindow, std::uint32_t choice);
// The check marks from PageColours (one of the three items checked).
void UpdatePageColoursChecks(WindowHandle mainWindow);
// The main view in the scheme the screen gets now, redrawn when that changed (the desktop's
// palette turned dark or light).
void ApplyScreenColours(WindowHandle mainWindow);

}  // namespace tavrel
