// The toolbar and the artwork on Qt: bitmap 114 (the button strip) and icon 101.
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_window.h"

namespace tavrel::qt {
namespace {
#include "resources/icon16.xpm"
#include "resources/icon32.xpm"
#include "resources/icon48.xpm"
#include "resources/toolbar.xpm"

constexpr int kImageSize = 16;
constexpr int kButtonWidth = 24, kButtonHeight = 24;  // an image with a raised border around it
}  // namespace

QIcon MainIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(icon16_xpm));
    icon.addPixmap(QPixmap(icon32_xpm));
    icon.addPixmap(QPixmap(icon48_xpm));
    return icon;
}

QIcon ToolbarImage(int index) {
    static const QPixmap strip(toolbar_xpm);
    const QPixmap one = strip.copy(index * kImageSize, 0, kImageSize, kImageSize);
    QIcon icon;
    icon.addPixmap(one);
    // Pixel art doubles pixel for pixel; a smooth scale would blur it on a 2x screen.
    QPixmap twice =
        one.scaled(2 * kImageSize, 2 * kImageSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    twice.setDevicePixelRatio(2.0);
    icon.addPixmap(twice);
    return icon;
}

ToolBar::ToolBar(QWidget* parent, MainWindow* target, int controlId, const ToolbarButton* buttons,
                 int count)
    : QWidget(parent) {
    setObjectName(QStringLiteral("toolbar%1").arg(controlId));
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    int x = 4;
    for (int i = 0; i < count; ++i) {
        auto* button = new QToolButton(this);
        button->setIcon(ToolbarImage(buttons[i].image));
        button->setIconSize(QSize(kImageSize, kImageSize));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, (kHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
        button->setAccessibleName(
            buttons[i].name ? QString::fromUtf8(buttons[i].name)
                            : QStringLiteral("command %1").arg(CommandNumber(buttons[i].command)));
        if (buttons[i].tooltip) button->setToolTip(QString::fromUtf8(buttons[i].tooltip));
        button->setObjectName(QStringLiteral("toolbutton%1").arg(i));
        const Command command = buttons[i].command;
        QPointer<MainWindow> window = target;
        connect(button, &QToolButton::clicked, this, [window, command] {
            if (window) window->DeliverCommand(command);
        });
        x += kButtonWidth + 1;
    }
}

void ToolBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace tavrel::qt
