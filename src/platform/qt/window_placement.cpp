// Window-placement family on Qt.
//
// Outer rectangles are QWidget::frameGeometry (title and frame included, as the window manager
// draws them). X11 window managers keep a maximised window's frame inside the work area rather
// than pushing it past the edges, so the frame size reported for the placement arithmetic is 0,
// and a maximised window's outer rectangle is the work area itself.
//
// The restored rectangle is kept by this file, not asked of Qt: X11 has no restored geometry a
// client can read back, and Qt's normalGeometry() is only right for states that Qt itself set.
// Every top-level that MoveWindowOuter or ShowWindowState has touched carries a tracker that
// records its outer rectangle whenever it moves or changes size in the normal state. Two things
// keep the record honest:
//   - a window manager may send the maximised geometry before it announces the state, so a
//     rectangle that covers the whole work area is never taken for a restored one;
//   - an outer size asked for before the window manager framed the window stays pending, and is
//     applied as an outer size (inside = outer less the frame) the first time the window is
//     framed in the normal state, even when that is only after a start maximised or minimised.
// Without a window manager there is no frame: the pending size is then already the outer size,
// and nothing else can move the window.
//
// On Wayland a client cannot place its window, nor learn where the compositor put it: only the
// size is applied, and the position kept is the one that was asked for (the stored Top and Left),
// so a session on Wayland never overwrites what an X11 session stored.
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_window.h"
#include "platform/window_placement.h"

namespace tavrel {
namespace {

constexpr const char* kNormalOuter = "tavrelNormalOuter";    // QRect, screen coordinates
constexpr const char* kPendingOuter = "tavrelPendingOuter";  // QRect asked before the frame
constexpr const char* kPlaceTries = "tavrelPlaceTries";      // placements of the pending QRect
constexpr int kMaxPlaceTries = 3;

const QScreen* ScreenOf(const QWidget* w) {
    const QScreen* screen = w->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

QRect WorkArea(const QWidget* w) {
    const QScreen* screen = ScreenOf(w);
    return screen ? screen->availableGeometry() : QRect();
}

// Frame margins: left, top, right, bottom, all 0 until the window manager has framed the window.
QMargins FrameMargins(const QWidget* w) {
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// Whether the window system lets a window place itself and tells it where it stands.
bool PlacesItself() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// On Wayland: the rectangle with the size the window has and the position that was asked.
QRect WithAskedPosition(const QRect& now, const QRect& asked) {
    return QRect(asked.topLeft(), now.size());
}

bool IsNormal(const QWidget* w) {
    return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

Rect ToRect(const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRect RectProperty(const QWidget* w, const char* name) {
    const QVariant v = w->property(name);
    return v.isValid() ? v.toRect() : QRect();
}

// The work area of the screen a rectangle belongs to: the one under its centre, else the one it
// overlaps most, else the primary screen's.
QRect WorkAreaFor(const QRect& r) {
    if (const QScreen* s = QGuiApplication::screenAt(r.center())) return s->availableGeometry();
    QRect best;
    qint64 bestArea = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect overlap = s->availableGeometry().intersected(r);
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestArea) bestArea = area, best = s->availableGeometry();
    }
    if (bestArea > 0) return best;
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

// A stored rectangle made usable: at most the work area in size, at least 1 by 1, and wholly on
// the screen it belongs to. Out-of-range stored values (a size of 0x7fffffff, a position far off
// any screen) would otherwise ask for an image the size of the coordinate space, or a window no
// one can reach.
QRect FitToScreen(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    auto clampInt = [](std::int64_t v, std::int64_t lo, std::int64_t hi) {
        return static_cast<int>(std::clamp(v, lo, hi));
    };
    // Coordinates beyond what X11 can carry are first brought near the screens.
    constexpr std::int64_t kFar = 1 << 15;
    QRect asked(clampInt(x, -kFar, kFar), clampInt(y, -kFar, kFar), clampInt(width, 1, kFar),
                clampInt(height, 1, kFar));
    const QRect area = WorkAreaFor(asked);
    if (!area.isValid()) return asked;
    asked.setWidth(std::min(asked.width(), area.width()));
    asked.setHeight(std::min(asked.height(), area.height()));
    asked.moveLeft(std::clamp(asked.left(), area.left(), area.right() + 1 - asked.width()));
    asked.moveTop(std::clamp(asked.top(), area.top(), area.bottom() + 1 - asked.height()));
    return asked;
}

// Puts the window's frame at `outer` (screen coordinates): a top-level's move() places its frame,
// its size is the inside of the frame.
void PlaceFrame(QWidget* w, const QRect& outer) {
    const QMargins m = FrameMargins(w);
    w->move(outer.topLeft());
    w->resize(std::max(1, outer.width() - m.left() - m.right()),
              std::max(1, outer.height() - m.top() - m.bottom()));
}

// Keeps the restored rectangle of one window up to date (see the file comment).
class PlacementTracker : public QObject {
  public:
    explicit PlacementTracker(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QString::fromLatin1(kName));
        settle_.setSingleShot(true);
        settle_.setInterval(kSettleMs);
        connect(&settle_, &QTimer::timeout, this, [this] {
            settling_ = false;
            if (window_) Update(window_);
        });
        window->installEventFilter(this);
    }

    static PlacementTracker* Of(QWidget* w) {
        // By name: the class has no meta-object of its own for findChild to tell it apart by.
        return static_cast<PlacementTracker*>(
            w->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
    }
    static void Ensure(QWidget* w) {
        if (!Of(w)) new PlacementTracker(w);
    }

    // Applies a pending outer size once the frame is known in the normal state, or records the
    // rectangle the window now has as its restored one.
    static void Update(QWidget* w) {
        const PlacementTracker* tracker = Of(w);
        if (!w->isVisible() || !IsNormal(w) || (tracker && tracker->settling_)) return;
        const QRect pending = RectProperty(w, kPendingOuter);
        if (pending.isValid()) {
            if (FrameMargins(w).isNull()) return;  // not framed yet: nothing is known
            // The frame reported right after a state change may still be the old state's, so
            // place again until the frame is where it was asked, a few times at most (a window
            // manager may round or refuse a size).
            const int tries = w->property(kPlaceTries).toInt();
            const bool placed = PlacesItself() ? w->frameGeometry() == pending
                                               : w->frameGeometry().size() == pending.size();
            if (placed || tries >= kMaxPlaceTries) {
                w->setProperty(kPendingOuter, QVariant());
                w->setProperty(kPlaceTries, QVariant());
                w->setProperty(kNormalOuter, pending);
                return;
            }
            w->setProperty(kPlaceTries, tries + 1);
            PlaceFrame(w, pending);
            return;
        }
        QRect outer = w->frameGeometry();
        if (!PlacesItself()) {
            const QRect asked = RectProperty(w, kNormalOuter);
            if (asked.isValid()) outer = WithAskedPosition(outer, asked);
        }
        // The maximised geometry, sent before the maximised state: not a restored rectangle.
        if (PlacesItself() && outer.contains(WorkArea(w))) return;
        if (!PlacesItself() && outer.size() == WorkArea(w).size()) return;
        w->setProperty(kNormalOuter, outer);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                Update(window_);
                break;
            case QEvent::Show:
                // The frame comes after the show and announces itself by no event of its own:
                // look again once the window manager has had time to add it.
                Update(window_);
                if (!settle_.isActive()) settle_.start();
                break;
            case QEvent::WindowStateChange:
                // In another state, the window manager may still be changing the frame, and
                // what Qt reports of it can lag behind: the old state's frame around the new
                // state's geometry. Neither trust nor record it until that has settled.
                settling_ = true;
                settle_.start();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    static constexpr const char* kName = "tavrelPlacementTracker";
    static constexpr int kSettleMs = 150;
    QPointer<QWidget> window_;
    QTimer settle_;
    bool settling_ = false;
};

}  // namespace

bool GetWindowPlacement(WindowHandle window, WindowPlacement* out) {
    QWidget* w = qt::WidgetOf(window);
    if (!w || !out) return false;
    out->showCmd = w->isMinimized() ? 2 : w->isMaximized() ? 3 : 1;
    if (w->isWindow()) PlacementTracker::Update(w);  // a normal window's frame as it is now
    QRect outer = RectProperty(w, kPendingOuter);
    if (!outer.isValid()) outer = RectProperty(w, kNormalOuter);
    if (!outer.isValid()) {
        // Never placed nor tracked: the best Qt knows.
        const QRect normal = IsNormal(w) ? w->geometry() : w->normalGeometry();
        outer = normal.marginsAdded(FrameMargins(w));
    }
    outer.translate(-WorkArea(w).topLeft());
    out->normalPosition = ToRect(outer);
    return true;
}

bool GetWindowOuterRect(WindowHandle window, Rect* out) {
    QWidget* w = qt::WidgetOf(window);
    if (!w || !out) return false;
    if (w->isMaximized() && w->isWindow()) {
        // Frame size 0: a maximised window covers the work area exactly, whether or not a window
        // manager has carried the state out yet.
        *out = ToRect(WorkArea(w));
        return true;
    }
    if (w->isMinimized() && w->isWindow()) {
        // An iconic window has no place on the screen; give the one it is restored to.
        WindowPlacement placement;
        GetWindowPlacement(window, &placement);
        Rect r = placement.normalPosition;
        const QPoint origin = WorkArea(w).topLeft();
        *out = Rect{r.left + origin.x(), r.top + origin.y(), r.right + origin.x(),
                    r.bottom + origin.y()};
        return true;
    }
    if (!PlacesItself() && w->isWindow()) {
        // Where the compositor put the window is not known to it: the position it asked for,
        // at the size it has.
        const QRect asked = RectProperty(w, kNormalOuter);
        if (asked.isValid()) {
            *out = ToRect(WithAskedPosition(w->frameGeometry(), asked));
            return true;
        }
    }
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
    if (!w->isWindow()) {
        w->setGeometry(x, y, std::max(1, width), std::max(1, height));
        if (repaint) w->update();
        return;
    }
    PlacementTracker::Ensure(w);
    QRect target = FitToScreen(x, y, width, height);
    // The compositor places the window: keep the asked position as it was, for the next session
    // on a window system that can use it.
    if (!PlacesItself()) target.moveTopLeft(QPoint(x, y));
    w->setProperty(kNormalOuter, target);
    const bool framed = !FrameMargins(w).isNull();
    w->setProperty(kPlaceTries, QVariant());
    if (framed && IsNormal(w)) {
        w->setProperty(kPendingOuter, QVariant());
        PlaceFrame(w, target);
    } else {
        // Not framed yet, or maximised or minimised: the frame known now (if any) is not the one
        // the normal state will have. Place it as well as can be; the tracker finishes the job.
        w->setProperty(kPendingOuter, target);
        if (!w->isVisible()) PlaceFrame(w, target);
    }
    if (repaint) w->update();
}

void ShowWindowState(WindowHandle window, int showCmd) {
    QWidget* w = qt::WidgetOf(window);
    if (!w) return;
    if (w->isWindow()) PlacementTracker::Ensure(w);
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

}  // namespace tavrel
