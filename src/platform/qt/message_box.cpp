// Message-box family on QMessageBox.
//
// QMessageBox turns a close request (the window manager's close box, the session's end, a
// signal) into a click of its escape button, which for Yes/No/Cancel is Cancel: an answer the
// user never gave. Such a close is caught before the box sees it and answered kIdNoAnswer.
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>
#include <QStyle>
#include <cstdio>

#include "platform/message_box.h"
#include "platform/qt/qt_translate.h"
#include "platform/qt/qt_window.h"

namespace tavrel {
namespace {

// Notes a close request that came before any button was clicked.
class CloseWatcher : public QObject {
  public:
    bool closedUnanswered = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            auto* box = static_cast<QMessageBox*>(watched);
            if (box->clickedButton() == nullptr) closedUnanswered = true;
        }
        return false;
    }
};

// The width a box needs for its caption to show whole in the title bar: the window manager draws
// it in a title font of its own, as a rule bold, between the window's icon and its buttons, so
// the caption in the bold dialog font and four squares of the title bar's height. (QMessageBox
// allows for the caption in a smaller font and 50 pixels, which a framed "Not Found!" box with
// its three title buttons does not reach.)
int CaptionWidth(const QWidget& box, const QString& caption) {
    QFont font = box.font();
    font.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(font).horizontalAdvance(caption) + 4 * bar;
}

}  // namespace

int ShowMessageBox(WindowHandle owner, std::string_view text, const char* caption, unsigned style) {
    // Before the application object is up (memory ran out while it was being made) there is no
    // screen to show a box on: the text goes to the standard error stream, answered with OK.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        QCoreApplication::startingUp()) {
        std::fprintf(stderr, "tavrel-33: %s: %.*s\n", caption ? caption : "Error",
                     static_cast<int>(text.size()), text.data());
        return kIdOk;
    }
    QMessageBox box(qt::WidgetOf(owner));
    box.setWindowTitle(
        qt::Translate(qt::kMessageContext, std::string_view(caption ? caption : "Error")));
    box.setText(qt::Translate(qt::kMessageContext, text));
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
    // The box sizes itself to its layout's minimum when it is shown: an empty row as wide as the
    // caption needs keeps it from being narrower.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(box, box.windowTitle()), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    CloseWatcher watcher;
    box.installEventFilter(&watcher);
    const int answer = box.exec();
    if (watcher.closedUnanswered) return kIdNoAnswer;
    switch (answer) {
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
