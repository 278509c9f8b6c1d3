// The Qt dialog host: the registry of dialog runners, DialogBoxParam and EndDialog, base units,
// the common dialog and its modal runner.
#include "platform/qt/dialog_host.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <algorithm>

#include "platform/qt/qt_window.h"

namespace tavrel {
namespace qt {

// ---- runner registry ---------------------------------------------------------------------------

namespace {
// The map is a function-local static, built on the first call, so registration objects in other
// source files can fill it during static initialisation, whichever file is initialised first.
QHash<int, DialogRunner>& Runners() {
    static QHash<int, DialogRunner> runners;
    return runners;
}
constexpr const char* kResultProperty = "tavrelDialogResult";
}  // namespace

void RegisterDialogRunner(int dialogId, DialogRunner runner) {
    // Registering an id again replaces its earlier runner.
    Runners().insert(dialogId, runner);
}

std::intptr_t DialogResult(const QDialog* dialog) {
    // A null dialog and a dialog without the property both give an invalid variant, hence 0; a
    // stored 0 looks the same to the caller.
    const QVariant v = dialog ? dialog->property(kResultProperty) : QVariant();
    return v.isValid() ? static_cast<std::intptr_t>(v.toLongLong()) : 0;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics m(font);
    const int letters =
        m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26, adding 1 and halving rounds the average over 52 letters: a total of 338
    // gives 13, then 14, then 7 for an average of 6.5. The floor of 1 keeps either unit from being
    // zero.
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

HostDialog::HostDialog(const dlgres::DialogLayout& layout, QWidget* owner, DialogProc proc,
                       Qt::WindowFlags flags)
    : QDialog(owner ? owner->window() : nullptr, flags), proc_(proc) {
    setWindowTitle(QString::fromUtf16(layout.caption));
    setModal(true);
    if (layout.fontFace) setFont(LayoutFont(layout));
    // The units are measured after setFont and before resize, because the layout's size is scaled
    // by the font the dialog really has.
    units_ = BaseUnitsOf(font());
    resize(DialogUnitsToPixelsX(layout.width, units_), DialogUnitsToPixelsY(layout.height, units_));
}

std::intptr_t HostDialog::Send(unsigned message, WParam wParam, LParam lParam) {
    // Only commands stop once the dialog has ended; WM_DESTROY must still get through for
    // RunModal.
    if (!proc_ || (ended_ && message == kWmCommand)) return 0;
    return proc_(HandleOf(this), message, wParam, lParam);
}

void HostDialog::done(int result) {
    // Set before the base call, whose finished signals could otherwise lead to another command.
    // QDialog's accept and reject come through here too.
    ended_ = true;
    QDialog::done(result);
}

QRect HostDialog::Place(int x, int y, int width, int height) const {
    return QRect(DialogUnitsToPixelsX(x, units_), DialogUnitsToPixelsY(y, units_),
                 DialogUnitsToPixelsX(width, units_), DialogUnitsToPixelsY(height, units_));
}

void HostDialog::Centre() {
    const QRect around = parentWidget() ? parentWidget()->window()->frameGeometry()
                                        : QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(around.center());
    move(frame.topLeft());
}

std::intptr_t RunModal(HostDialog& dialog, LParam param) {
    dialog.Centre();
    dialog.Initialised(dialog.Send(kWmInitDialog, 0, param));
    dialog.exec();
    // Read before WM_DESTROY, so nothing the procedure does while handling that message changes
    // the value returned.
    const std::intptr_t result = DialogResult(&dialog);
    dialog.Send(kWmDestroy, 0, 0);
    dialog.Detach();
    return result;
}

}  // namespace qt

// ---- dialog boxes ------------------------------------------------------------------------------

using qt::WidgetOf;

std::intptr_t DialogBoxParam(int dialogId, WindowHandle owner, DialogProc proc, LParam param) {
    const qt::DialogRunner runner = qt::Runners().value(dialogId, nullptr);
    if (!runner) return -1;
    return runner(dialogId, owner, proc, param);
}

void EndDialog(WindowHandle dialog, std::intptr_t result) {
    auto* d = qobject_cast<QDialog*>(WidgetOf(dialog));
    if (!d) return;
    // The property keeps the full width, while done takes an int: 0x100000001 reaches done as 1
    // where int has 32 bits. It is stored first, so that it is in place when done ends the modal
    // loop.
    d->setProperty(qt::kResultProperty, static_cast<qlonglong>(result));
    d->done(static_cast<int>(result));
}

}  // namespace tavrel
