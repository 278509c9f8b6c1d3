// Viewport: toolbar and main view at window creation, size and paint, the scroll bar, clicks
// and article switching with the one-step history.
#include "view/viewport.h"

#include <cstdlib>

#include "app/commands.h"
#include "app/history.h"
#include "content/articles.h"
#include "content/records.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "resources/menu.h"
#include "settings/app_state.h"
#include "settings/checked_alloc.h"
#include "view/colours.h"
#include "view/layout.h"
#include "view/link_focus.h"
#include "view/render.h"
#include "view/selection.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

int ToolbarHeight() {
    return g_app.toolbarWindow ? GetToolbarHeight(g_app.toolbarWindow) : 0;
}

// The client rectangle less the toolbar (whose bottom row the text area may share).
Rect AreaBelowToolbar(WindowHandle window) {
    Rect r = GetClientRect(window);
    if (g_app.toolbarWindow) r.top += ToolbarHeight() - 1;
    return r;
}

// Builds g_app.view for Lesson at LastPosition. 0, or 1 when the view cannot be created. A record
// that cannot be loaded shows "Resource not found" (caption "Error", warning icon, owned by the
// main window) and leaves the view empty; the result is then 0. When the decoder found no memory
// for the text, the record is there: the reader says that memory ran out instead, and ends as
// CheckedAlloc's failure does.
int CreateMainView(WindowHandle mainWindow) {
    // The view draws on the window's own surface for its whole life.
    SurfaceHandle dc = WindowSurface(mainWindow);
    Rect area = AreaBelowToolbar(mainWindow);
    const std::int32_t g = g_app.SurroundingGutter;
    // A first size only: the first resize sets width and height, but left and top stay.
    if (area.bottom - area.top > 2 * g) area.top += g, area.bottom -= 2 * g;
    if (area.right - area.left > 2 * g) area.left += g, area.right -= 2 * g;

    TextView* view = CreateTextView(dc, &area, g_app.font, 100);
    if (view == nullptr) return 1;
    view->colours = &ScreenColours();
    g_app.view = view;
    ClearLinkFocus();

    view->topRow = g_app.LastPosition;  // the place to show, whatever comes next
    std::uint32_t err = 0;
    std::uint8_t* text = LoadRecord(g_app.Lesson, &err);
    if (text == nullptr) {
        if (err == kRecordNoMemory)
            ReportOutOfMemory();
        else
            ShowMessageBox(mainWindow, "Resource not found", "Error", kMbIconWarning);
        return 0;
    }
    if (g_app.PreviousLesson != 0)
        view->options |= kViewShowBackLinks;
    else
        view->options &= ~kViewShowBackLinks;
    // The view keeps the text only when the layout took it (a refused text, or no memory for the
    // line table); otherwise it is still ours to free.
    LayoutText(view, text, false);
    if (view->text != text) RtFree(text);
    view->topRow = g_app.LastPosition;  // the render clamps a position past this article's end
    UpdateScrollBar(mainWindow);
    return 0;
}

}  // namespace

std::int32_t PageRows(const TextView* view, std::uint32_t code) {
    return (code == 2 || code == 4) ? view->rowsShown / 2 : view->rowsShown - 1;
}

int CreateToolbarAndView(WindowHandle mainWindow) {
    g_app.mainWindow = mainWindow;
    g_app.toolbarWindow = CreateToolbar(mainWindow, kToolbarControlId, kToolbarBitmapId,
                                        kToolbarButtons, kToolbarButtonCount);
    return CreateMainView(mainWindow);
}

void ResizeMainView(WindowHandle mainWindow, std::int32_t clientWidth, std::int32_t clientHeight) {
    const std::int32_t g = g_app.SurroundingGutter;
    std::int32_t w = clientWidth > 2 * g ? clientWidth - 2 * g : clientWidth;
    std::int32_t h = clientHeight > 2 * g ? clientHeight - 2 * g : clientHeight;

    // The Choose Article dialog sizes itself from the outer window less three gutters.
    Rect outer;
    if (GetWindowOuterRect(mainWindow, &outer)) {
        if (outer.bottom - outer.top > 2 * g) outer.top += g, outer.bottom -= 2 * g;
        if (outer.right - outer.left > 2 * g) outer.left += g, outer.right -= 2 * g;
        g_app.chooserHeight = outer.bottom - outer.top;
        g_app.chooserWidth = outer.right - outer.left;
    }

    TextView* view = g_app.view;
    // h still holds the toolbar here, so with a toolbar every size message goes on.
    if (view == nullptr || (w == view->width && h == view->height)) return;
    if (g_app.toolbarWindow) {
        std::int32_t th = ToolbarHeight();
        MoveToolbar(g_app.toolbarWindow, 0, 0, w, th, true);
        h -= th;
    }
    ResizeTextView(view, w, h);  // refuses 0 or less (a minimised window) and keeps the layout
    UpdateScrollBar(mainWindow);
}

void PaintView(SurfaceHandle dc, WindowHandle window, unsigned mode) {
    if (mode & kPaintErase)
        FillWithColour(dc, AreaBelowToolbar(window),
                       SchemeOr(g_app.view ? g_app.view->colours : nullptr).page);
    // The view draws with its own surface; this one only serves the fill.
    if (mode & kPaintDraw) RenderView(g_app.view, (mode & kPaintErase) != 0);
}

void RepaintView(WindowHandle window, unsigned mode) {
    if (window == nullptr) window = g_app.mainWindow;
    PaintView(WindowSurface(window), window, mode);
    UpdateScrollBar(window);
}

void UpdateScrollBar(WindowHandle window) {
    if ((g_app.Flags & (kFlagScrollBar | kFlagScrollBarLeft)) == 0) return;
    const TextView* view = g_app.view;
    if (view == nullptr) return;
    SetVerticalScrollInfo(window, 0, view->maxTopRow, view->topRow, true);
}

namespace {
// 1 when (x, y) lies in the view's text area widened by the gutter on every side, bounds included.
int PointInView(const TextView* view, std::int32_t x, std::int32_t y) {
    if (view == nullptr) return 0;
    const std::int32_t g = g_app.SurroundingGutter;
    return x >= view->left - g && x <= view->left + view->width + g && y >= view->top - g &&
                   y <= view->top + view->height + g
               ? 1
               : 0;
}
}  // namespace

int ClickView(WindowHandle window, TextView* view, std::int32_t x, std::int32_t y, bool redraw) {
    if (!PointInView(view, x, y)) return 0;

    std::uint16_t link = HitTestLink(view, x, y);
    if (link == kBackLink) {
        if (g_app.PreviousLesson != 0)
            GoToArticle(window, g_app.PreviousLesson, g_app.PreviousPosition, false);
        return 1;
    }
    if (link != 0) {
        GoToArticle(window, link, 0, true);
        return 1;
    }

    if ((g_app.Flags & kFlagClickPaging) == 0) return 0;
    bool back = (g_app.Flags & kFlagClickSplitHeight) ? y < view->top + view->height / 2
                                                      : x < view->left + view->width / 2;
    std::int32_t amount = std::abs(PageRows(view, (g_app.Flags & kFlagClickPageMask) >> 24));
    ScrollRows(view, back ? -amount : amount, redraw, true);
    UpdateScrollBar(window);
    return 1;
}

int OnViewClick(WindowHandle window, std::int32_t x, std::int32_t y) {
    return ClickView(window, g_app.view, x, y, true);
}

namespace {

// What a switch changes, so that a refused one can put it all back.
struct SwitchState {
    std::uint16_t lesson, lastPosition, previousLesson, previousPosition;
    std::uint32_t flags;
    std::uint16_t topRow, rowCount, maxTopRow, markStart, markEnd, options;
};
SwitchState SaveSwitchState(const TextView* view) {
    SwitchState s{};
    s.lesson = g_app.Lesson;
    s.lastPosition = g_app.LastPosition;
    s.previousLesson = g_app.PreviousLesson;
    s.previousPosition = g_app.PreviousPosition;
    s.flags = g_app.Flags;
    if (view) {
        s.topRow = view->topRow;
        s.rowCount = view->rowCount;
        s.maxTopRow = view->maxTopRow;
        s.markStart = view->markStart;
        s.markEnd = view->markEnd;
        s.options = view->options;
    }
    return s;
}
void RestoreSwitchState(const SwitchState& s, TextView* view) {
    g_app.Lesson = s.lesson;
    g_app.LastPosition = s.lastPosition;
    g_app.PreviousLesson = s.previousLesson;
    g_app.PreviousPosition = s.previousPosition;
    g_app.Flags = s.flags;
    if (view) {
        view->topRow = s.topRow;
        view->rowCount = s.rowCount;
        view->maxTopRow = s.maxTopRow;
        view->markStart = s.markStart;
        view->markEnd = s.markEnd;
        view->options = s.options;
    }
}

}  // namespace

int SwitchArticle(std::uint16_t article, std::uint8_t* text, std::uint16_t topRow,
                  bool recordHistory) {
    TextView* view = g_app.view;
    const SwitchState before = SaveSwitchState(view);
    g_app.PreviousLesson = recordHistory ? g_app.Lesson : 0;
    g_app.PreviousPosition = view ? view->topRow : 0;
    if (view) {
        if (recordHistory)
            view->options |= kViewShowBackLinks;
        else
            view->options &= ~kViewShowBackLinks;
    }
    SelectArticle(article, true);

    if (text == nullptr) text = LoadRecord(g_app.Lesson, nullptr);
    if (text == nullptr) {
        RestoreSwitchState(before, view);
        return 1;
    }
    if (view == nullptr) {  // no view to take the text: nothing to show it in
        RtFree(text);
        return 0;
    }
    // A refused text leaves the old one and its lines in the view, but the layout has zeroed the
    // row counts and the highlight: put the view back as it was, with everything else.
    LayoutText(view, text, true);
    if (view->text != text) {
        RtFree(text);
        RestoreSwitchState(before, view);
        return 1;
    }
    view->topRow = topRow;
    ClearLinkFocus();  // the ring belongs to the article left
    ClearSelection();  // and so does the selection
    RecordArticleSwitch({before.lesson, before.topRow}, {g_app.Lesson, topRow});
    return 0;
}

int GoToArticle(WindowHandle window, std::uint16_t article, std::uint16_t topRow,
                bool recordHistory) {
    if (SwitchArticle(article, nullptr, topRow, recordHistory) != 0) return 1;
    if (g_app.view == nullptr) return 0;
    RepaintView(window, kPaintEraseAll);
    UpdateBookmarkCheck(g_app.mainWindow, kCheckSet);
    return 0;
}

// One article forward or back (47 wraps to 1, 1 to 47), at row 0, without history.
void StepArticle(WindowHandle window, int delta) {
    int n = g_app.Lesson + delta;
    if (n > kArticleCount) n = 1;
    if (n < 1) n = kArticleCount;
    GoToArticle(window, static_cast<std::uint16_t>(n), 0, false);
}

void NextArticle(WindowHandle window) {
    StepArticle(window, 1);
}
void PreviousArticle(WindowHandle window) {
    StepArticle(window, -1);
}

}  // namespace tavrel
