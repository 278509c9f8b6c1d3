// Window family on Qt Widgets: the main window, its client image, scroll bar, menu bar,
// accelerators and toolbar; the foreground window.
//
// Sections: key codes | ViewWidget | MainWindow | window functions
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_translate.h"
#include "platform/qt/qt_window.h"
#include "resources/menu.h"

namespace tavrel {
namespace qt {

// ---- key codes ---------------------------------------------------------------------------------

namespace {

// The one table between Qt's keys and the reader's; letters and function keys are ranges.
struct KeyPair {
    int qt;
    Key key;
};
constexpr KeyPair kKeys[] = {
    {Qt::Key_Return, Key::Enter},
    {Qt::Key_Enter, Key::Enter},
    {Qt::Key_Escape, Key::Escape},
    {Qt::Key_Tab, Key::Tab},
    {Qt::Key_Backtab, Key::Tab},
    {Qt::Key_Space, Key::Space},
    {Qt::Key_Backspace, Key::Backspace},
    {Qt::Key_Delete, Key::Delete},
    {Qt::Key_Insert, Key::Insert},
    {Qt::Key_Left, Key::Left},
    {Qt::Key_Right, Key::Right},
    {Qt::Key_Up, Key::Up},
    {Qt::Key_Down, Key::Down},
    {Qt::Key_PageUp, Key::PageUp},
    {Qt::Key_PageDown, Key::PageDown},
    {Qt::Key_Home, Key::Home},
    {Qt::Key_End, Key::End},
    {Qt::Key_Plus, Key::Plus},
    {Qt::Key_Minus, Key::Minus},
    {Qt::Key_Equal, Key::Equal},
    {Qt::Key_0, Key::Digit0},
};

Key KeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return LetterKey(static_cast<char>('A' + (qtKey - Qt::Key_A)));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return FunctionKey(qtKey - Qt::Key_F1 + 1);
    for (const KeyPair& p : kKeys)
        if (p.qt == qtKey) return p.key;
    return Key::None;
}

Modifiers ModifiersOf(Qt::KeyboardModifiers held) {
    Modifiers m = Modifiers::None;
    if (held & Qt::ShiftModifier) m = m | Modifiers::Shift;
    if (held & Qt::ControlModifier) m = m | Modifiers::Control;
    if (held & Qt::AltModifier) m = m | Modifiers::Alt;
    return m;
}

}  // namespace

KeyPress KeyPressOf(const QKeyEvent& event) {
    return KeyPress{KeyOf(event.key()), ModifiersOf(event.modifiers())};
}

int QtKeyOf(Key key) {
    if (key >= Key::A && key <= Key::Z)
        return Qt::Key_A + (static_cast<int>(key) - static_cast<int>(Key::A));
    if (key >= Key::F1 && key <= Key::F12)
        return Qt::Key_F1 + (static_cast<int>(key) - static_cast<int>(Key::F1));
    for (const KeyPair& p : kKeys)
        if (p.key == key) return p.qt;  // the first of a key's Qt keys
    return 0;
}

namespace {

std::vector<QPointer<MainWindow>> g_mainWindows;
std::vector<Accelerator> g_accelerators;

QKeySequence SequenceOf(const KeyPress& press) {
    int combined = QtKeyOf(press.key);
    if (press.control()) combined |= Qt::CTRL;
    if (press.alt()) combined |= Qt::ALT;
    if (press.shift()) combined |= Qt::SHIFT;
    return QKeySequence(combined);
}

// The reader's scroll action for a QScrollBar action; false for actions it has none for (they
// are not forwarded).
bool ScrollActionOf(int action, Scroll& out) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            out = Scroll::LineUp;
            return true;
        case QAbstractSlider::SliderSingleStepAdd:
            out = Scroll::LineDown;
            return true;
        case QAbstractSlider::SliderPageStepSub:
            out = Scroll::PageUp;
            return true;
        case QAbstractSlider::SliderPageStepAdd:
            out = Scroll::PageDown;
            return true;
        case QAbstractSlider::SliderToMinimum:
            out = Scroll::Top;
            return true;
        case QAbstractSlider::SliderToMaximum:
            out = Scroll::Bottom;
            return true;
        case QAbstractSlider::SliderMove:
            out = Scroll::ThumbTrack;
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---- ViewWidget --------------------------------------------------------------------------------

ViewWidget::ViewWidget(MainWindow* owner) : QWidget(owner), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    surface_ = CreateImageSurface(QSize(1, 1), devicePixelRatioF());
    // Drawing can happen outside this window's messages (a dialog that highlights a search hit
    // in the view): whenever the event loop goes idle, what was drawn is shown.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &ViewWidget::ShowDrawing);
}

ViewWidget::~ViewWidget() {
    DestroySurface(surface_);
}

void ViewWidget::ShowDrawing() {
    const QImage* image = SurfaceImage(surface_);
    if (image && image->cacheKey() != shownKey_) update();
}

void ViewWidget::Reshape() {
    ResizeImageSurface(surface_, size(), devicePixelRatioF());
    shaped_ = true;
    owner_->DeliverResize(width(), height());
    owner_->DeliverPaint();
}

void ViewWidget::SendMinimized() {
    owner_->DeliverResize(0, 0);
}

void ViewWidget::paintEvent(QPaintEvent* event) {
    const QImage* image = SurfaceImage(surface_);
    if (shaped_ && image && !qFuzzyCompare(image->devicePixelRatio(), devicePixelRatioF())) {
        Reshape();  // moved to a screen of another pixel ratio
        image = SurfaceImage(surface_);
    }
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (image) {
        const qreal ratio = image->devicePixelRatio();
        const QRect r = event->rect();
        painter.drawImage(r.topLeft(), *image, QRectF(r.topLeft() * ratio, r.size() * ratio));
        shownKey_ = image->cacheKey();
    }
    if (!firstPaintReported_) {
        firstPaintReported_ = true;
        if (qEnvironmentVariableIntValue("TAVREL_REPORT_FIRST_PAINT") == 1) {
            // Wall-clock microseconds, so that the start-up benchmark can subtract its exec time,
            // and the CPU microseconds of the whole process (every thread) so far.
            timespec now{}, cpu{};
            clock_gettime(CLOCK_REALTIME, &now);
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            std::fprintf(stderr, "first-paint %lld %lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000,
                         static_cast<long long>(cpu.tv_sec) * 1000000LL + cpu.tv_nsec / 1000);
            std::fflush(stderr);
        }
    }
}

void ViewWidget::resizeEvent(QResizeEvent*) {
    if (isVisible()) Reshape();
}

void ViewWidget::showEvent(QShowEvent*) {
    if (!shaped_) Reshape();
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        owner_->DeliverMouseButton(event->button() == Qt::BackButton ? MouseButton::Back
                                                                     : MouseButton::Forward);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    if (p.x() < 0 || p.y() < 0) return;
    pressed_ = true;
    owner_->DeliverClick(p.x(), p.y(), ModifiersOf(event->modifiers()));
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint p = event->position().toPoint();
    owner_->DeliverDrag(p.x(), p.y());
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    const QPoint p = event->position().toPoint();
    owner_->DeliverRelease(p.x(), p.y());
}

void ViewWidget::wheelEvent(QWheelEvent* event) {
    owner_->ForwardWheel(event);
}

// ---- MainWindow --------------------------------------------------------------------------------

QSize DefaultWindowSize(const QScreen* screen) {
    // 760 x 560 at a scale factor of 1; with a larger factor the same logical size can be larger
    // than the screen (1520 x 1120 device pixels at 2 on a 1280 x 900 screen). The frame is not
    // known before the window manager adds it: a tenth of the work area is left for it.
    QSize size(760, 560);
    if (screen == nullptr) return size;
    const QSize area = screen->availableGeometry().size();
    return size.boundedTo(QSize(area.width() * 9 / 10, area.height() * 9 / 10)).expandedTo({1, 1});
}

MainWindow::MainWindow(const MainWindowClass& windowClass)
    : handlers_(windowClass.handlers), scrollBarLeft_(windowClass.scrollBarLeft) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString::fromUtf8(windowClass.title));
    setObjectName(QString::fromUtf8(windowClass.className));
    setFocusPolicy(Qt::StrongFocus);
    view_ = new ViewWidget(this);
    // The text view keeps its own left-to-right layout under a right-to-left interface; only the
    // menu bar follows the interface's direction.
    view_->setLayoutDirection(Qt::LeftToRight);
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    BuildMenu();
    if (windowClass.verticalScrollBar || windowClass.scrollBarLeft) {
        scrollBar_ = new QScrollBar(Qt::Vertical, this);
        scrollBar_->setFocusPolicy(Qt::NoFocus);
        scrollBar_->setRange(0, 0);
        scrollBar_->setPageStep(1);
        scrollBar_->installEventFilter(this);
        ConnectScrollBar(scrollBar_,
                         [this](Scroll action, int position) { DeliverScroll(action, position); });
    }
    // The platform's default size, replaced by the stored placement when there is one.
    resize(DefaultWindowSize(QGuiApplication::primaryScreen()));
    LayoutChildren();
    g_mainWindows.push_back(this);
    InstallAccelerators(g_accelerators.data(), static_cast<int>(g_accelerators.size()));
}

MainWindow::~MainWindow() {
    std::erase_if(g_mainWindows, [this](const QPointer<MainWindow>& w) { return !w || w == this; });
}

template <typename... Params, typename... Args>
void MainWindow::Call(void (*handler)(WindowHandle, Params...), Args... args) {
    if (destroyed_ || handler == nullptr) return;
    handler(HandleOf(this), args...);
    ShowDrawn();
}

void MainWindow::ShowDrawn() {
    if (view_ && !destroyed_) view_->ShowDrawing();
}

bool MainWindow::DeliverCreated() {
    const bool opened = handlers_->created == nullptr || handlers_->created(HandleOf(this));
    ShowDrawn();
    return opened;
}

void MainWindow::DeliverClose() {
    Call(handlers_->closing);
}

void MainWindow::DeliverResize(int width, int height) {
    Call(handlers_->resized, width, height);
}

void MainWindow::DeliverPaint() {
    Call(handlers_->paint, view_->surface());
}

void MainWindow::DeliverKey(KeyPress press) {
    if (destroyed_ || press.key == Key::None) return;
    if (handlers_->key) handlers_->key(HandleOf(this), press);
    ShowDrawn();
    if (press.key == Key::F1) Call(handlers_->help);
}

void MainWindow::DeliverWheel(int delta, Modifiers modifiers) {
    Call(handlers_->wheel, delta, modifiers);
}

void MainWindow::DeliverScroll(Scroll action, int position) {
    Call(handlers_->scroll, action, position);
}

void MainWindow::DeliverClick(int x, int y, Modifiers modifiers) {
    Call(handlers_->click, x, y, modifiers);
}

void MainWindow::DeliverDrag(int x, int y) {
    Call(handlers_->drag, x, y);
}

void MainWindow::DeliverRelease(int x, int y) {
    Call(handlers_->release, x, y);
}

void MainWindow::DeliverMouseButton(MouseButton button) {
    Call(handlers_->mouseButton, button);
}

void MainWindow::DeliverCommand(Command command) {
    if (destroyed_ || handlers_->command == nullptr) return;
    handlers_->command(HandleOf(this), command);  // an unknown command is simply not carried out
    ShowDrawn();
}

void MainWindow::Destroy() {
    if (destroyed_) return;
    if (handlers_->destroyed) handlers_->destroyed(HandleOf(this));
    destroyed_ = true;
    hide();
    deleteLater();
}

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
        QMenu* menu = menuBar_->addMenu(Translate(kMenuContext, popup.label));
        for (int i = 0; i < popup.count; ++i) {
            const MenuItemSpec& item = popup.items[i];
            if (item.command == Command{}) {
                menu->addSeparator();
                continue;
            }
            // QMenu shows what follows the tab right-aligned, as the shortcut column; the keys
            // themselves are the accelerators, so the action holds no shortcut of its own.
            QAction* action = menu->addAction(Translate(kMenuContext, item.text));
            const Command command = item.command;
            const bool checkable = command == kCmdReverse || command == kCmdBookmark ||
                                   command == kCmdPageFollowDesktop || command == kCmdPageLight ||
                                   command == kCmdPageDark;
            action->setCheckable(checkable);
            connect(action, &QAction::triggered, this, [this, action, command](bool checked) {
                // Only SetMenuItemChecked changes a check mark: undo the toggle Qt just made.
                if (action->isCheckable()) action->setChecked(!checked);
                DeliverCommand(command);
            });
            actions_.emplace_back(command, action);
        }
    }
}

void MainWindow::InstallAccelerators(const Accelerator* accelerators, int count) {
    for (QObject* s : shortcuts_) delete s;
    shortcuts_.clear();
    for (int i = 0; i < count; ++i) {
        const Accelerator a = accelerators[i];
        if (QtKeyOf(a.press.key) == 0) continue;
        // A window shortcut: inactive while a modal dialog (another window) is the active one.
        // Qt matches it also where the keyboard layout types no Latin letters.
        auto* shortcut = new QShortcut(SequenceOf(a.press), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        const Command command = a.command;
        connect(shortcut, &QShortcut::activated, this,
                [this, command] { DeliverCommand(command); });
        shortcuts_.push_back(shortcut);
    }
}

std::vector<QAction*> MainWindow::ActionsFor(Command command) const {
    std::vector<QAction*> found;
    for (const auto& [c, a] : actions_)
        if (c == command) found.push_back(a);
    return found;
}

void MainWindow::SetMenuCheck(Command command, bool checked) {
    for (QAction* a : ActionsFor(command)) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

void MainWindow::SetMenuEnabled(Command command, bool enabled) {
    for (QAction* a : ActionsFor(command)) a->setEnabled(enabled);
}

bool MainWindow::MenuEnabled(Command command) const {
    const auto found = ActionsFor(command);
    return !found.empty() && found.front()->isEnabled();
}

bool MainWindow::MenuCheck(Command command) const {
    const auto found = ActionsFor(command);
    return !found.empty() && found.front()->isChecked();
}

void MainWindow::ForwardWheel(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    DeliverWheel(delta, ModifiersOf(event->modifiers()));
    event->accept();
}

void SetScrollBarRange(QScrollBar* bar, int minimum, int maximum, int position, bool redraw) {
    if (!bar) return;
    const QSignalBlocker block(bar);
    bar->setRange(minimum, std::max(minimum, maximum));
    bar->setValue(position);
    bar->setSliderPosition(position);
    // An empty range leaves nothing to scroll: the bar stays in place, greyed.
    bar->setEnabled(maximum > minimum);
    if (redraw) bar->update();
}

void ConnectScrollBar(QScrollBar* bar, std::function<void(Scroll, int)> send) {
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, send](int sliderAction) {
        Scroll action;
        if (!ScrollActionOf(sliderAction, action)) return;
        const int position = bar->sliderPosition();
        if (action != Scroll::ThumbTrack) bar->setSliderPosition(bar->value());
        send(action, position);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, send] {
        send(Scroll::ThumbPosition, bar->sliderPosition());
        send(Scroll::EndScroll, 0);
    });
    // Slider actions have been answered (and the bar set back) before the slider commits its
    // value, so a value change that still gets here came without one: "Scroll here".
    QObject::connect(bar, &QAbstractSlider::valueChanged, bar, [send](int value) {
        send(Scroll::ThumbPosition, value);
        send(Scroll::EndScroll, 0);
    });
}

void MainWindow::resizeEvent(QResizeEvent*) {
    LayoutChildren();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The reader decides; its DestroyWindow removes the widget.
    event->ignore();
    DeliverClose();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    DeliverKey(KeyPressOf(*event));
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    ForwardWheel(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if ((event->type() == QEvent::PaletteChange ||
         event->type() == QEvent::ApplicationPaletteChange) &&
        !destroyed_)
        Call(handlers_->paletteChanged);
    if (event->type() != QEvent::WindowStateChange || destroyed_) return;
    const bool minimized = isMinimized();
    if (minimized && !minimized_) view_->SendMinimized();
    if (!minimized && minimized_ && view_->isVisible()) view_->Reshape();
    minimized_ = minimized;
}

bool MainWindow::event(QEvent* event) {
    // Each native window Qt makes for this one gets the desktop's window class.
    if (event->type() == QEvent::WinIdChange) SetDesktopClass(this);
    return QWidget::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over the scroll bar scrolls the view, as it does anywhere else in the window.
    if (watched == scrollBar_ && event->type() == QEvent::Wheel) {
        ForwardWheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

MainWindow* MainWindowOf(WindowHandle window) {
    return qobject_cast<MainWindow*>(WidgetOf(window));
}

const std::vector<QPointer<MainWindow>>& MainWindows() {
    return g_mainWindows;
}

}  // namespace qt

// ---- window functions --------------------------------------------------------------------------

using qt::MainWindow;
using qt::MainWindowOf;
using qt::WidgetOf;

WindowHandle OpenMainWindow(const MainWindowClass& windowClass) {
    auto* window = new MainWindow(windowClass);
    window->setWindowIconText(QString::fromUtf8(windowClass.title));
    window->setWindowIcon(qt::MainIcon());
    QApplication::setWindowIcon(window->windowIcon());  // the reader's dialogs carry it too
    if (!window->DeliverCreated()) {
        delete window;
        return nullptr;
    }
    return qt::HandleOf(window);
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
    // The image is painted at the first show and at every size change: only showing is left.
    if (QWidget* w = WidgetOf(window)) w->repaint();
}

Rect GetClientRect(WindowHandle window) {
    if (MainWindow* main = MainWindowOf(window)) {
        main->LayoutChildren();
        return Rect{0, 0, main->view()->width(), main->view()->height()};
    }
    if (QWidget* w = WidgetOf(window)) return Rect{0, 0, w->width(), w->height()};
    return Rect{};
}

SurfaceHandle WindowSurface(WindowHandle window) {
    if (MainWindow* main = MainWindowOf(window)) return main->view()->surface();
    return nullptr;
}

void SetVerticalScrollInfo(WindowHandle window, int minimum, int maximum, int position,
                           bool redraw) {
    MainWindow* main = MainWindowOf(window);
    if (main) qt::SetScrollBarRange(main->scrollBar(), minimum, maximum, position, redraw);
}

WindowHandle CreateToolbar(WindowHandle parent, int controlId, int /*bitmapId*/,
                           const ToolbarButton* buttons, int count) {
    MainWindow* main = MainWindowOf(parent);
    if (!main) return nullptr;
    auto* bar = new qt::ToolBar(main->view(), main, controlId, buttons, count);
    bar->setGeometry(0, 0, main->view()->width(), qt::ToolBar::kHeight);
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
    w->setGeometry(x, y, std::max(0, width), std::max(0, height));
    if (repaint) w->update();
}

MenuHandle GetMenu(WindowHandle window) {
    MainWindow* main = MainWindowOf(window);
    return main ? reinterpret_cast<MenuHandle>(main) : nullptr;
}

bool IsMenuItemChecked(MenuHandle menu, Command command) {
    auto* main = reinterpret_cast<MainWindow*>(menu);
    return main && main->MenuCheck(command);
}

void SetMenuItemChecked(MenuHandle menu, Command command, bool checked) {
    if (auto* main = reinterpret_cast<MainWindow*>(menu)) main->SetMenuCheck(command, checked);
}

bool IsMenuItemEnabled(MenuHandle menu, Command command) {
    auto* main = reinterpret_cast<MainWindow*>(menu);
    return main && main->MenuEnabled(command);
}

void SetMenuItemEnabled(MenuHandle menu, Command command, bool enabled) {
    if (auto* main = reinterpret_cast<MainWindow*>(menu)) main->SetMenuEnabled(command, enabled);
}

int RunEventLoop(const Accelerator* accelerators, int count) {
    qt::g_accelerators.assign(accelerators, accelerators + std::max(0, count));
    for (const auto& w : qt::MainWindows())
        if (w) w->InstallAccelerators(accelerators, count);
    // The exit sequence ran before the loop (memory ran out during the start): end at once.
    if (const std::optional<int> code = qt::TakeQuitAskedBeforeLoop()) return *code;
    return QApplication::exec();
}

void SetFullScreen(WindowHandle window, bool fullScreen) {
    MainWindow* main = MainWindowOf(window);
    if (main == nullptr || main->isFullScreen() == fullScreen) return;
    // Only the full-screen bit changes: a maximised window comes back maximised.
    main->setWindowState(main->windowState() ^ Qt::WindowFullScreen);
}

bool IsFullScreen(WindowHandle window) {
    MainWindow* main = MainWindowOf(window);
    return main != nullptr && main->isFullScreen();
}

WindowHandle GetParent(WindowHandle window) {
    QWidget* w = WidgetOf(window);
    return w ? qt::HandleOf(w->parentWidget()) : nullptr;
}

}  // namespace tavrel
