// Test controls of the fake window-placement family: per-window state a test sets and inspects.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handles.h"
#include "platform/window_placement.h"

namespace tavrel::fake {

struct WindowMove {
    std::int32_t x, y, width, height;
    bool repaint;
};

// Gives a window (any non-null handle a test makes up) its placement and outer rectangle.
void SetWindowPlacementState(WindowHandle window, int showCmd, Rect normalPosition, Rect outerRect);
// The frame size GetWindowFrameSize answers (4 by 4 until set).
void SetWindowFrameSize(std::int32_t cx, std::int32_t cy);
// Every MoveWindowOuter call on the window, in order.
std::vector<WindowMove> WindowMoves(WindowHandle window);
// The show states passed to ShowWindowState on the window, in order.
std::vector<int> WindowShowStates(WindowHandle window);
void ResetWindowPlacements();

}  // namespace tavrel::fake
