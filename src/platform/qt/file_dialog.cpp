// File dialog on Qt's own file dialog (the same on every desktop, and drivable by keys).
#include <QFileDialog>

#include "platform/file_dialog.h"
#include "platform/qt/qt_window.h"

namespace tavrel {

std::string AskFileName(WindowHandle owner, FileAsk kind, const char16_t* caption,
                        const char16_t* filter, const std::string& suggested) {
    QWidget* parent = owner ? qt::WidgetOf(owner) : nullptr;
    const QString title = QString::fromUtf16(caption);
    const QString patterns = QString::fromUtf16(filter);
    const QString start = QString::fromStdString(suggested);
    const QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    const QString chosen =
        kind == FileAsk::kSave
            ? QFileDialog::getSaveFileName(parent, title, start, patterns, nullptr, options)
            : QFileDialog::getOpenFileName(parent, title, start, patterns, nullptr, options);
    return chosen.toStdString();
}

}  // namespace tavrel
