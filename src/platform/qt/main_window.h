// The Qt widgets behind the window-host family (Qt side only).
//
//   MainWindow   the top-level window: menu bar across the top, the client area (ViewWidget)
//                below it, the vertical scroll bar beside the client area (right, or left), laid
//                out by hand so that the client size is known before the window is first shown.
//   ViewWidget   the client area. It shows an off-screen image that stands for the window's
//                surface: the window has one surface over that image (as a window class with its
//                own device context has), GetDC and BeginPaint hand out that surface, and what is
//                drawn on it is shown at once. A size change or the first show erases the image
//                white and sends WM_SIZE, then WM_PAINT. Wheel and left clicks become messages.
//   ToolBar      the row of push buttons, a child of the client area at its top.
//
// Every event handler only turns the event into the window message and hands it to the
// reader's window procedure through MainWindow::Send; nothing here decides what a key or a click
// means.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "platform/window_host.h"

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
    // Makes the image match the widget's size and pixel ratio, erases it white and sends WM_SIZE
    // and WM_PAINT, as a size change does.
    void Reshape();
    // The window was minimised: WM_SIZE with 0 by 0; the image stays as it is.
    void SendMinimized();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    MainWindow* owner_;
    SurfaceHandle surface_ = nullptr;
    qint64 shownKey_ = 0;  // the image's cache key when it was last shown
    bool shaped_ = false;  // Reshape ran at least once while visible
    bool firstPaintReported_ = false;
};

class ToolBar : public QWidget {
  public:
    ToolBar(QWidget* parent, MainWindow* target, int controlId, const ToolbarButton* buttons,
            int count);
    static constexpr int kHeight = 28;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class MainWindow : public QWidget {
    Q_OBJECT

  public:
    explicit MainWindow(const MainWindowSpec& windowClass);
    ~MainWindow() override;

    // Hands a message to the window procedure (nothing once the window is destroyed) and shows
    // what it drew.
    LResult Send(unsigned message, WParam wParam, LParam lParam);
    // The window's input: handed to the window class's typed events when it has them, else sent
    // as messages (keys: ForwardKey). `code` is the command's source (0 menu, 1 accelerator).
    void SendSize(int width, int height);
    void SendWheel(int delta);
    void SendScroll(unsigned request, int position);
    void SendCommand(unsigned command, unsigned code);
    // WM_DESTROY, then the widget goes away once the current event is done.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    ViewWidget* view() { return view_; }
    QScrollBar* scrollBar() { return scrollBar_; }
    QMenuBar* menuBar() { return menuBar_; }
    // Places the menu bar, the client area and the scroll bar for the current size.
    void LayoutChildren();
    // The reader's accelerators as window shortcuts of this window.
    void InstallAccelerators(const Accelerator* accelerators, int count);
    std::vector<QAction*> ActionsFor(unsigned command) const;
    void SetMenuCheck(unsigned command, bool checked);
    bool MenuCheck(unsigned command) const;
    // Turns a key press into the key event (and F1 into WM_HELP).
    void ForwardKey(QKeyEvent* event);
    void ForwardWheel(QWheelEvent* event);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenu();

    // Shows what the reader drew (nothing once the window is destroyed).
    void ShowDrawn();

    WindowProc proc_;
    const MainWindowEvents* events_;
    bool scrollBarLeft_;
    bool destroyed_ = false;
    bool minimized_ = false;
    QMenuBar* menuBar_ = nullptr;
    ViewWidget* view_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    std::vector<std::pair<unsigned, QAction*>> actions_;
    std::vector<QObject*> shortcuts_;
};

// Icon 101 at the sizes the desktop asks for (src/resources/icon*.xpm).
QIcon MainIcon();
// Image `index` of the toolbar strip (bitmap 114), crisp at 1x and 2x.
QIcon ToolbarImage(int index);

// The main window's size before a stored placement applies: 760 x 560, within nine tenths of the
// screen's work area at any scale factor.
QSize DefaultWindowSize(const QScreen* screen);

// The MainWindow behind a handle, or null when the handle is another kind of window.
MainWindow* MainWindowOf(WindowHandle window);
// Every live main window (one in the program; tests may make more).
const std::vector<QPointer<MainWindow>>& MainWindows();

}  // namespace tavrel::qt
