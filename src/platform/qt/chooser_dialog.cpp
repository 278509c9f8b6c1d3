// The Choose Section dialog on Qt: a QDialog whose client area is an off-screen image the
// reader's dialog procedure draws the index list into, with a vertical scroll bar on the right.
// The class only forwards events (initialisation, paint, Enter, Esc and the end to the procedure
// as window messages; size, keys, the bar and clicks to the reader's chooser events) and shows
// the image; the reader (chooser/choose_dialog.cpp) decides everything.
//
// Sections: dialog class | chooser controls | runner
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

#include "platform/chooser_controls.h"
#include "platform/message_box.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_window.h"

namespace tavrel {
namespace qt {
namespace {

// ---- dialog class ------------------------------------------------------------------------------

constexpr unsigned kVkTabKey = 0x09, kVkSpaceKey = 0x20;

class ChooserDialog : public HostDialog {
  public:
    ChooserDialog(QWidget* owner, DialogProc proc)
        : HostDialog(dlgres::kChooseDialogLayout, owner, proc) {
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        bar_ = new QScrollBar(Qt::Vertical, this);
        bar_->setFocusPolicy(Qt::NoFocus);
        bar_->setRange(0, 0);
        bar_->setPageStep(1);
        ConnectScrollBar(bar_, [this](unsigned request, int position) {
            if (events.scroll) events.scroll(HandleOf(this), request, position);
            update();
        });
        surface_ = CreateImageSurface(ListSize(), devicePixelRatioF());
    }
    ~ChooserDialog() override { DestroySurface(surface_); }

    ChooserEvents events{};

    SurfaceHandle surface() const { return surface_; }
    QScrollBar* scrollBar() const { return bar_; }

    void Initialised(std::intptr_t) override {
        // The placement inside the procedure resized a window not shown yet, which announces
        // nothing: bring the image to the final size and let the list follow it once.
        Reshape();
        initialised_ = true;
    }

    LResult Send(unsigned message, WParam wParam, LParam lParam) override {
        const LResult r = HostDialog::Send(message, wParam, lParam);
        update();
        return r;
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
        switch (event->key()) {
            case Qt::Key_Escape:
                Send(kWmCommand, MakeWParam(kIdCancel, 0), 0);
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Send(kWmCommand, MakeWParam(kIdOk, 0), 0);
                return;
            default:
                break;
        }
        // The list answers the paging and arrow keys, Tab and Shift+Tab (the focus) and Space.
        const unsigned vk =
            event->key() == Qt::Key_Backtab ? kVkTabKey : VirtualKeyOf(event->key());
        if ((vk < kVkPrior || vk > kVkDown) && vk != kVkTabKey && vk != kVkSpaceKey) return;
        if (events.key) events.key(HandleOf(this), vk);
        update();
    }
    // Tab and Shift+Tab move the list's own focus, not Qt's.
    bool focusNextPrevChild(bool) override { return false; }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint p = event->position().toPoint();
        if (p.x() < 0 || p.y() < 0 || p.x() >= ListSize().width()) return;
        if (events.click) events.click(HandleOf(this), p.x(), p.y());
        update();
    }
    void wheelEvent(QWheelEvent* event) override {
        // The wheel asks for lines, as the scroll bar's arrows do: one per notch.
        const int notches = event->angleDelta().y() / 120;
        for (int k = 0; k < std::abs(notches) && events.scroll; ++k)
            events.scroll(HandleOf(this), notches > 0 ? kSbLineUp : kSbLineDown, 0);
        update();
        event->accept();
    }
    void closeEvent(QCloseEvent* event) override {
        // The close box is Cancel; the procedure ends the dialog.
        event->ignore();
        Send(kWmCommand, MakeWParam(kIdCancel, 0), 0);
    }
    void reject() override { Send(kWmCommand, MakeWParam(kIdCancel, 0), 0); }
    void accept() override { Send(kWmCommand, MakeWParam(kIdOk, 0), 0); }

  private:
    QSize ListSize() const {
        return QSize(std::max(1, width() - BarWidth()), std::max(1, height()));
    }
    int BarWidth() const { return GetVerticalScrollBarWidth(); }

    void LayoutBar() { bar_->setGeometry(width() - BarWidth(), 0, BarWidth(), height()); }

    void Reshape() {
        LayoutBar();
        ResizeImageSurface(surface_, ListSize(), devicePixelRatioF());
        if (events.size) events.size(HandleOf(this), ListSize().width(), ListSize().height());
        update();
    }

    QScrollBar* bar_ = nullptr;
    SurfaceHandle surface_ = nullptr;
    bool initialised_ = false;
};

ChooserDialog* ChooserOf(WindowHandle dialog) {
    return dynamic_cast<ChooserDialog*>(WidgetOf(dialog));
}

// ---- runner ------------------------------------------------------------------------------------

std::intptr_t RunChooser(int, WindowHandle owner, DialogProc proc, LParam) {
    ChooserDialog dialog(WidgetOf(owner), proc);
    return RunModal(dialog, 0);
}

const bool g_registered = [] {
    RegisterDialogRunner(kChooseDialogId, RunChooser);
    return true;
}();

}  // namespace
}  // namespace qt

// ---- chooser controls --------------------------------------------------------------------------

int GetVerticalScrollBarWidth() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

SurfaceHandle GetChooserSurface(WindowHandle dialog) {
    qt::ChooserDialog* d = qt::ChooserOf(dialog);
    return d ? d->surface() : nullptr;
}

void SetChooserEvents(WindowHandle dialog, const ChooserEvents& events) {
    if (qt::ChooserDialog* d = qt::ChooserOf(dialog)) d->events = events;
}

void ReleaseChooserSurface(WindowHandle, SurfaceHandle) {
    // The surface lives as long as the dialog.
}

void SetChooserScrollInfo(WindowHandle dialog, int minimum, int maximum, int position,
                          bool redraw) {
    qt::ChooserDialog* d = qt::ChooserOf(dialog);
    if (!d) return;
    QScrollBar* bar = d->scrollBar();
    const QSignalBlocker block(bar);
    bar->setRange(minimum, std::max(minimum, maximum));
    bar->setValue(position);
    bar->setSliderPosition(position);
    bar->setEnabled(maximum > minimum);
    if (redraw) bar->update();
}

}  // namespace tavrel
