// Bridge between the seam's opaque window handles and Qt widgets (Qt side only).
#pragma once

#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/handles.h"
#include "platform/input.h"

namespace tavrel::qt {

// The exit code of a quit message posted since the main loop last started (the shutdown of a
// failed allocation during the start, before the loop runs), and forgets it.
std::optional<int> TakeQuitAskedBeforeLoop();

// The QWidget behind a handle, or null. Handles are QWidget pointers in disguise.
inline QWidget* WidgetOf(WindowHandle w) {
    return reinterpret_cast<QWidget*>(w);
}
inline WindowHandle HandleOf(QWidget* w) {
    return reinterpret_cast<WindowHandle>(w);
}

// The reader's key press of a Qt key event: Key::None for a key the reader has no name for
// (Backtab is Tab, with the Shift that comes with it; keypad Enter is Enter).
KeyPress KeyPressOf(const QKeyEvent& event);
// The Qt key of one of the reader's keys (0 for Key::None), from the same table.
int QtKeyOf(Key key);

// Turns every way the user can move `bar` into scroll actions handed to `send` (action,
// position): arrows, page clicks, the thumb dragged and let go, and the bar's context menu, whose
// "Scroll here" sets the value directly without any slider action. The bar only asks: until the
// reader sets it back (with its signals blocked), the thumb stays where the view is, and a move
// the reader refuses leaves it there.
void ConnectScrollBar(QScrollBar* bar, std::function<void(Scroll action, int position)> send);
// Sets `bar`'s range and thumb without a signal (a bar without range is greyed); null is ignored.
void SetScrollBarRange(QScrollBar* bar, int minimum, int maximum, int position, bool redraw);

// On X11, the class of `window`'s WM_CLASS becomes the desktop entry's name
// (QGuiApplication::desktopFileName); elsewhere nothing.
void SetDesktopClass(QWidget* window);

}  // namespace tavrel::qt
