// Appearance family on Qt: the application palette, as the platform theme or the style set it.
#include <QGuiApplication>
#include <QPalette>

#include "platform/appearance.h"

namespace tavrel {

bool DesktopIsDark() {
    if (QGuiApplication::instance() == nullptr) return false;
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

}  // namespace tavrel
