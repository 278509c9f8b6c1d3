// Text size steps and full screen.
#include "app/zoom.h"

#include "dialogs/font_dialog.h"
#include "platform/window.h"
#include "settings/app_state.h"
#include "view/render.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

constexpr std::int32_t kDefaultPoints = 12;  // what a FontSize of 0 is drawn at

std::int32_t g_normalFontSize = 0;
std::int32_t g_zoomRemainder = 0;  // wheel deltas not yet worth a step, as for scrolling

// The text offset of the line at the top of the view, so that a new layout can put it back.
std::uint16_t TopOffset(const TextView* view) {
    int row = 0;
    for (const LineRecord* line = view->lines; line != nullptr && line->attr != 0; ++line) {
        row += (line->attr & 0x80) ? 2 : 1;
        if (row > view->topRow) return line->offset;
    }
    return 0;
}

void ApplyFontSize(WindowHandle mainWindow, std::int32_t size) {
    if (size == g_app.font.FontSize) return;
    g_app.font.FontSize = size;
    TextView* view = g_app.view;
    if (view == nullptr || view->lines == nullptr) return;
    const bool atTop = view->topRow == 0;
    const std::uint16_t offset = TopOffset(view);
    SetViewFont(view, &g_app.font);  // lays the article out again and draws it
    if (!atTop && ScrollToOffset(view, offset)) RenderView(view, true);
    UpdateScrollBar(mainWindow);
}

}  // namespace

std::int32_t StepFontSize(std::int32_t size, int direction) {
    const std::int32_t from = size > 0 ? size : kDefaultPoints;
    if (direction > 0) {
        for (std::int32_t s : kFontSizeTable)
            if (s > from) return s;
        return from;
    }
    std::int32_t below = from;
    for (std::int32_t s : kFontSizeTable)
        if (s < from) below = s;
    return below;
}

void StepTextSize(WindowHandle mainWindow, int direction) {
    ApplyFontSize(mainWindow, StepFontSize(g_app.font.FontSize, direction));
}

void ResetTextSize(WindowHandle mainWindow) {
    ApplyFontSize(mainWindow, g_normalFontSize);
}

void RememberNormalFontSize(std::int32_t size) {
    g_normalFontSize = size;
}

void ZoomWheel(WindowHandle mainWindow, int delta) {
    if ((delta < 0) != (g_zoomRemainder < 0)) g_zoomRemainder = 0;
    g_zoomRemainder += delta;
    const std::int32_t steps = g_zoomRemainder / kWheelNotch;
    g_zoomRemainder -= steps * kWheelNotch;
    for (std::int32_t i = 0; i < (steps < 0 ? -steps : steps); ++i)
        StepTextSize(mainWindow, steps < 0 ? -1 : 1);
}

void ResetZoomWheel() {
    g_zoomRemainder = 0;
}

void ToggleFullScreen(WindowHandle mainWindow) {
    SetFullScreen(mainWindow, !IsFullScreen(mainWindow));
}

}  // namespace tavrel
