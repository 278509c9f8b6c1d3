// The X11 window class of a top-level window: the class part of WM_CLASS is the desktop entry's
// name (QGuiApplication::desktopFileName, the component id), which is how a desktop matches the
// window to its menu entry. Qt takes that class from the application name, which is also the
// name a screen reader announces, so the application name stays the program's and the class is
// written here. On Wayland the same name is the app id, which Qt takes from desktopFileName.
//
// Kept apart from the other Qt sources because the X headers define macros (None, Bool, ...)
// that collide with Qt's names.
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include "platform/qt/qt_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavrel::qt {

void SetDesktopClass(QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    const QString id = QGuiApplication::desktopFileName();
    if (display == nullptr || window == nullptr || id.isEmpty()) return;
    // The instance part stays what Qt makes it: the program's file name.
    QByteArray instance =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit();
    QByteArray cls = id.toLocal8Bit();
    XClassHint hint{instance.data(), cls.data()};
    XSetClassHint(display, static_cast<::Window>(window->winId()), &hint);
    XFlush(display);
}

}  // namespace tavrel::qt
