// The Qt widgets behind the window family (Qt side only).
//
//   MainWindow   the top-level window: menu bar across the top, the client area (ViewWidget)
//                below it, the vertical scroll bar beside the client area (right, or left), laid
//                out by hand so that the client size is known before the window is first shown.
//   ViewWidget   the client area. It shows an off-screen image that stands for the window's
//                surface: the window has one surface over that image, WindowSurface hands it out,
//                and what is drawn on it is shown at once. A size change or the first show erases
//                the image white and calls the reader's `resized`, then `paint`.
//   ToolBar      the row of push buttons, a child of the client area at its top.
//
// Every event handler only turns the Qt event into the reader's typed input (platform/input.h)
// and calls the one handler of the window's table for it; nothing here decides what a key or a
// click means.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <vector>

#include "platform/window.h"

class QMenuBar;
class QScrollBar;
class QAction;
class QScreen;

namespace tavrel::qt {

class MainWindow;

class ViewWidget : public QWidget {
  public:
    explicit ViewWidget(MainWindow* owner);
    ~ViewWidget() override;
    // The window's surface: the image shown, in logical pixels at the screen's pixel ratio.
    SurfaceHandle surface() const { return surface_; }
    // Schedules a repaint when something was drawn on the surface since it was last shown.
    void ShowDrawing();
    // Makes the image match the widget's size and pixel ratio, erases it white and has the reader
    // resize and paint, as a size change does.
    void Reshape();
    // The window was minimised: the reader hears 0 by 0; the image stays as it is.
    void SendMinimized();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    MainWindow* owner_;
    SurfaceHandle surface_ = nullptr;
    qint64 shownKey_ = 0;  // the image's cache key when it was last shown
    bool shaped_ = false;  // Reshape ran at least once while visible
    bool firstPaintReported_ = false;
    bool pressed_ = false;  // the left button went down here and is still held
};

class ToolBar : public QWidget {
  public:
    ToolBar(QWidget* parent, MainWindow* target, int controlId, const ToolbarButton* buttons,
            int count);
    static constexpr int kHeight = 28;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // A new palette (a dark or a light theme) gives the buttons the images drawn for it.
    void changeEvent(QEvent* event) override;

  private:
    void SetImages();
    std::vector<std::pair<QToolButton*, int>> images_;  // each button and its image
    bool dark_ = false;
};

class MainWindow : public QWidget {
    Q_OBJECT

  public:
    explicit MainWindow(const MainWindowClass& windowClass);
    ~MainWindow() override;

    // The reader's handlers, each called once for its input and what it drew shown after;
    // nothing is called once the window is destroyed.
    bool DeliverCreated();
    void DeliverClose();
    void DeliverResize(int width, int height);
    void DeliverPaint();
    // The key handler, and for F1 the help handler after it; Key::None goes nowhere.
    void DeliverKey(KeyPress press);
    void DeliverWheel(int delta, Modifiers modifiers);
    void DeliverScroll(Scroll action, int position);
    // The left button: down (with the modifiers held), moved while held, up.
    void DeliverClick(int x, int y, Modifiers modifiers);
    void DeliverDrag(int x, int y);
    void DeliverRelease(int x, int y);
    void DeliverMouseButton(MouseButton button);
    void DeliverCommand(Command command);
    // The reader's `destroyed`, then the widget goes away once the current event is done.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    ViewWidget* view() { return view_; }
    QScrollBar* scrollBar() { return scrollBar_; }
    QMenuBar* menuBar() { return menuBar_; }
    // Places the menu bar, the client area and the scroll bar for the current size.
    void LayoutChildren();
    // The reader's accelerators as window shortcuts of this window.
    void InstallAccelerators(const Accelerator* accelerators, int count);
    std::vector<QAction*> ActionsFor(Command command) const;
    void SetMenuCheck(Command command, bool checked);
    bool MenuCheck(Command command) const;
    void SetMenuEnabled(Command command, bool enabled);
    bool MenuEnabled(Command command) const;
    void ForwardWheel(QWheelEvent* event);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void BuildMenu();
    // Calls `handler` with this window and `args`, then shows what it drew; nothing once the
    // window is destroyed or without a handler.
    template <typename... Params, typename... Args>
    void Call(void (*handler)(WindowHandle, Params...), Args... args);
    // Shows what the reader drew (nothing once the window is destroyed).
    void ShowDrawn();

    const MainWindowHandlers* handlers_;
    bool scrollBarLeft_;
    bool destroyed_ = false;
    bool minimized_ = false;
    QMenuBar* menuBar_ = nullptr;
    ViewWidget* view_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    std::vector<std::pair<Command, QAction*>> actions_;
    std::vector<QObject*> shortcuts_;
};

// Icon 101 at the sizes the desktop asks for (src/resources/icon*.xpm).
QIcon MainIcon();
// Image `index` of the toolbar strip (bitmap 114) as drawn at every size: a 16-pixel icon whose
// pixmaps carry the device pixel ratio they were drawn for (20 pixels at 1.25, 24 at 1.5, 32 at
// 2, 48 at 3), so that Qt shows each at one image pixel a screen pixel. `dark`: the images for a
// dark toolbar.
QIcon ToolbarImage(int index, bool dark);
// Whether `palette` is a dark one (its window colour darker than mid grey).
bool IsDarkPalette(const QPalette& palette);

// The main window's size before a stored placement applies: 760 x 560, within nine tenths of the
// screen's work area at any scale factor.
QSize DefaultWindowSize(const QScreen* screen);

// The MainWindow behind a handle, or null when the handle is another kind of window.
MainWindow* MainWindowOf(WindowHandle window);
// Every live main window (one in the program; tests may make more).
const std::vector<QPointer<MainWindow>>& MainWindows();

}  // namespace tavrel::qt
