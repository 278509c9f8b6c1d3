// Message-box family on QMessageBox.
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>

#include "platform/message_box.h"
#include "platform/qt/qt_window.h"

namespace tavrel {

// Blocks until the user answers, then returns the matching kId value. The style holds two
// independent choices, the icon in bits 4 to 7 and the buttons in bits 0 to 3; an unknown icon
// shows none and an unknown button set shows OK alone.
int ShowMessageBox(WindowHandle owner, std::string_view text, const char* caption, unsigned style) {
    // Before the application object is up (memory ran out while it was being made) there is no
    // screen to show a box on: the text goes to the standard error stream, answered with OK.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        QCoreApplication::startingUp()) {
        // A string_view need not end in a null, so the length is passed as the precision.
        std::fprintf(stderr, "tavrel-33: %s: %.*s\n", caption ? caption : "Error",
                     static_cast<int>(text.size()), text.data());
        return kIdOk;
    }
    QMessageBox box(qt::WidgetOf(owner));
    box.setWindowTitle(caption ? QString::fromUtf8(caption) : QStringLiteral("Error"));
    box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    switch (style & 0xF0) {
        case kMbIconError:
            box.setIcon(QMessageBox::Critical);
            break;
        case kMbIconQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case kMbIconWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case kMbIconInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    // Higher style bits have no effect: 0x134 gives 0x30 for the icon and 0x4 here.
    switch (style & 0xF) {
        case kMbOkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case kMbYesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case kMbYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    // Escape counts as pressing the box's escape button, which Qt takes to be Cancel if present,
    // No in a yes/no box, or the sole OK, so the default branch stands for OK.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        case QMessageBox::Cancel:
            return kIdCancel;
        default:
            return kIdOk;
    }
}

}  // namespace tavrel
