// Scroll Lock state for the search box: Qt has none, so it is read from the X keyboard extension
// (the "Scroll Lock" indicator). Where there is no X display (Wayland without Xwayland, the
// offscreen platform) it cannot be read and counts as off: the box is then always the
// right-to-left Hebrew field.
//
// Kept apart from the other Qt sources because the X headers define macros (None, Bool, ...)
// that collide with Qt's names.
#include <QGuiApplication>

#include "platform/search_dialog_controls.h"

#include <X11/XKBlib.h>

namespace tavrel {

bool ScrollLockOn() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    const Atom name = XInternAtom(display, "Scroll Lock", True);
    if (name == 0) return false;
    int index = 0;
    Bool on = 0;
    if (!XkbGetNamedIndicator(display, name, &index, &on, nullptr, nullptr)) return false;
    return on != 0;
}

}  // namespace tavrel
