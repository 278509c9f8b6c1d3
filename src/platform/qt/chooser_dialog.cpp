// The Choose Section dialog on Qt: a QDialog whose client area is an off-screen image the
// reader's handlers draw the index list into, with a vertical scroll bar on the right. The class
// only forwards events (Enter, Esc, the close box, size, the list's keys, the bar, the wheel and
// clicks, each to its handler) and shows the image; the reader (chooser/choose_dialog.cpp)
// decides everything.
//
// Sections: dialog class | runner
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "platform/message_box.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_window.h"

namespace tavrel {
namespace qt {
namespace {

// ---- dialog class ------------------------------------------------------------------------------

class ChooserDialog : public HostDialog {
  public:
    ChooserDialog(const dlgres::DialogLayout& layout, QWidget* owner,
                  const DialogHandlers& handlers)
        : HostDialog(layout, owner, handlers) {
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        bar_ = new QScrollBar(Qt::Vertical, this);
        bar_->setFocusPolicy(Qt::NoFocus);
        bar_->setRange(0, 0);
        bar_->setPageStep(1);
        ConnectScrollBar(bar_, [this](Scroll action, int position) { Scrolled(action, position); });
        surface_ = CreateImageSurface(ListSize(), devicePixelRatioF());
    }
    ~ChooserDialog() override { DestroySurface(surface_); }

    SurfaceHandle ControlSurface(int id) override {
        return id == kDialogClient ? surface_ : nullptr;
    }
    QScrollBar* ScrollBar() const override { return bar_; }

    void Initialised(bool) override {
        // The placement inside the opening resized a window not shown yet, which announces
        // nothing: bring the image to the final size and let the list follow it once.
        Reshape();
        initialised_ = true;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (const QImage* image = SurfaceImage(surface_)) painter.drawImage(QPoint(0, 0), *image);
    }
    void resizeEvent(QResizeEvent*) override {
        LayoutBar();
        if (initialised_) Reshape();
    }
    void keyPressEvent(QKeyEvent* event) override {
        const KeyPress key = KeyPressOf(*event);
        switch (key.key) {
            case ::tavrel::Key::Escape:
                Cancel();
                return;
            case ::tavrel::Key::Enter:
                Ok();
                return;
            default:
                Key(key);  // the list answers the paging, arrow and end keys, Tab and Space
        }
    }
    // Tab and Shift+Tab move the list's own focus, not Qt's.
    bool focusNextPrevChild(bool) override { return false; }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint p = event->position().toPoint();
        if (p.x() < 0 || p.y() < 0 || p.x() >= ListSize().width()) return;
        Click({p.x(), p.y()});
    }
    void wheelEvent(QWheelEvent* event) override {
        // The wheel asks for lines, as the scroll bar's arrows do: one per notch.
        const int notches = event->angleDelta().y() / 120;
        for (int k = 0; k < std::abs(notches); ++k)
            Scrolled(notches > 0 ? Scroll::LineUp : Scroll::LineDown, 0);
        event->accept();
    }
    void closeEvent(QCloseEvent* event) override {
        // The close box is Cancel; the handler ends the dialog.
        event->ignore();
        Cancel();
    }
    void reject() override { Cancel(); }
    void accept() override { Ok(); }

  private:
    QSize ListSize() const {
        return QSize(std::max(1, width() - BarWidth()), std::max(1, height()));
    }
    int BarWidth() const { return GetVerticalScrollBarWidth(); }

    void LayoutBar() { bar_->setGeometry(width() - BarWidth(), 0, BarWidth(), height()); }

    void Reshape() {
        LayoutBar();
        ResizeImageSurface(surface_, ListSize(), devicePixelRatioF());
        Resized(ListSize().width(), ListSize().height());
    }

    QScrollBar* bar_ = nullptr;
    SurfaceHandle surface_ = nullptr;
    bool initialised_ = false;
};

// ---- runner ------------------------------------------------------------------------------------

}  // namespace

int RunChooserDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
                     const DialogHandlers& handlers, void* context) {
    ChooserDialog dialog(layout, WidgetOf(owner), handlers);
    return RunModal(dialog, context);
}
}  // namespace qt

}  // namespace tavrel
