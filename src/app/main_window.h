// The main window: its class, its creation with the single-instance rule, and its procedure.
//
// MainWindowProc turns window messages into calls on the viewport (size, paint, scroll bar,
// wheel, keys, clicks) and on DispatchCommand (menu, accelerators, toolbar). Scrolling always
// goes through ScrollRows on g_app.view with redraw and clamping, then UpdateScrollBar.
#pragma once

#include <cstdint>

#include "platform/window_host.h"

namespace tavrel {

// Window class and title; a second start finds the running reader by both.
inline constexpr const char* kMainClassName = "Tavrel - 33";
inline constexpr std::uint16_t kWheelNotch = 120;

// The main window's class and style: icon 101, menu 102, MainWindowProc, a vertical scroll bar
// when Flags bit 6 or 7 is set, on the left with bit 7.
MainWindowSpec RegisterMainClass();

// The start-up steps from the single-instance rule to the first-run font dialog. Gives the main
// window, or null when another reader runs (after handing it This Week when its main window is
// in front, or bringing it forward when none of its windows is) or creation failed.
WindowHandle CreateMainWindow(int showState);

LResult MainWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// Forgets wheel deltas that have not yet made a notch (a new window starts from none).
void ResetWheelRemainder();

}  // namespace tavrel
