// The Qt dialog host: the registry of dialog runners, RunDialog and CloseDialog, base units, the
// common dialog and its modal runner.
#include "platform/qt/dialog_host.h"
#include "platform/qt/qt_translate.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "platform/qt/qt_window.h"

namespace tavrel {
namespace qt {

// ---- runner registry ---------------------------------------------------------------------------

namespace {
// A static inside the function is built on first use, so RegisterDialogRunner may be called from
// another source's static initialiser, whatever order the sources are initialised in.
QHash<int, DialogRunner>& Runners() {
    static QHash<int, DialogRunner> runners;
    return runners;
}
constexpr const char* kResultProperty = "tavrelDialogResult";
}  // namespace

// Registering an id again replaces its runner. RunDialog looks here before its own switch, so a
// registered runner also takes the place of a built-in one.
void RegisterDialogRunner(int dialogId, DialogRunner runner) {
    Runners().insert(dialogId, runner);
}

// Gives 0 for a null dialog and for one that ended without CloseDialog, so a caller cannot tell
// either from an answer of 0.
int DialogResult(const QDialog* dialog) {
    const QVariant v = dialog ? dialog->property(kResultProperty) : QVariant();
    return v.isValid() ? v.toInt() : 0;
}

// Searches direct children only and returns the first match. A child without the property reads as
// 0, so 0 is no use as a control's id.
QWidget* HostDialog::Control(int id) const {
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->property("tavrelId").toInt() == id) return w;
    return nullptr;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics m(font);
    // Dividing the width of 52 letters by 26 gives twice the average; adding 1 and halving rounds
    // it. 390 pixels give 15, then 16 / 2 = 8, for an average of 7.5. The lower bound of 1 keeps
    // both units positive.
    const int letters =
        m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {std::max(1, (letters / 26 + 1) / 2), std::max(1, m.height())};
}

QFont LayoutFont(const dlgres::DialogLayout& layout) {
    QFont font = QApplication::font();
    if (layout.fontFace) {
        font = QFont(QString::fromUtf16(layout.fontFace));
        font.setPointSize(layout.fontPoints);
    }
    return font;
}

namespace {

// A dialog's size in pixels for its layout at `units`.
QSize LayoutSize(const dlgres::DialogLayout& layout, DialogBaseUnits units) {
    return QSize(DialogUnitsToPixelsX(layout.width, units),
                 DialogUnitsToPixelsY(layout.height, units));
}

// A font as large as `font` but no larger than lets the layout fit `room`: at a large scale
// factor (3 on a 1280 x 900 screen leaves 426 x 300 logical pixels) the layout in its own font is
// larger than the screen, and a dialog that runs off it cannot be used. Smaller letters, a whole
// dialog.
QFont FontThatFits(const dlgres::DialogLayout& layout, QFont font, QSize room) {
    constexpr qreal kSmallest = 4;  // points, or pixels for a pixel-sized font
    // Qt reports a point size of -1 for a font set in pixels, so the size has to be read and
    // written back in the unit the font uses.
    const bool pixels = font.pointSizeF() <= 0;
    qreal size = pixels ? font.pixelSize() : font.pointSizeF();
    // Each pass takes a tenth off: 10, 9, 8.1, 7.29 and so on. The fraction is kept in size, so
    // rounding to whole pixels cannot stall the loop. At the smallest size it ends without
    // measuring again, and the layout may still be larger than the room.
    while (size > kSmallest) {
        const QSize need = LayoutSize(layout, BaseUnitsOf(font));
        if (need.width() <= room.width() && need.height() <= room.height()) break;
        size = std::max(kSmallest, size * 0.9);
        if (pixels)
            font.setPixelSize(qRound(size));
        else
            font.setPointSizeF(size);
    }
    return font;
}

}  // namespace

// ---- host dialog -------------------------------------------------------------------------------

HostDialog::HostDialog(const dlgres::DialogLayout& layout, QWidget* owner,
                       const DialogHandlers& handlers, Qt::WindowFlags flags)
    : QDialog(owner ? owner->window() : nullptr, flags), handlers_(handlers) {
    setWindowTitle(Translate(kDialogContext, std::u16string_view(layout.caption)));
    setModal(true);
    QFont font = layout.fontFace ? LayoutFont(layout) : QWidget::font();
    const QScreen* screen = owner ? owner->window()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // A tenth of the work area is left for the frame, which is not known yet.
        const QSize area = screen->availableGeometry().size();
        const QFont fitted = FontThatFits(layout, font, area * 9 / 10);
        // When the layout names no face and nothing had to shrink, no font is set and the dialog
        // goes on inheriting its font.
        if (fitted != font || layout.fontFace) setFont(fitted);
        font = fitted;
    } else if (layout.fontFace) {
        setFont(font);
    }
    // The units must come from the fitted font: Place uses them for the controls, which would
    // otherwise not match the dialog's size or its letters.
    units_ = BaseUnitsOf(font);
    resize(LayoutSize(layout, units_));
}

// The handler may end the dialog through CloseDialog, yet update() still follows, so the dialog
// object must outlive the call. The repaint shows whatever the handler changed.
void HostDialog::Ok() {
    if (live() && handlers_.ok) handlers_.ok(HandleOf(this));
    update();
}
void HostDialog::Cancel() {
    if (live() && handlers_.cancel) handlers_.cancel(HandleOf(this));
    update();
}
void HostDialog::UseControl(int id) {
    if (live() && handlers_.control) handlers_.control(HandleOf(this), id);
    update();
}
// False means that no handler took the key, also when there is none.
bool HostDialog::Key(KeyPress key) {
    const bool taken = live() && handlers_.key && handlers_.key(HandleOf(this), key);
    update();
    return taken;
}
void HostDialog::Typed(char16_t ch) {
    if (live() && handlers_.typed) handlers_.typed(HandleOf(this), ch);
    update();
}
bool HostDialog::Click(Point at) {
    const bool hit = live() && handlers_.click && handlers_.click(HandleOf(this), at);
    update();
    return hit;
}
void HostDialog::Resized(int width, int height) {
    if (!gone_ && handlers_.resized) handlers_.resized(HandleOf(this), width, height);
    update();
}
void HostDialog::Scrolled(Scroll action, int position) {
    if (live() && handlers_.scroll) handlers_.scroll(HandleOf(this), action, position);
    update();
}
// Called while painting, so unlike its neighbours it does not call update(), which would ask for
// another paint each time.
void HostDialog::Draw(int id, SurfaceHandle surface, Rect box) {
    if (!gone_ && handlers_.draw) handlers_.draw(HandleOf(this), id, surface, box);
}
// The result tells whether a hover handler was there to call, not what it did; OwnerButton falls
// back to the arrow cursor on false.
bool HostDialog::Hover(int id) {
    if (gone_ || !handlers_.hover) return false;
    handlers_.hover(HandleOf(this), id);
    return true;
}

void HostDialog::done(int result) {
    // Set before the base class ends the dialog, so that RunModal can tell when the opened handler
    // has already closed it.
    ended_ = true;
    QDialog::done(result);
}

QRect HostDialog::Place(int x, int y, int width, int height) const {
    return QRect(DialogUnitsToPixelsX(x, units_), DialogUnitsToPixelsY(y, units_),
                 DialogUnitsToPixelsX(width, units_), DialogUnitsToPixelsY(height, units_));
}

// RunModal calls this before the dialog is shown, when the frame's size may not be known;
// LayoutDialog repeats it on its first show.
void HostDialog::Centre() {
    const QScreen* screen = parentWidget() ? parentWidget()->window()->screen() : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect around = parentWidget() ? parentWidget()->window()->frameGeometry() : area;
    QRect frame = frameGeometry();
    frame.moveCenter(around.center());
    // An owner near an edge, or one larger than the screen, would put part of the dialog off it:
    // the dialog stays on the work area, its top left corner first when it is the larger.
    if (area.isValid()) {
        // QRect::right() is the last pixel inside, hence the + 1. On an area from 0 to 1279 a
        // frame 400 wide may start at 880 at most; one 1400 wide gets -120 from the inner min, and
        // the outer max brings it back to 0.
        frame.moveLeft(
            std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
        frame.moveTop(
            std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    }
    move(frame.topLeft());
}

int RunModal(HostDialog& dialog, void* context) {
    dialog.Centre();
    const bool focusText =
        dialog.handlers_.opened && dialog.handlers_.opened(HandleOf(&dialog), context);
    dialog.Initialised(focusText);
    // The opened handler may already have called CloseDialog; running the dialog then would show
    // one that has its answer.
    if (!dialog.ended_) dialog.Run();
    // Read before the closed handler runs, so nothing that handler does changes the answer
    // returned.
    const int result = DialogResult(&dialog);
    if (dialog.handlers_.closed) dialog.handlers_.closed(HandleOf(&dialog));
    // The widgets are still to be destroyed, and events they cause must not reach the handlers
    // after closed.
    dialog.gone_ = true;
    return result;
}

}  // namespace qt

// ---- dialogs -----------------------------------------------------------------------------------

int RunDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
              const DialogHandlers& handlers, void* context) {
    qt::DialogRunner runner = qt::Runners().value(layout.id, nullptr);
    if (!runner) {
        switch (layout.id) {
            case kAboutDialogId:
            case kFontDialogId:
            case kNoteDialogId:  // the dialogs that are their layout and nothing more
            case kNotesListDialogId:
            case kFindAllDialogId:
                runner = qt::RunLayoutDialog;
                break;
            case kChooseDialogId:
                runner = qt::RunChooserDialog;
                break;
            case kSearchDialogId:
                runner = qt::RunSearchDialog;
                break;
            case kPageSetupDialogId:
                runner = qt::RunPageSetupDialog;
                break;
            default:
                // An id with no runner opens nothing.
                return -1;
        }
    }
    return runner(layout, owner, handlers, context);
}

void CloseDialog(WindowHandle dialog, int answer) {
    auto* d = qobject_cast<QDialog*>(qt::WidgetOf(dialog));
    if (!d) return;
    // Stored before done(), which ends the modal loop: RunModal takes its answer from this
    // property, not from the dialog's result code.
    d->setProperty(qt::kResultProperty, answer);
    d->done(answer);
}

// ---- services shared by every dialog -----------------------------------------------------------

namespace {
// Null for a widget that is not a HostDialog; the services below then do nothing or return a
// fallback.
qt::HostDialog* HostOf(WindowHandle dialog) {
    return dynamic_cast<qt::HostDialog*>(qt::WidgetOf(dialog));
}
}  // namespace

DialogBaseUnits GetDialogBaseUnits(WindowHandle dialog) {
    qt::HostDialog* d = HostOf(dialog);
    return d ? d->units() : qt::BaseUnitsOf(QApplication::font());
}

std::int32_t EdgeWidth() {
    return 2;
}
std::int32_t EdgeHeight() {
    return 2;
}
int GetVerticalScrollBarWidth() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void FocusControl(WindowHandle dialog, int id) {
    qt::HostDialog* d = HostOf(dialog);
    if (QWidget* w = d ? d->Control(id) : nullptr) w->setFocus(Qt::OtherFocusReason);
}

void ResizeControl(WindowHandle dialog, int id, std::int32_t width, std::int32_t height) {
    qt::HostDialog* d = HostOf(dialog);
    QWidget* w = d ? d->Control(id) : nullptr;
    if (!w) return;
    // Negative sizes become 0, and show() reveals a control that was hidden.
    w->resize(std::max(0, width), std::max(0, height));
    w->show();
}

void SetHandCursor(WindowHandle dialog, int id) {
    qt::HostDialog* d = HostOf(dialog);
    if (QWidget* w = d ? d->Control(id) : nullptr) w->setCursor(Qt::PointingHandCursor);
}

// The surface stays the control's own, so the caller must not destroy it. A LayoutDialog has one
// only for its owner-drawn buttons and returns null for other ids.
SurfaceHandle GetControlSurface(WindowHandle dialog, int id) {
    qt::HostDialog* d = HostOf(dialog);
    return d ? d->ControlSurface(id) : nullptr;
}

void ReleaseControlSurface(WindowHandle, SurfaceHandle) {
    // Each surface lives as long as its control.
}

void SetDialogScrollInfo(WindowHandle dialog, int minimum, int maximum, int position, bool redraw) {
    qt::HostDialog* d = HostOf(dialog);
    if (QScrollBar* bar = d ? d->ScrollBar() : nullptr)
        qt::SetScrollBarRange(bar, minimum, maximum, position, redraw);
}

}  // namespace tavrel
