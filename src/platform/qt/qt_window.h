// Bridge between the seam's opaque window handles and Qt widgets (Qt side only).
#pragma once

#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>

#include <functional>

#include "platform/handles.h"
#include "platform/input.h"

namespace tavrel::qt {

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

// Whether the quit message has been delivered already, and its code: one delivered while a modal
// dialog's loop ran ended only that loop, and the message loop must then end at once too, as a
// quit taken by a modal loop is passed on to the loop around it.
bool QuitDelivered(int* exitCode);

}  // namespace tavrel::qt
