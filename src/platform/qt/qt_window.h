// Bridge between the seam's opaque window handles and Qt widgets (Qt side only).
#pragma once

#include <QWidget>

#include "platform/handles.h"

namespace tavrel::qt {

// The QWidget behind a handle, or null. Handles are QWidget pointers in disguise.
inline QWidget* WidgetOf(WindowHandle w) {
    return reinterpret_cast<QWidget*>(w);
}
inline WindowHandle HandleOf(QWidget* w) {
    return reinterpret_cast<WindowHandle>(w);
}

}  // namespace tavrel::qt
