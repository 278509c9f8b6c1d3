// Link focus from the keyboard; see link_focus.h.
#include "view/link_focus.h"

#include <algorithm>

#include "content/article_format.h"
#include "settings/app_state.h"
#include "view/colours.h"
#include "view/render.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

// Keeps one focused link as an index and turns it into scrolling, a ring or an article change.
// ShownLines replays the render's walk over the line records, and the visibility test, the link
// box and the scroll choice all rest on it, so its clamping, gap and hidden-link rules must stay
// in step with RenderView. ViewLinks rebuilds the link list on each call, which is why the stored
// index is checked against the current list before use. Moving the focus sets the index and top
// row first, then repaints; RenderView calls back into DrawLinkFocusRing at its end.
int g_focused = -1;
std::uint32_t g_generation = 1;

// Top rows are counted in these units: a line with a gap after it takes two rows, each as high as
// the line.
int RowsOf(const LineRecord& line) {
    return (line.attr & kAttrGap) ? 2 : 1;
}

// Without a linkSpots array every link counts as hidden, since the render has nowhere to record
// it.
bool IsHiddenLink(const TextView* view, const LineRecord& line) {
    return view->linkSpots == nullptr ||
           (line.link == kBackLink && !(view->options & kViewShowBackLinks));
}

bool IsLinkLine(const TextView* view, const LineRecord& line) {
    return IsSpecialItem(line.attr) && line.link != 0 && !IsHiddenLink(view, line);
}

// The lines of the link that starts at `first`.
const LineRecord* LinkEnd(const LineRecord* first) {
    // The line array ends with a record whose attr is 0, so the scan stops there at the latest.
    const LineRecord* end = first + 1;
    while (end->attr != 0 && IsSpecialItem(end->attr) && end->link == first->link) ++end;
    return end;
}

std::uint16_t EffectiveTop(const TextView* view) {
    return view->topRow > view->rowCount ? view->maxTopRow : view->topRow;
}

int RowOf(const TextView* view, const LineRecord* target) {
    int row = 0;
    // Hidden link lines are counted too, as in the row count of ShownLines, so the result can
    // serve as a topRow.
    for (const LineRecord* l = view->lines; l != target && l->attr != 0; ++l) row += RowsOf(*l);
    return row;
}

// Every line of the link drawn by a render from `top`; `ys` gets the first and last line's y.
bool ShownWhole(const TextView* view, const LineRecord* first, std::uint16_t top,
                std::int32_t* firstY = nullptr, std::int32_t* lastY = nullptr) {
    const LineRecord* end = LinkEnd(first);
    int found = 0;
    for (const ShownLine& s : ShownLines(view, top)) {
        if (s.line < first || s.line >= end) continue;
        if (found == 0 && firstY) *firstY = s.y;
        if (lastY) *lastY = s.y;
        ++found;
    }
    // A link cut off at either edge yields fewer lines than it has, and so fails.
    return found == end - first;
}

// The top row that shows link `first` whole with the least movement from the current top.
std::uint16_t TopShowing(const TextView* view, const LineRecord* first) {
    const std::uint16_t top = EffectiveTop(view);
    if (ShownWhole(view, first, top)) return top;
    const int row = RowOf(view, first);
    // The link starts above the view, so the smallest move up puts its first line on top.
    if (row < top) return static_cast<std::uint16_t>(row);
    // Tries each lower top in turn, so the first hit is the shortest scroll: from top 5 with the
    // link at row 12 it tries 6, 7 and so on, up to 12 or maxTopRow.
    for (int t = top + 1; t <= std::min<int>(row, view->maxTopRow); ++t)
        if (ShownWhole(view, first, static_cast<std::uint16_t>(t)))
            return static_cast<std::uint16_t>(t);
    // Taller than the text area, or only shown from past the last page: its first line on top.
    return static_cast<std::uint16_t>(std::min<int>(row, view->maxTopRow));
}

}  // namespace

std::vector<ShownLine> ShownLines(const TextView* view, std::uint16_t topRow) {
    std::vector<ShownLine> out;
    if (view == nullptr || view->lines == nullptr || view->text == nullptr) return out;
    if (topRow > view->rowCount) topRow = view->maxTopRow;
    const LineRecord* line = view->lines;
    const LineRecord* before = nullptr;
    int count = 0;
    while (count < topRow && line->attr != 0) {
        count += RowsOf(*line);
        before = line;
        ++line;
    }
    std::int32_t y = view->top, left = view->height;
    // Example: a line of height 20 with a gap fills rows 3 and 4. For topRow 4 the count jumps
    // from 3 to 5, so drawing starts at the next line, 20 lower.
    if (count > topRow && before != nullptr) {  // the top row is a gap row
        y += before->height;
        left -= before->height;
    }
    // Only the line itself must fit; its gap may run past the bottom, leaving `left` negative.
    for (; line->attr != 0 && line->height <= left; ++line) {
        if (IsSpecialItem(line->attr) && line->link != 0 && IsHiddenLink(view, *line)) continue;
        out.push_back({line, y});
        y += line->height * RowsOf(*line);
        left -= line->height * RowsOf(*line);
    }
    return out;
}

std::vector<const LineRecord*> ViewLinks(const TextView* view) {
    std::vector<const LineRecord*> out;
    if (view == nullptr || view->lines == nullptr || view->text == nullptr) return out;
    const LineRecord* previous = nullptr;
    for (const LineRecord* l = view->lines; l->attr != 0; ++l) {
        if (!IsLinkLine(view, *l)) {
            if (!(IsSpecialItem(l->attr) && l->link != 0)) previous = nullptr;  // hidden: no break
            continue;
        }
        // Adjacent lines with one link number give a single entry; ordinary text or a rule between
        // them starts a new one.
        if (previous == nullptr || previous->link != l->link) out.push_back(l);
        previous = l;
    }
    return out;
}

bool LinkBox(const TextView* view, const LineRecord* first, Rect* box) {
    std::int32_t firstY = 0, lastY = 0;
    if (view == nullptr || first == nullptr ||
        !ShownWhole(view, first, EffectiveTop(view), &firstY, &lastY))
        return false;
    const LineRecord* end = LinkEnd(first);
    // The box spans the widest extent: lines at x 40, width 100 and x 50, width 120 give 40 to
    // 170, then 10 more on each side.
    std::int32_t l = first->x, r = first->x + first->width;
    for (const LineRecord* p = first; p < end; ++p) {
        l = std::min<std::int32_t>(l, p->x);
        r = std::max<std::int32_t>(r, p->x + p->width);
    }
    *box = Rect{l - 10, firstY - 2, r + 10, lastY + (end - 1)->height + 3};
    return true;
}

int FocusedLink() {
    return g_focused;
}

void SetFocusedLink(int index) {
    // There is no upper check here; the users of the index compare it with the current list.
    g_focused = index < 0 ? -1 : index;
}

void ClearLinkFocus() {
    g_focused = -1;
    ++g_generation;
}

std::uint32_t ArticleGeneration() {
    return g_generation;
}

bool MoveLinkFocus(WindowHandle window, bool forward) {
    TextView* view = g_app.view;
    const std::vector<const LineRecord*> links = ViewLinks(view);
    const int n = static_cast<int>(links.size());
    // Also covers a null view, for which ViewLinks returns an empty list, so the code below can
    // dereference `view`.
    if (n == 0) return false;
    int next;
    if (g_focused >= 0 && g_focused < n) {
        // Adding n - 1 instead of subtracting 1 keeps the remainder from going negative: from 0 of
        // 3 links, backward gives 2.
        next = forward ? (g_focused + 1) % n : (g_focused + n - 1) % n;
    } else {
        // The first (last) link shown; else the first below (last above) the shown part.
        const std::uint16_t top = EffectiveTop(view);
        next = -1;
        for (int i = 0; i < n; ++i) {
            const int k = forward ? i : n - 1 - i;
            if (ShownWhole(view, links[k], top)) {
                next = k;
                break;
            }
        }
        if (next < 0) {
            const int topRowOfView = top;
            for (int i = 0; i < n && next < 0; ++i) {
                const int k = forward ? i : n - 1 - i;
                const int row = RowOf(view, links[k]);
                // Backward walks from the last link up, so the first match is the nearest one
                // starting above the top row.
                if (forward ? row >= topRowOfView : row < topRowOfView) next = k;
            }
        }
        if (next < 0) next = forward ? 0 : n - 1;
    }
    g_focused = next;
    const std::uint16_t top = TopShowing(view, links[next]);
    if (top != view->topRow) view->topRow = top;
    // Needed even when the top row stays the same, because the ring has to leave the old link.
    RepaintView(window, kPaintEraseAll);
    return true;
}

bool OpenLink(WindowHandle window, int index) {
    const std::vector<const LineRecord*> links = ViewLinks(g_app.view);
    if (index < 0 || index >= static_cast<int>(links.size())) return false;
    const std::uint16_t link = links[index]->link;
    // With no previous lesson nothing opens, yet the result is still true because the link exists.
    if (link == kBackLink) {
        if (g_app.PreviousLesson != 0)
            GoToArticle(window, g_app.PreviousLesson, g_app.PreviousPosition, false);
    } else {
        GoToArticle(window, link, 0, true);
    }
    return true;
}

bool OpenFocusedLink(WindowHandle window) {
    if (g_focused < 0) return false;
    return OpenLink(window, g_focused);
}

void DrawLinkFocusRing(TextView* view) {
    // RenderView calls this for whichever view it draws, but the focus belongs to the main view
    // alone.
    if (view == nullptr || view != g_app.view || g_focused < 0) return;
    const std::vector<const LineRecord*> links = ViewLinks(view);
    if (g_focused >= static_cast<int>(links.size())) return;
    Rect box;
    if (!LinkBox(view, links[g_focused], &box)) return;
    // Inside the rounded box, clear of the caption: a pixel in from the box's top and bottom.
    Rect ring{box.left + 2, box.top + 1, box.right - 2, box.bottom - 1};
    // DrawFrame fills its rectangle with the selected brush, so without the hollow one the caption
    // would be painted over.
    BrushHandle oldBrush = SelectBrush(view->dc, GetStockBrush(StockBrush::Hollow));
    DrawFrame(view->dc, ring, SchemeOr(view->colours).focusRing, 1);
    SelectBrush(view->dc, oldBrush);
}

}  // namespace tavrel
