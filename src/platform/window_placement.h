// Window-placement family: where a top-level window stands and how it is shown.
//
// Used to store the main window's placement at exit and to put it back at the next start. All
// rectangles are outer rectangles (frame and title included); the frame size is the thickness of
// the sizing border.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace tavrel {

// Show states.
inline constexpr int kSwShowNormal = 1, kSwShowMinimized = 2, kSwShowMaximized = 3;

struct WindowPlacement {
    int showCmd = 1;      // SW_ code: 1 normal, 2 minimized, 3 maximized (kSwShow* above)
    Rect normalPosition;  // the restored rectangle, in work-area coordinates (screen
                          // coordinates less the work area's top-left corner)
};

// The window's show state and restored rectangle (the outer rectangle of its normal state, as it
// was last seen in that state or last asked for), whatever state it is in now. False (and *out
// unchanged) when the window is null or gone.
bool GetWindowPlacement(WindowHandle window, WindowPlacement* out);

// The window's current outer rectangle in screen coordinates. A maximized window's rectangle
// reaches past the work area by the frame size on each side; a minimized window's is the one it
// is restored to. False when the window is null.
bool GetWindowOuterRect(WindowHandle window, Rect* out);

// The sizing frame's width and height in pixels (SM_CXFRAME, SM_CYFRAME).
Point GetWindowFrameSize();

// Moves and sizes the window's outer rectangle to (x, y, width, height) in screen coordinates,
// repainting it when `repaint` is set. For a top-level window the rectangle is first fitted to
// the screen: no larger than the work area, at least 1 by 1, and wholly on the screen it belongs
// to; it becomes the window's restored rectangle, and the outer size holds once the window is
// framed, whatever state it is shown in. Does nothing for a null window.
void MoveWindowOuter(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, bool repaint);

// Shows the window in the given state (an SW_ code: 1 normal, 2 minimized, 3 maximized, or any
// other show state the process was started with); the first call makes the window visible.
// Does nothing for a null window.
void ShowWindowState(WindowHandle window, int showCmd);

}  // namespace tavrel
