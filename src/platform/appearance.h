// Appearance family: what the reader asks of the desktop's look.
#pragma once

namespace tavrel {

// Whether the desktop's palette is dark: its window ground darker than its text (a dark theme,
// or a dark palette set for the program).
bool DesktopIsDark();

}  // namespace tavrel
