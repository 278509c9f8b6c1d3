// Fake window-placement family: window state kept per handle.
#include <map>

#include "platform/fake/fake.h"
#include "platform/window_placement.h"

namespace tavrel {
namespace {
// What is known about one handle: its current state, plus every move and show request in order.
struct FakeWindow {
    WindowPlacement placement;
    Rect outer;
    std::vector<fake::WindowMove> moves;
    std::vector<int> shows;
};
struct State {
    std::map<WindowHandle, FakeWindow> windows;
    Point frame{4, 4};
};
State& S() {
    static State s;
    return s;
}
}  // namespace

// A handle not seen before gets a default entry on lookup, so any non-null window succeeds.
bool GetWindowPlacement(WindowHandle window, WindowPlacement* out) {
    if (window == nullptr || out == nullptr) return false;
    *out = S().windows[window].placement;
    return true;
}

bool GetWindowOuterRect(WindowHandle window, Rect* out) {
    if (window == nullptr || out == nullptr) return false;
    *out = S().windows[window].outer;
    return true;
}

Point GetWindowFrameSize() {
    return S().frame;
}

void MoveWindowOuter(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, bool repaint) {
    if (window == nullptr) return;
    FakeWindow& w = S().windows[window];
    w.moves.push_back({x, y, width, height, repaint});
    // Turns a size into edges: x 10, y 20, width 300, height 200 become {10, 20, 310, 220}.
    w.outer = Rect{x, y, x + width, y + height};
    // The normal rectangle follows the move only in show state 1. In other states it keeps its old
    // value, the one to go back to.
    if (w.placement.showCmd == 1) w.placement.normalPosition = w.outer;
}

// Changes the show state alone; the outer and normal rectangles stay as they were.
void ShowWindowState(WindowHandle window, int showCmd) {
    if (window == nullptr) return;
    FakeWindow& w = S().windows[window];
    w.shows.push_back(showCmd);
    w.placement.showCmd = showCmd;
}

namespace fake {
void SetWindowPlacementState(WindowHandle window, int showCmd, Rect normalPosition,
                             Rect outerRect) {
    FakeWindow& w = S().windows[window];
    w.placement = WindowPlacement{showCmd, normalPosition};
    w.outer = outerRect;
}
void SetWindowFrameSize(std::int32_t cx, std::int32_t cy) {
    S().frame = Point{cx, cy};
}
// Returns a copy, so later moves do not show up in it.
std::vector<WindowMove> WindowMoves(WindowHandle window) {
    return S().windows[window].moves;
}
std::vector<int> WindowShowStates(WindowHandle window) {
    return S().windows[window].shows;
}
// Forgets all windows and puts the frame back to 4 by 4.
void ResetWindowPlacements() {
    S() = State{};
}
}  // namespace fake
}  // namespace tavrel
