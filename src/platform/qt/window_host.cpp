// Window-host family on Qt Widgets: the main window, its client image, scroll bar, menu bar,
// accelerators and toolbar; the foreground window.
//
// Sections: key codes | ViewWidget | MainWindow | window-host functions | foreground
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_window.h"
#include "resources/menu.h"

namespace tavrel {
namespace qt {

// Hosts the main window on Qt widgets and turns Qt events into messages for a window procedure or,
// where events_ is set, into direct calls on it. Input reaches ViewWidget or MainWindow, goes
// through Send or one of its typed siblings, and ends in ShowDrawn, which schedules a repaint if
// the view's image has changed. The receiver draws into the view's surface, and paintEvent only
// copies that image to the screen. Once destroyed_ is set, these routes deliver nothing more. The
// accelerator table is kept globally, so windows built before and after RunMessageLoop starts both
// get their shortcuts.
unsigned VirtualKeyOf(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<unsigned>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<unsigned>('0' + (key - Qt::Key_0));
    // Function keys are contiguous in both numberings: F5 is Key_F1 + 4 and becomes kVkF1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kVkF1 + static_cast<unsigned>(key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Tab:
            return 0x09;
        // Return and the keypad's Enter share one code, so QtKey can only lead back to Key_Return.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kVkReturn;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return kVkPrior;
        case Qt::Key_PageDown:
            return kVkNext;
        case Qt::Key_End:
            return kVkEnd;
        case Qt::Key_Home:
            return kVkHome;
        case Qt::Key_Left:
            return kVkLeft;
        case Qt::Key_Up:
            return kVkUp;
        case Qt::Key_Right:
            return kVkRight;
        case Qt::Key_Down:
            return kVkDown;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        default:
            // 0 stands for a key without a code; ForwardKey drops it.
            return 0;
    }
}

namespace {

// An entry turns null by itself when its widget dies, so a reader of the list has to test each
// one.
std::vector<QPointer<MainWindow>> g_mainWindows;
// Copy of the table last given to RunMessageLoop. It is empty before that, so a window built
// earlier starts without shortcuts and receives them when the loop starts.
std::vector<Accelerator> g_accelerators;

// ---- key codes ---------------------------------------------------------------------------------

// The Qt key of a virtual-key code (the inverse of VirtualKeyOf), or 0.
int QtKey(unsigned vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
    // The upper bound is exclusive: kVkF1 + 23 is the last code accepted and gives Key_F24.
    if (vk >= kVkF1 && vk < kVkF1 + 24) return Qt::Key_F1 + static_cast<int>(vk - kVkF1);
    switch (vk) {
        case kVkReturn:
            return Qt::Key_Return;
        case kVkPrior:
            return Qt::Key_PageUp;
        case kVkNext:
            return Qt::Key_PageDown;
        case kVkEnd:
            return Qt::Key_End;
        case kVkHome:
            return Qt::Key_Home;
        case kVkLeft:
            return Qt::Key_Left;
        case kVkUp:
            return Qt::Key_Up;
        case kVkRight:
            return Qt::Key_Right;
        case kVkDown:
            return Qt::Key_Down;
        case 0x2D:
            return Qt::Key_Insert;
        case 0x2E:
            return Qt::Key_Delete;
        default:
            // InstallAccelerators tests for this 0 and creates no shortcut for such an entry.
            return 0;
    }
}

// Qt packs a key and its modifiers into one integer, so the flags are or-ed onto the key code: 'F'
// with kAccelControl becomes Key_F | CTRL, that is Ctrl+F. The key must have a Qt equivalent,
// which the caller checks first.
QKeySequence SequenceOf(const Accelerator& a) {
    int combined = QtKey(a.key);
    if (a.modifiers & kAccelControl) combined |= Qt::CTRL;
    if (a.modifiers & kAccelAlt) combined |= Qt::ALT;
    if (a.modifiers & kAccelShift) combined |= Qt::SHIFT;
    return QKeySequence(combined);
}

}  // namespace

// ---- ViewWidget --------------------------------------------------------------------------------

ViewWidget::ViewWidget(MainWindow* owner) : QWidget(owner), owner_(owner) {
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Keyboard focus stays with the main window, whose keyPressEvent forwards the keys.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    // A one-pixel placeholder, so that a surface exists before the first show; Reshape gives it
    // the real size.
    surface_ = CreateImageSurface(QSize(1, 1), devicePixelRatioF());
    // Drawing can happen outside this window's messages (a dialog that highlights a search hit
    // in the view): whenever the event loop goes idle, what was drawn is shown.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &ViewWidget::ShowDrawing);
}

ViewWidget::~ViewWidget() {
    // The view owns the surface: a handle obtained through GetDC must not be used after the view
    // is gone.
    DestroySurface(surface_);
}

// QImage changes its cache key when its pixels are modified, so comparing it with the key of the
// last paint tells whether anything new was drawn. That keeps this cheap enough to run after each
// message and each time the loop goes idle; update() merges repeated requests into one paint.
void ViewWidget::ShowDrawing() {
    const QImage* image = SurfaceImage(surface_);
    if (image && image->cacheKey() != shownKey_) update();
}

// The order matters: the surface gets its new size first, then the receiver learns the size, and
// only then is it asked to paint, so it draws for the new dimensions on an image that already
// fits.
void ViewWidget::Reshape() {
    ResizeImageSurface(surface_, size(), devicePixelRatioF());
    shaped_ = true;
    owner_->SendSize(width(), height());
    owner_->Send(kWmPaint, 0, 0);
}

// Reports a size of 0 x 0 but leaves the surface as it is; changeEvent calls Reshape when the
// window is restored.
void ViewWidget::SendMinimized() {
    owner_->SendSize(0, 0);
}

void ViewWidget::paintEvent(QPaintEvent* event) {
    const QImage* image = SurfaceImage(surface_);
    // Checked before the painter is opened, since Reshape resizes the image and calls out to the
    // receiver. The shaped_ test keeps the placeholder from causing a reshape here.
    if (shaped_ && image && !qFuzzyCompare(image->devicePixelRatio(), devicePixelRatioF())) {
        Reshape();  // moved to a screen of another pixel ratio
        // Fetched again so that nothing below relies on the pointer taken before the resize.
        image = SurfaceImage(surface_);
    }
    QPainter painter(this);
    // Covers exposed pixels that the image does not reach, as the opaque attribute requires.
    painter.fillRect(event->rect(), Qt::white);
    if (image) {
        const qreal ratio = image->devicePixelRatio();
        const QRect r = event->rect();
        // The target is in logical coordinates, the source in image pixels. At ratio 2 an exposed
        // rectangle at (10, 20) of 100 x 50 is read from (20, 40) with 200 x 100 pixels.
        painter.drawImage(r.topLeft(), *image, QRectF(r.topLeft() * ratio, r.size() * ratio));
        // Remembering the key of what was just drawn keeps ShowDrawing quiet until the image
        // changes again.
        shownKey_ = image->cacheKey();
    }
    if (!firstPaintReported_) {
        // Set whether or not the report is wanted, so the environment is consulted at the first
        // paint only.
        firstPaintReported_ = true;
        if (qEnvironmentVariableIntValue("TAVREL_REPORT_FIRST_PAINT") == 1) {
            // Wall-clock microseconds, so that the start-up benchmark can subtract its exec time.
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            // Seconds and nanoseconds are joined into microseconds: 2 s and 5,000,000 ns print as
            // 2005000.
            std::fprintf(stderr, "first-paint %lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000);
            std::fflush(stderr);
        }
    }
}

void ViewWidget::resizeEvent(QResizeEvent*) {
    // A size change while the view is hidden sends nothing; the first showEvent reshapes with
    // whatever size the view has by then.
    if (isVisible()) Reshape();
}

void ViewWidget::showEvent(QShowEvent*) {
    if (!shaped_) Reshape();
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    // The cast to unsigned below would turn a negative coordinate into a huge one, so such a press
    // is dropped.
    if (p.x() < 0 || p.y() < 0) return;
    // Presses have no events_ branch: they reach the procedure as a message on either route.
    owner_->Send(kWmLButtonDown, 1,
                 MakeLParam(static_cast<unsigned>(p.x()), static_cast<unsigned>(p.y())));
}

void ViewWidget::wheelEvent(QWheelEvent* event) {
    owner_->ForwardWheel(event);
}

// ---- MainWindow --------------------------------------------------------------------------------

MainWindow::MainWindow(const MainWindowSpec& windowClass)
    : proc_(windowClass.proc),
      events_(windowClass.events),
      scrollBarLeft_(windowClass.scrollBarLeft) {
    // Closing must not free the widget; Destroy does that through deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString::fromUtf8(windowClass.title));
    setObjectName(QString::fromUtf8(windowClass.className));
    setFocusPolicy(Qt::StrongFocus);
    view_ = new ViewWidget(this);
    menuBar_ = new QMenuBar(this);
    // The bar stays inside the window on every platform, since LayoutChildren reserves its height
    // at the top.
    menuBar_->setNativeMenuBar(false);
    BuildMenu();
    // Asking for a bar on the left is enough to get one, even without verticalScrollBar.
    if (windowClass.verticalScrollBar || windowClass.scrollBarLeft) {
        scrollBar_ = new QScrollBar(Qt::Vertical, this);
        scrollBar_->setFocusPolicy(Qt::NoFocus);
        // Nothing can be scrolled until SetVerticalScrollInfo supplies a range.
        scrollBar_->setRange(0, 0);
        scrollBar_->setPageStep(1);
        scrollBar_->installEventFilter(this);
        ConnectScrollBar(scrollBar_,
                         [this](unsigned request, int position) { SendScroll(request, position); });
    }
    // The platform's default size, replaced by the stored placement when there is one.
    resize(760, 560);
    // Qt holds back the resize event of a hidden window, so the children are placed by hand; their
    // geometry is then right when kWmCreate asks for the client size.
    LayoutChildren();
    g_mainWindows.push_back(this);
    InstallAccelerators(g_accelerators.data(), static_cast<int>(g_accelerators.size()));
}

MainWindow::~MainWindow() {
    // The QPointer to this window is not null yet, because a base class destructor clears it
    // later; hence the comparison by address. Entries that are already null go at the same time.
    std::erase_if(g_mainWindows, [this](const QPointer<MainWindow>& w) { return !w || w == this; });
}

LResult MainWindow::Send(unsigned message, WParam wParam, LParam lParam) {
    if (destroyed_ || !proc_) return 0;
    // The procedure may destroy the window during this call. Destroy defers the deletion, so the
    // members can still be read afterwards, and ShowDrawn does nothing once destroyed_ is set.
    const LResult result = proc_(HandleOf(this), message, wParam, lParam);
    ShowDrawn();
    return result;
}

void MainWindow::ShowDrawn() {
    if (view_ && !destroyed_) view_->ShowDrawing();
}

void MainWindow::SendSize(int width, int height) {
    if (!events_) {
        Send(kWmSize, 0, MakeLParam(static_cast<unsigned>(width), static_cast<unsigned>(height)));
    } else if (!destroyed_) {
        // The direct call gets the low 16 bits of each dimension: 1520 stays 1520, 65536 would
        // arrive as 0.
        events_->size(HandleOf(this), width & 0xFFFF, height & 0xFFFF);
        ShowDrawn();
    }
}

void MainWindow::SendWheel(int delta) {
    // Clamping before the narrowing keeps the direction of a very large turn: 40000 becomes 32767,
    // where a plain cast would wrap to -25536.
    const auto clamped = static_cast<std::int16_t>(std::clamp(delta, -32768, 32767));
    if (!events_) {
        Send(kWmMouseWheel, MakeWParam(0, static_cast<unsigned>(clamped)), 0);
    } else if (!destroyed_) {
        events_->wheel(HandleOf(this), clamped);
        ShowDrawn();
    }
}

// The direct call receives the position as a signed 16-bit value: 32767 arrives unchanged, 40000
// arrives as -25536.
void MainWindow::SendScroll(unsigned request, int position) {
    if (!events_) {
        Send(kWmVScroll, MakeWParam(request, static_cast<unsigned>(position)), 0);
    } else if (!destroyed_) {
        // As the message would carry it: 16 bits, signed.
        events_->scroll(HandleOf(this), request,
                        static_cast<std::int16_t>(static_cast<unsigned>(position) & 0xFFFF));
        ShowDrawn();
    }
}

// The code tells a menu choice (0) from an accelerator (1), but only the message carries it; the
// direct call gets the command alone, cut to 16 bits.
void MainWindow::SendCommand(unsigned command, unsigned code) {
    if (!events_) {
        Send(kWmCommand, MakeWParam(command, code), 0);
    } else if (!destroyed_) {
        // An unhandled command has no default processing here (DefWindowProc ignores it).
        events_->command(HandleOf(this), static_cast<std::uint16_t>(command));
        ShowDrawn();
    }
}

void MainWindow::Destroy() {
    if (destroyed_) return;
    // Called while destroyed_ is still false, so the procedure can go on using the window during
    // its own clean-up.
    proc_(HandleOf(this), kWmDestroy, 0, 0);
    // Set before hide(), so that events caused by hiding no longer reach the receiver.
    destroyed_ = true;
    hide();
    // Deferred because this often runs inside one of the window's own event handlers, for example
    // closeEvent by way of DefWindowProc.
    deleteLater();
}

// The menu bar takes the full width at the top; the view and the scroll bar share the rest. With a
// 24-pixel menu and a 16-pixel bar, 760 x 560 leaves a view of 744 x 536, at x = 0 with the bar at
// 744, or at x = 16 with the bar at 0. The lower limit of 0 keeps a tiny window from producing
// negative sizes.
void MainWindow::LayoutChildren() {
    const int menuHeight = menuBar_->sizeHint().height();
    const int barWidth = scrollBar_ ? scrollBar_->sizeHint().width() : 0;
    const int w = width(), h = height();
    menuBar_->setGeometry(0, 0, w, menuHeight);
    const int clientWidth = std::max(0, w - barWidth), clientHeight = std::max(0, h - menuHeight);
    const int clientLeft = scrollBarLeft_ ? barWidth : 0;
    view_->setGeometry(clientLeft, menuHeight, clientWidth, clientHeight);
    if (scrollBar_)
        scrollBar_->setGeometry(scrollBarLeft_ ? 0 : clientWidth, menuHeight, barWidth,
                                clientHeight);
}

void MainWindow::BuildMenu() {
    for (int p = 0; p < kMainMenuCount; ++p) {
        const MenuPopupSpec& popup = kMainMenu[p];
        QMenu* menu = menuBar_->addMenu(QString::fromUtf8(popup.label));
        for (int i = 0; i < popup.count; ++i) {
            const MenuItemSpec& item = popup.items[i];
            // Command 0 marks a separator in the menu table.
            if (item.command == 0) {
                menu->addSeparator();
                continue;
            }
            // QMenu shows what follows the tab right-aligned, as the shortcut column; the keys
            // themselves are the accelerators, so the action holds no shortcut of its own.
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            const unsigned command = item.command;
            // Qt toggles these two by itself when they are chosen, which the handler below
            // reverses. SetMenuCheck makes other items checkable when it is first used on them.
            const bool checkable = command == kCmdReverse || command == kCmdBookmark;
            action->setCheckable(checkable);
            connect(action, &QAction::triggered, this, [this, action, command](bool checked) {
                // Only SetMenuItemChecked changes a check mark: undo the toggle Qt just made.
                if (action->isCheckable()) action->setChecked(!checked);
                // Sent after the mark is restored, so a receiver that asks IsMenuItemChecked sees
                // the state from before the click.
                SendCommand(command, 0);
            });
            actions_.emplace_back(command, action);
        }
    }
}

void MainWindow::InstallAccelerators(const Accelerator* accelerators, int count) {
    // Old shortcuts have to go first: with two on the same keys Qt reports an ambiguous activation
    // and emits activated for neither.
    for (QObject* s : shortcuts_) delete s;
    shortcuts_.clear();
    for (int i = 0; i < count; ++i) {
        const Accelerator a = accelerators[i];
        if (QtKey(a.key) == 0) continue;
        // A window shortcut: inactive while a modal dialog (another window) is the active one.
        auto* shortcut = new QShortcut(SequenceOf(a), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        const unsigned command = a.command;
        connect(shortcut, &QShortcut::activated, this,
                [this, command] { SendCommand(command, 1); });
        shortcuts_.push_back(shortcut);
    }
}

// One command may belong to several menu items. For a command without an item the result is empty,
// so setting a mark does nothing and asking for it gives false.
std::vector<QAction*> MainWindow::ActionsFor(unsigned command) const {
    std::vector<QAction*> found;
    for (const auto& [c, a] : actions_)
        if (c == command) found.push_back(a);
    return found;
}

void MainWindow::SetMenuCheck(unsigned command, bool checked) {
    for (QAction* a : ActionsFor(command)) {
        // setChecked has no effect on an action that is not checkable. Neither call emits
        // triggered, so no command is sent from here.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

bool MainWindow::MenuCheck(unsigned command) const {
    const auto found = ActionsFor(command);
    // The first item speaks for the others, since SetMenuCheck gives them all the same mark.
    return !found.empty() && found.front()->isChecked();
}

// Sees only keys that no active shortcut has taken, because Qt matches shortcuts before it
// delivers the key press.
void MainWindow::ForwardKey(QKeyEvent* event) {
    const unsigned vk = VirtualKeyOf(event->key());
    if (vk == 0) return;
    if (!events_) {
        Send(kWmKeyDown, vk, 0);
    } else if (!destroyed_) {
        events_->key(HandleOf(this), vk);
        ShowDrawn();
    }
    // F1 is delivered as a key first and then as a help request, which goes to the procedure on
    // either route. If the key closed the window, Send drops the request.
    if (vk == kVkF1) Send(kWmHelp, 0, 0);
}

void MainWindow::ForwardWheel(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    SendWheel(delta);
    // An accepted wheel event does not travel on to the parent; otherwise a turn over the view
    // could reach the main window as well and scroll twice.
    event->accept();
}

// The bar reports what the user wants but does not move by itself for steps and pages; the
// receiver answers by setting the new position. With value 10 and page step 5, a page down sends
// position 15 while the slider is put back to 10.
void ConnectScrollBar(QScrollBar* bar, std::function<void(unsigned, int)> send) {
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, send](int action) {
        unsigned request;
        if (!ScrollRequestOf(action, request)) return;
        // Qt has already moved the slider position but not yet the value, so the requested
        // position must be read before the next line resets it.
        const int position = bar->sliderPosition();
        // A dragged thumb is left alone, since it has to stay under the pointer.
        if (request != kSbThumbTrack) bar->setSliderPosition(bar->value());
        send(request, position);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, send] {
        // A drag ends with its final position, followed by the end marker.
        send(kSbThumbPosition, bar->sliderPosition());
        send(kSbEndScroll, 0);
    });
    // Slider actions have been answered (and the bar set back) before the slider commits its
    // value, so a value change that still gets here came without one: "Scroll here".
    QObject::connect(bar, &QAbstractSlider::valueChanged, bar, [send](int value) {
        send(kSbThumbPosition, value);
        send(kSbEndScroll, 0);
    });
}

void MainWindow::resizeEvent(QResizeEvent*) {
    LayoutChildren();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The procedure decides: its default is DestroyWindow, which removes the widget.
    event->ignore();
    // With the event ignored, Qt keeps the window open unless handling this message destroys it.
    Send(kWmClose, 0, 0);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    ForwardKey(event);
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    ForwardWheel(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || destroyed_) return;
    // A state change also comes from maximising or full screen, so the stored flag is needed to
    // recognise the moment of minimising or restoring.
    const bool minimized = isMinimized();
    if (minimized && !minimized_) view_->SendMinimized();
    // Restoring may bring back the same size and thus no resize event, so the size and paint
    // messages are sent explicitly to replace the 0 x 0 report.
    if (!minimized && minimized_ && view_->isVisible()) view_->Reshape();
    minimized_ = minimized;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over the scroll bar scrolls the view, as it does anywhere else in the window.
    if (watched == scrollBar_ && event->type() == QEvent::Wheel) {
        ForwardWheel(static_cast<QWheelEvent*>(event));
        // Consuming the event keeps the scroll bar from moving on its own as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

MainWindow* MainWindowOf(WindowHandle window) {
    // Gives null for a handle to another kind of widget, such as a toolbar; callers use that to
    // tell the cases apart.
    return qobject_cast<MainWindow*>(WidgetOf(window));
}

const std::vector<QPointer<MainWindow>>& MainWindows() {
    return g_mainWindows;
}

}  // namespace qt

// ---- window-host functions ---------------------------------------------------------------------

using qt::MainWindow;
using qt::MainWindowOf;
using qt::WidgetOf;

WindowHandle CreateMainWindow(const MainWindowSpec& windowClass) {
    auto* window = new MainWindow(windowClass);
    window->setWindowIconText(QString::fromUtf8(windowClass.title));
    window->setWindowIcon(qt::MainIcon());
    QApplication::setWindowIcon(window->windowIcon());  // the reader's dialogs carry it too
    // The procedure refuses the window by returning -1. It is then deleted directly, without a
    // kWmDestroy, and the caller gets null. On success the window is returned without being shown.
    if (window->Send(kWmCreate, 0, 0) == -1) {
        delete window;
        return nullptr;
    }
    return qt::HandleOf(window);
}

LResult DefWindowProc(WindowHandle window, unsigned message, WParam, LParam) {
    // Closing is the only message with a default action; the rest just yield 0.
    if (message == kWmClose) DestroyWindow(window);
    return 0;
}

LResult SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    // Runs the procedure before returning, with no queue in between; a window that is not a main
    // window answers 0.
    if (MainWindow* main = MainWindowOf(window)) return main->Send(message, wParam, lParam);
    return 0;
}

void DestroyWindow(WindowHandle window) {
    if (MainWindow* main = MainWindowOf(window)) {
        main->Destroy();
    } else if (QWidget* w = WidgetOf(window)) {
        w->hide();
        w->deleteLater();
    }
}

void UpdateWindow(WindowHandle window) {
    // repaint() paints at once, where update() would wait for the event loop.
    if (QWidget* w = WidgetOf(window)) w->repaint();
}

Rect GetClientRect(WindowHandle window) {
    if (MainWindow* main = MainWindowOf(window)) {
        // Brings the children up to date with the window's present size, in case its resize event
        // is still pending. The result is the view's area, without menu and scroll bar.
        main->LayoutChildren();
        return Rect{0, 0, main->view()->width(), main->view()->height()};
    }
    if (QWidget* w = WidgetOf(window)) return Rect{0, 0, w->width(), w->height()};
    return Rect{};
}

SurfaceHandle GetDC(WindowHandle window) {
    // The window's own surface, the same on every call: fonts and colours selected into it stay.
    if (MainWindow* main = MainWindowOf(window)) return main->view()->surface();
    return nullptr;
}

void ReleaseDC(WindowHandle, SurfaceHandle) {
    // The window's surface lives as long as the window; what was drawn shows when the loop idles.
}

SurfaceHandle BeginPaint(WindowHandle window) {
    // Painting uses the same lasting surface as GetDC, so there is nothing to acquire here or to
    // give back in EndPaint.
    return GetDC(window);
}

void EndPaint(WindowHandle window, SurfaceHandle surface) {
    ReleaseDC(window, surface);
}

void SetVerticalScrollInfo(WindowHandle window, int minimum, int maximum, int position,
                           bool redraw) {
    MainWindow* main = MainWindowOf(window);
    if (!main || !main->scrollBar()) return;
    QScrollBar* bar = main->scrollBar();
    // Without the block, setting the value would emit valueChanged, and ConnectScrollBar would
    // send the program's own change back as a scroll by the user.
    const QSignalBlocker block(bar);
    // A maximum below the minimum collapses to an empty range: 0 and -1 give 0 to 0, and the bar
    // is disabled.
    bar->setRange(minimum, std::max(minimum, maximum));
    bar->setValue(position);
    bar->setSliderPosition(position);
    // An empty range leaves nothing to scroll: the bar stays in place, greyed.
    bar->setEnabled(maximum > minimum);
    if (redraw) bar->update();
}

WindowHandle CreateToolbar(WindowHandle parent, int controlId, int /*bitmapId*/,
                           const ToolbarButton* buttons, int count) {
    MainWindow* main = MainWindowOf(parent);
    if (!main) return nullptr;
    auto* bar = new qt::ToolBar(main->view(), main, controlId, buttons, count);
    bar->setGeometry(0, 0, main->view()->width(), qt::ToolBar::kHeight);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    bar->show();
    return qt::HandleOf(bar);
}

int GetToolbarHeight(WindowHandle toolbar) {
    QWidget* w = WidgetOf(toolbar);
    return w ? w->height() : 0;
}

void MoveToolbar(WindowHandle toolbar, int x, int y, int width, int height, bool repaint) {
    QWidget* w = WidgetOf(toolbar);
    if (!w) return;
    // Negative sizes, as a caller's subtraction may produce in a small window, are raised to 0.
    w->setGeometry(x, y, std::max(0, width), std::max(0, height));
    if (repaint) w->update();
}

MenuHandle GetMenu(WindowHandle window) {
    MainWindow* main = MainWindowOf(window);
    // The menu handle is the main window's own address, which the menu item functions cast back,
    // so it must not be used after the window is gone.
    return main ? reinterpret_cast<MenuHandle>(main) : nullptr;
}

bool IsMenuItemChecked(MenuHandle menu, unsigned command) {
    auto* main = reinterpret_cast<MainWindow*>(menu);
    return main && main->MenuCheck(command);
}

void SetMenuItemChecked(MenuHandle menu, unsigned command, bool checked) {
    if (auto* main = reinterpret_cast<MainWindow*>(menu)) main->SetMenuCheck(command, checked);
}

int RunMessageLoop(const Accelerator* accelerators, int count) {
    // Stored first, so that a window opened while the loop runs finds the table in its
    // constructor; the loop below serves those that exist already.
    qt::g_accelerators.assign(accelerators, accelerators + std::max(0, count));
    for (const auto& w : qt::MainWindows())
        if (w) w->InstallAccelerators(accelerators, count);
    // A shutdown during start-up (memory ran out while the settings were read) may have had its
    // quit taken by the first-run dialog's loop.
    if (int code = 0; qt::QuitDelivered(&code)) return code;
    return QApplication::exec();
}

// ---- foreground --------------------------------------------------------------------------------

WindowHandle GetForegroundWindow() {
    // Qt reports no active window while another application has the focus; an open dialog counts
    // as the active one.
    return qt::HandleOf(QApplication::activeWindow());
}

WindowHandle GetParent(WindowHandle window) {
    QWidget* w = WidgetOf(window);
    return w ? qt::HandleOf(w->parentWidget()) : nullptr;
}

void SetForegroundWindow(WindowHandle window) {
    QWidget* w = WidgetOf(window);
    if (!w) return;
    // Clears only the minimised bit, so a maximised window comes back maximised.
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    // raise() changes just the stacking order; the keyboard focus has to be requested separately.
    w->activateWindow();
}

}  // namespace tavrel
