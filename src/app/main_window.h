// The main window: its class, its creation with the single-instance rule, and its handlers.
//
// The platform calls the handlers of RegisterMainClass's table (platform/window.h) for everything
// that happens to the window: creation and destruction, size and paint, keys, wheel, scroll bar,
// clicks, help, the close box and the commands of the menu, accelerators and toolbar; each hands
// on to the viewport or DispatchCommand. Scrolling always goes through ScrollRows on g_app.view
// with redraw and clamping, then UpdateScrollBar.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace tavrel {

// Window class and title; a second start finds the running reader by both.
inline constexpr const char* kMainClassName = "Tavrel - 33";
// The AppStream component id: the desktop entry's name (com.korvane.tavrel33.desktop), which the
// desktop's window class and app id must match for the menu entry to own the window.
inline constexpr const char* kDesktopId = "com.korvane.tavrel33";

// The main window's class and style: icon 101, menu 102, the main window's handlers, a vertical
// scroll bar when Flags bit 6 or 7 is set, on the left with bit 7.
MainWindowClass RegisterMainClass();

// The start-up steps from the single-instance rule to the first-run font dialog. Gives the main
// window, or null when another reader runs (after handing it This Week when its main window is
// in front, or bringing it forward when none of its windows is) or creation failed.
WindowHandle CreateMainWindow(int showState);

// The handlers RegisterMainClass hands the platform.
extern const MainWindowHandlers kMainWindowHandlers;

// Forgets wheel deltas that have not yet made a notch (a new window starts from none).
void ResetWheelRemainder();

}  // namespace tavrel
