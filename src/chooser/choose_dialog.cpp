// The Choose Section dialog's handlers and ChooseArticle.
#include "chooser/choose_dialog.h"

#include <algorithm>

#include "chooser/accessible_index.h"
#include "chooser/index_focus.h"

#include "app/commands.h"
#include "content/index_data.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/surface.h"
#include "platform/window_placement.h"
#include "resources/dialog_layout.h"
#include "view/colours.h"
#include "view/render.h"

namespace tavrel {

ChooserState g_chooser;

void UpdateChooserScrollBar() {
    if (g_chooser.view == nullptr) return;
    SetDialogScrollInfo(g_chooser.dialog, 0, g_chooser.view->maxTopLine, g_chooser.view->topLine,
                        true);
}

namespace {

// The dialog's whole client area in the list's page colour.
void FillClientWhite(SurfaceHandle dc) {
    if (dc == nullptr || g_chooser.dialog == nullptr) return;
    const IndexView* view = g_chooser.view;
    FillWithColour(dc, GetClientRect(g_chooser.dialog),
                   SchemeOr(view ? view->colours : nullptr).page);
}

// Relays the list out for the new client size, keeping what was visible and expanded.
void OnSize(WindowHandle, int w, int h) {
    IndexView* view = g_chooser.view;
    if (view == nullptr) return;
    ExpansionPair* saved = SaveExpansion(view);
    ResizeIndexView(view, w - 5, h);
    RestoreExpansion(view, saved);
    RtFree(saved);
    // A taller list needs fewer lines above it: keep the last lines at the bottom rather than a
    // blank band below them.
    if (view->topLine > view->maxTopLine) view->topLine = view->maxTopLine;
    KeepIndexFocusShown(view);
    FillClientWhite(g_chooser.dc);
    PaintIndex(view, true);
    UpdateChooserScrollBar();
}

// Moves the list by `step` lines; the focus stays on a shown entry.
void ScrollList(std::int32_t step) {
    IndexView* view = g_chooser.view;
    if (view != nullptr) {
        const std::uint16_t top = view->topLine;
        ScrollIndex(view, step, 0, true);
        if (view->topLine != top) {  // nothing moved: nothing to draw
            KeepIndexFocusShown(view);
            PaintIndex(view, true);
        }
    }
    UpdateChooserScrollBar();
}

// Space, or an assistive program's action: what a click on the entry does.
void Activate(WindowHandle dialog, int entry) {
    const int r = ActivateIndexEntry(g_chooser.view, entry);
    if (r > 0) {
        g_chooser.choice = static_cast<std::uint16_t>(r - 1);
        CloseDialog(dialog, kIdOk);
    } else if (r < 0) {
        UpdateChooserScrollBar();
    }
}

bool OnKeyDown(WindowHandle dialog, KeyPress key) {
    IndexView* view = g_chooser.view;
    std::int32_t step;
    switch (key.key) {
        case Key::Tab:
            MoveIndexFocus(view, !key.shift());
            UpdateChooserScrollBar();
            return true;
        case Key::Space:
            Activate(dialog, FocusedIndexEntry(view));
            return true;
        case Key::PageUp:
        case Key::Up:
            step = -1;
            break;
        case Key::PageDown:
        case Key::Down:
            step = 1;
            break;
        case Key::End:
            step = (view && view->maxTopLine != 0) ? view->maxTopLine : 1;
            break;
        case Key::Home:
            step = (view && view->topLine != 0) ? -std::int32_t(view->topLine) : -1;
            break;
        default:
            return false;
    }
    ScrollList(step);
    return true;
}

void OnVScroll(WindowHandle, Scroll request, int position) {
    IndexView* view = g_chooser.view;
    const std::int32_t topLine = view ? view->topLine : 0;
    const std::int32_t shown = view ? view->linesShown : 0;
    std::int32_t step = 0;
    switch (request) {
        case Scroll::LineUp:
            step = -1;
            break;
        case Scroll::LineDown:
            step = 1;
            break;
        case Scroll::PageUp:
            step = -shown;
            break;
        case Scroll::PageDown:
            step = shown;
            break;
        case Scroll::ThumbPosition:
        case Scroll::ThumbTrack:
            step = position - topLine;
            break;
        case Scroll::Top:
            step = -topLine;
            break;
        case Scroll::Bottom:
            step = 1;  // one line, not to the end
            break;
        default:
            break;
    }
    if (step == 0) return;
    ScrollList(step);
}

// A click on an article chooses it and ends the dialog; one on a group heading expands or
// collapses the group.
bool OnClick(WindowHandle dialog, Point at) {
    const std::int32_t r = HitTestIndex(g_chooser.view, at.x, at.y);
    if (r > 0) {
        g_chooser.choice = static_cast<std::uint16_t>(r);
        CloseDialog(dialog, kIdOk);
    } else if (r < 0) {
        KeepIndexFocusShown(g_chooser.view);
        PaintIndex(g_chooser.view, true);
        UpdateChooserScrollBar();
    }
    return r != 0;
}

// The smallest client area the list still serves in: its first line (a heading) whole with its
// icon, five lines under it, and the scroll bar beside them. Measured on the view as first laid
// out; {0, 0} without lines.
Point MinimumClientSize(const IndexView* view) {
    Point size{0, 0};
    if (view == nullptr || view->lines == nullptr) return size;
    constexpr int kLines = 6;  // the heading and five lines
    const IndexLine* first = nullptr;
    int counted = 0;
    for (const IndexLine* p = view->lines; p->kind != 0 && counted < kLines; ++p) {
        if (!(p->kind & kIndexVisible)) continue;
        if (first == nullptr) first = p;
        size.y += p->height;
        ++counted;
    }
    if (first == nullptr) return size;
    size.y += (kLines - counted) * first->height;  // a short list still gets the room
    // The first line's text and indent, its icon right of it, the 5 px the list leaves.
    const std::int32_t text = view->left + view->width - first->x;
    size.x = view->left + text + 4 + kIconSize + 5 + GetVerticalScrollBarWidth();
    return size;
}

// Loads the index data (with the bookmark section), makes and lays out the view and reveals the
// current article's entry.
void BuildIndexView() {
    std::uint8_t* data = LoadIndexData();
    g_chooser.view = CreateIndexView(g_chooser.dc, &g_chooser.listRect, g_chooser.font, 100);
    if (g_chooser.view) g_chooser.view->colours = &ScreenColours();
    // The view owns the data once it is laid out; rejected or unused data is released here.
    LayoutIndex(g_chooser.view, data, false);
    if (g_chooser.view == nullptr || g_chooser.view->text != data) RtFree(data);
    RevealArticle(g_chooser.view, g_chooser.choice);
    UpdateChooserScrollBar();
}

bool ChooseArticleOpened(WindowHandle dialog, void*) {
    g_chooser.dialog = dialog;
    g_chooser.dc = GetControlSurface(dialog, kDialogClient);
    Rect client = GetClientRect(dialog);
    client.right -= GetVerticalScrollBarWidth();
    g_chooser.listRect = client;
    BuildIndexView();
    Rect r{};
    GetWindowOuterRect(GetParent(dialog), &r);
    const std::int32_t W = g_app.chooserWidth, H = g_app.chooserHeight;
    // Three quarters of the main window, an eighth in from its corner; over a tiny main window
    // (22 x 1 px from a small one) no smaller than the list needs, about the same centre. The
    // platform keeps the dialog on the screen.
    Rect outer{}, inner = GetClientRect(dialog);
    GetWindowOuterRect(dialog, &outer);
    const Point least = MinimumClientSize(g_chooser.view);
    const std::int32_t width =
        std::max(3 * W / 4, least.x + (outer.right - outer.left) - (inner.right - inner.left));
    const std::int32_t height =
        std::max(3 * H / 4, least.y + (outer.bottom - outer.top) - (inner.bottom - inner.top));
    MoveWindowOuter(dialog, r.left + W / 8 - (width - 3 * W / 4) / 2,
                    r.top + H / 8 - (height - 3 * H / 4) / 2, width, height, false);
    // Placing the dialog announces no size change on every platform: lay the list out for its
    // final size here, as the first resize would.
    const Rect placed = GetClientRect(dialog);
    OnSize(dialog, placed.right - placed.left - GetVerticalScrollBarWidth(),
           placed.bottom - placed.top);
    StartIndexFocus(g_chooser.view, g_chooser.choice);
    PaintIndex(g_chooser.view, true);
    SetAccessibleTreeSource(dialog, IndexAccessibleSource());
    return false;
}

void ChooseArticleOk(WindowHandle dialog) {
    CloseDialog(dialog, kIdOk);
}

void ChooseArticleCancel(WindowHandle dialog) {
    g_chooser.choice = 0;
    CloseDialog(dialog, kIdCancel);
}

void ChooseArticleClosed(WindowHandle dialog) {
    SetAccessibleTreeSource(dialog, nullptr);
    ReleaseControlSurface(dialog, g_chooser.dc);
    g_chooser.dc = nullptr;
    DestroyIndexView(g_chooser.view, true);
    g_chooser.view = nullptr;
}

}  // namespace

void ActivateChooserEntry(int entry) {
    if (g_chooser.dialog != nullptr) Activate(g_chooser.dialog, entry);
}

const DialogHandlers& ChooseArticleHandlers() {
    static constexpr DialogHandlers kHandlers = {.opened = ChooseArticleOpened,
                                                 .ok = ChooseArticleOk,
                                                 .cancel = ChooseArticleCancel,
                                                 .closed = ChooseArticleClosed,
                                                 .key = OnKeyDown,
                                                 .click = OnClick,
                                                 .resized = OnSize,
                                                 .scroll = OnVScroll};
    return kHandlers;
}

std::uint16_t ChooseArticle(WindowHandle owner, std::uint16_t lesson, const FontSpec& font) {
    g_chooser = ChooserState{};
    g_chooser.choice = lesson;
    g_chooser.font = font;
    RunDialog(dlgres::kChooseDialogLayout, owner, ChooseArticleHandlers());
    return g_chooser.choice;
}

}  // namespace tavrel
