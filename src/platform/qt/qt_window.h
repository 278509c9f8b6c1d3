// Bridge between the seam's opaque window handles and Qt widgets (Qt side only).
#pragma once

#include <QAbstractSlider>
#include <QScrollBar>
#include <QWidget>

#include <functional>

#include "platform/handles.h"
#include "platform/window_host.h"

namespace tavrel::qt {

// The QWidget behind a handle, or null. Handles are QWidget pointers in disguise.
inline QWidget* WidgetOf(WindowHandle w) {
    return reinterpret_cast<QWidget*>(w);
}
inline WindowHandle HandleOf(QWidget* w) {
    return reinterpret_cast<WindowHandle>(w);
}

// The virtual-key code of a Qt key, or 0 for keys the reader never sees.
unsigned VirtualKeyOf(int qtKey);

// The scroll-bar request (kSb...) that a QScrollBar action stands for. False for actions the
// reader has no request for (they are not forwarded).
inline bool ScrollRequestOf(int action, unsigned& request) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            request = kSbLineUp;
            return true;
        case QAbstractSlider::SliderSingleStepAdd:
            request = kSbLineDown;
            return true;
        case QAbstractSlider::SliderPageStepSub:
            request = kSbPageUp;
            return true;
        case QAbstractSlider::SliderPageStepAdd:
            request = kSbPageDown;
            return true;
        case QAbstractSlider::SliderToMinimum:
            request = kSbTop;
            return true;
        case QAbstractSlider::SliderToMaximum:
            request = kSbBottom;
            return true;
        case QAbstractSlider::SliderMove:
            request = kSbThumbTrack;
            return true;
        default:
            return false;
    }
}

// Turns every way the user can move `bar` into WM_VSCROLL requests handed to `send` (request,
// position): arrows, page clicks, the thumb dragged and let go, and the bar's context menu, whose
// "Scroll here" sets the value directly without any slider action. The bar only asks: until the
// window procedure sets it back (with its signals blocked), the thumb stays where the view is, and
// a move the procedure refuses leaves it there.
void ConnectScrollBar(QScrollBar* bar, std::function<void(unsigned request, int position)> send);

// Whether the quit message has been delivered already, and its code: one delivered while a modal
// dialog's loop ran ended only that loop, and the message loop must then end at once too, as a
// quit taken by a modal loop is passed on to the loop around it.
bool QuitDelivered(int* exitCode);

}  // namespace tavrel::qt
