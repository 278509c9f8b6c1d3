// The toolbar and the artwork on Qt: bitmap 114 (the button strip) and icon 101.
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <iterator>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_translate.h"
#include "platform/qt/qt_window.h"

namespace tavrel::qt {
namespace {
#include "resources/icon16.xpm"
#include "resources/icon20.xpm"
#include "resources/icon24.xpm"
#include "resources/icon32.xpm"
#include "resources/icon40.xpm"
#include "resources/icon48.xpm"
#include "resources/icon64.xpm"
#include "resources/icon96.xpm"
#include "resources/toolbar16.xpm"
#include "resources/toolbar20.xpm"
#include "resources/toolbar24.xpm"
#include "resources/toolbar32.xpm"
#include "resources/toolbar48.xpm"

constexpr int kImageSize = 16;                        // logical pixels, at every scale
constexpr int kButtonWidth = 24, kButtonHeight = 24;  // an image with a raised border around it

// The toolbar strips: seven images of `size` pixels a row, the light toolbar's row above the
// dark toolbar's.
struct Strip {
    int size;
    const char* const* xpm;
};
constexpr Strip kStrips[] = {{16, toolbar16_xpm},
                             {20, toolbar20_xpm},
                             {24, toolbar24_xpm},
                             {32, toolbar32_xpm},
                             {48, toolbar48_xpm}};

// The pixmaps are built on the first call, not at program start, because a QPixmap needs the
// application object to exist. The index follows the order of kStrips, 0 to 4, and is not checked.
const QPixmap& StripPixmap(int i) {
    static const QPixmap strips[] = {QPixmap(kStrips[0].xpm), QPixmap(kStrips[1].xpm),
                                     QPixmap(kStrips[2].xpm), QPixmap(kStrips[3].xpm),
                                     QPixmap(kStrips[4].xpm)};
    return strips[i];
}
}  // namespace

QIcon MainIcon() {
    QIcon icon;
    for (const char* const* xpm : {icon16_xpm, icon20_xpm, icon24_xpm, icon32_xpm, icon40_xpm,
                                   icon48_xpm, icon64_xpm, icon96_xpm})
        icon.addPixmap(QPixmap(xpm));
    return icon;
}

// Cuts one image out of each strip, so the icon holds the same picture at five pixel sizes. For
// index 2 in the dark row of the 24-pixel strip, the copy starts at x 48, y 24 and is 24 by 24.
QIcon ToolbarImage(int index, bool dark) {
    QIcon icon;
    for (int i = 0; i < static_cast<int>(std::size(kStrips)); ++i) {
        const int size = kStrips[i].size;
        QPixmap one = StripPixmap(i).copy(index * size, dark ? size : 0, size, size);
        // The ratio makes every copy 16 logical pixels wide: 16, 20, 24, 32 and 48 pixels give 1,
        // 1.25, 1.5, 2 and 3.
        one.setDevicePixelRatio(static_cast<qreal>(size) / kImageSize);
        icon.addPixmap(one);
    }
    return icon;
}

// Lightness runs from 0 to 255, so the window colour counts as dark in the lower half, up to 127.
bool IsDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

ToolBar::ToolBar(QWidget* parent, MainWindow* target, int controlId, const ToolbarButton* buttons,
                 int count)
    : QWidget(parent) {
    setObjectName(QStringLiteral("toolbar%1").arg(controlId));
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    // The buttons stand left to right in every language, as the text view's layout does.
    setLayoutDirection(Qt::LeftToRight);
    // Buttons are placed by hand, without a layout: with a width of 24 and a gap of 1 they start
    // at 4, 29, 54 and so on.
    int x = 4;
    for (int i = 0; i < count; ++i) {
        auto* button = new QToolButton(this);
        // Each button is kept with its image index so that SetImages can rebuild its icon when the
        // palette changes.
        images_.emplace_back(button, buttons[i].image);
        button->setIconSize(QSize(kImageSize, kImageSize));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, (kHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
        button->setAccessibleName(
            buttons[i].name ? Translate(kToolbarContext, buttons[i].name)
                            : QStringLiteral("command %1").arg(CommandNumber(buttons[i].command)));
        if (buttons[i].tooltip) button->setToolTip(Translate(kToolbarContext, buttons[i].tooltip));
        button->setObjectName(QStringLiteral("toolbutton%1").arg(i));
        const Command command = buttons[i].command;
        // The guarded pointer turns null when the window is destroyed, and a later click then does
        // nothing.
        QPointer<MainWindow> window = target;
        connect(button, &QToolButton::clicked, this, [window, command] {
            if (window) window->DeliverCommand(command);
        });
        x += kButtonWidth + 1;
    }
    // dark_ must be set before SetImages, which picks the strip row by it.
    dark_ = IsDarkPalette(palette());
    SetImages();
}

void ToolBar::SetImages() {
    for (auto [button, image] : images_) button->setIcon(ToolbarImage(image, dark_));
}

void ToolBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    const bool dark = IsDarkPalette(palette());
    // Icons are cut again only when the palette crosses between light and dark; other colour
    // changes leave them as they are.
    if (dark == dark_) return;
    dark_ = dark;
    SetImages();
}

// Paints the background itself, since automatic filling is off, then a line along the lowest pixel
// row, height() - 1.
void ToolBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace tavrel::qt
