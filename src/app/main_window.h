// The main window: its class, its creation with the single-instance rule, and its procedure.
//
// The window's input arrives typed (MainWindowEvents: size, keys, wheel, scroll bar, commands from
// the menu, accelerators and toolbar), on the viewport and DispatchCommand; MainWindowProc keeps
// the messages the reader dispatches on (creation, destruction, paint, help, clicks) and hands
// the others to DispatchMainWindowMessage. Scrolling always goes through ScrollRows on g_app.view
// with redraw and clamping, then UpdateScrollBar.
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
