// Window-placement family on Qt.
//
// Outer rectangles are QWidget::frameGeometry (title and frame included, as the window manager
// draws them); the restored rectangle is normalGeometry() widened by the same frame margins and
// given relative to the screen's work area (availableGeometry). X11 window managers keep a
// maximised window's frame inside the work area rather than pushing it past the edges, so the
// frame size reported for that arithmetic is 0: a maximised window's stored Top and Left then come
// out as the restored position in screen coordinates, as they do on the system the values were
// first defined for.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_window.h"
#include "platform/window_placement.h"

namespace tavrel {
namespace {

QRect WorkArea(const QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Frame margins: left, top, right, bottom, all 0 until the window manager has framed the window.
QMargins FrameMargins(const QWidget* w) {
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

Rect ToRect(const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

constexpr const char* kPendingOuter = "tavrelPendingOuterSize";

}  // namespace

bool GetWindowPlacement(WindowHandle window, WindowPlacement* out) {
    QWidget* w = qt::WidgetOf(window);
    if (!w || !out) return false;
    out->showCmd = w->isMinimized() ? 2 : w->isMaximized() ? 3 : 1;
    const QRect normal =
        (w->isMinimized() || w->isMaximized()) ? w->normalGeometry() : w->geometry();
    QRect outer = normal.marginsAdded(FrameMargins(w));
    outer.translate(-WorkArea(w).topLeft());
    out->normalPosition = ToRect(outer);
    return true;
}

bool GetWindowOuterRect(WindowHandle window, Rect* out) {
    QWidget* w = qt::WidgetOf(window);
    if (!w || !out) return false;
    *out = ToRect(w->frameGeometry());
    return true;
}

Point GetWindowFrameSize() {
    return Point{0, 0};
}

void MoveWindowOuter(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, bool repaint) {
    QWidget* w = qt::WidgetOf(window);
    if (!w) return;
    const QMargins m = FrameMargins(w);
    const QSize inner(std::max(1, width - m.left() - m.right()),
                      std::max(1, height - m.top() - m.bottom()));
    // A top-level's move() places its frame; its size is the inside of the frame.
    w->move(x, y);
    w->resize(inner);
    // Not yet framed (never shown): once the window manager adds its frame, the inside shrinks so
    // that the outer size is what was asked (see ApplyPendingOuterSize).
    if (m.isNull() && !w->isVisible()) w->setProperty(kPendingOuter, QSize(width, height));
    if (repaint) w->update();
}

void ShowWindowState(WindowHandle window, int showCmd) {
    QWidget* w = qt::WidgetOf(window);
    if (!w) return;
    switch (showCmd) {
        case 0:
            w->hide();
            break;  // SW_HIDE
        case 2:
        case 6:
        case 7:
            w->showMinimized();
            break;  // SW_SHOWMINIMIZED, SW_MINIMIZE, ...NOACTIVE
        case 3:
            w->showMaximized();
            break;  // SW_SHOWMAXIMIZED
        case 1:
        case 9:
            w->showNormal();
            break;  // SW_SHOWNORMAL, SW_RESTORE
        default:
            w->show();
            break;  // SW_SHOW, SW_SHOWNA, SW_SHOWDEFAULT, ...
    }
}

namespace qt {
// Called by the main window whenever its geometry changes: applies an outer size asked for
// before the window had a frame, once the frame is known.
void ApplyPendingOuterSize(QWidget* w) {
    const QVariant pending = w->property(kPendingOuter);
    if (!pending.isValid()) return;
    const QMargins m = FrameMargins(w);
    if (m.isNull()) return;
    w->setProperty(kPendingOuter, QVariant());
    if (w->isMaximized() || w->isMinimized()) return;
    const QSize outer = pending.toSize();
    w->resize(std::max(1, outer.width() - m.left() - m.right()),
              std::max(1, outer.height() - m.top() - m.bottom()));
}
}  // namespace qt

}  // namespace tavrel
