// The surface family's state functions, on the DrawingState each surface carries.
#include "platform/shared/drawing_state.h"

#include <utility>

namespace tavrel {
namespace {

// Gets and sets the font, pen, brush, colours and background mode of a surface, reached through
// DrawingStateOf, and gives harmless defaults when there is no surface. Pens and brushes carry a
// count of the surfaces holding them: selecting raises it, deselecting lowers it, and a deleted
// object is freed once it reaches zero. The stock objects below are static and shared by all
// surfaces, so their stock flag must stay true to keep them from delete.
Pen g_blackPen{Rgb(0, 0, 0), 1, false, true, 0, false};
Pen g_whitePen{Rgb(255, 255, 255), 1, false, true, 0, false};
Pen g_nullPen{0, 1, true, true, 0, false};
Brush g_whiteBrush{Rgb(255, 255, 255), false, true, 0, false};
Brush g_blackBrush{Rgb(0, 0, 0), false, true, 0, false};
Brush g_hollowBrush{0, true, true, 0, false};

// Puts `object` into `slot` and gives back what was there (null when `object` is null: nothing
// changes then).
template <typename T>
T* SelectInto(T*& slot, T* object) {
    if (object == nullptr) return nullptr;
    T* old = slot;
    // Counted before the old object is let go: reselecting a deleted object held once goes 1, 2,
    // 1, where the reverse order would reach 0 and free it while in use.
    ++object->selected;
    slot = object;
    if (old) {
        --old->selected;
        ReleaseIfUnused(old);
    }
    return old;
}

}  // namespace

DrawingState::DrawingState() : font(SystemFont()), pen(&g_blackPen), brush(&g_whiteBrush) {
    FontSelected(font);
    ++pen->selected;
    ++brush->selected;
}

void DrawingState::Release() {
    // The stock defaults go in first, so the state never points at an object freed below. They are
    // not counted here; for the pen and brush that is harmless, as ReleaseIfUnused ignores stock
    // objects.
    Font* f = std::exchange(font, SystemFont());
    Pen* p = std::exchange(pen, &g_blackPen);
    Brush* b = std::exchange(brush, &g_whiteBrush);
    FontDeselected(f);
    --p->selected;
    --b->selected;
    ReleaseIfUnused(p);
    ReleaseIfUnused(b);
}

FontHandle SelectFont(SurfaceHandle dc, FontHandle font) {
    DrawingState* s = DrawingStateOf(dc);
    if (s == nullptr || font == nullptr) return nullptr;
    Font* old = s->font;
    // Taken before the old font is given up, so selecting the same font again never leaves it
    // without a holder.
    FontSelected(font);
    s->font = font;
    FontDeselected(old);
    return old;
}

FontHandle CurrentFont(SurfaceHandle dc) {
    DrawingState* s = DrawingStateOf(dc);
    return s ? s->font : nullptr;
}

ColorRef SetTextColor(SurfaceHandle dc, ColorRef colour) {
    DrawingState* s = DrawingStateOf(dc);
    // Without a surface the result is 0, which is also the value of black.
    return s ? std::exchange(s->text, colour) : 0;
}
ColorRef GetTextColor(SurfaceHandle dc) {
    DrawingState* s = DrawingStateOf(dc);
    return s ? s->text : 0;
}
ColorRef SetBkColor(SurfaceHandle dc, ColorRef colour) {
    DrawingState* s = DrawingStateOf(dc);
    return s ? std::exchange(s->bk, colour) : 0;
}
ColorRef GetBkColor(SurfaceHandle dc) {
    DrawingState* s = DrawingStateOf(dc);
    return s ? s->bk : 0;
}
BkMode SetBkMode(SurfaceHandle dc, BkMode mode) {
    DrawingState* s = DrawingStateOf(dc);
    return s ? std::exchange(s->bkMode, mode) : BkMode::Opaque;
}

BrushHandle GetStockBrush(StockBrush which) {
    switch (which) {
        case StockBrush::White:
            return &g_whiteBrush;
        case StockBrush::Black:
            return &g_blackBrush;
        case StockBrush::Hollow:
            return &g_hollowBrush;
    }
    return &g_whiteBrush;
}
PenHandle GetStockPen(StockPen which) {
    switch (which) {
        case StockPen::Black:
            return &g_blackPen;
        case StockPen::White:
            return &g_whitePen;
        case StockPen::Null:
            return &g_nullPen;
    }
    return &g_blackPen;
}

void DeletePen(PenHandle pen) {
    // A pen still held is only marked here; SelectInto or Release frees it later.
    DeleteSelectable(pen);
}
void DeleteBrush(BrushHandle brush) {
    DeleteSelectable(brush);
}
PenHandle SelectPen(SurfaceHandle dc, PenHandle pen) {
    DrawingState* s = DrawingStateOf(dc);
    return s ? SelectInto(s->pen, pen) : nullptr;
}
BrushHandle SelectBrush(SurfaceHandle dc, BrushHandle brush) {
    DrawingState* s = DrawingStateOf(dc);
    return s ? SelectInto(s->brush, brush) : nullptr;
}

}  // namespace tavrel
