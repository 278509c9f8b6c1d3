// The text size in steps (Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl+wheel) and full screen (F11).
//
// A step moves FontSize to the next size of the Choose Font dialog's table, up or down; a size
// between two table sizes (one typed into the settings file) goes to the nearer one in the step's
// direction. The article is laid out again in the new size and the line that stood at the top
// stays at the top. "Normal" is the size the reader started with or last chose in Choose Font.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace tavrel {

// The size one step from `size` (points) in `direction` (+1 larger, -1 smaller); the table's ends
// stop it. A size of 0 or less (the face's default height, 12 points, or a cell height) steps as
// 12 points.
std::int32_t StepFontSize(std::int32_t size, int direction);

// FontSize one step up or down, the main view laid out again with the place kept.
void StepTextSize(WindowHandle mainWindow, int direction);
// FontSize back to the normal size.
void ResetTextSize(WindowHandle mainWindow);
// The size Ctrl+0 goes back to: set at start from FontSize and by OK in Choose Font.
void RememberNormalFontSize(std::int32_t size);

// Ctrl+wheel: the text size a step per notch (away from the user: larger). Touchpad deltas add
// up to notches.
void ZoomWheel(WindowHandle mainWindow, int delta);
void ResetZoomWheel();

// F11: full screen on and off.
void ToggleFullScreen(WindowHandle mainWindow);

}  // namespace tavrel
