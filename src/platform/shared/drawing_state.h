// The drawing state a surface carries, kept the same way by every platform implementation: the
// selected font, pen and brush, the text and background colours and the background mode, with
// the lifetime rule of the selected objects. shared/drawing_state.cpp implements the surface
// family's state functions (SelectFont, SetTextColor, SelectPen, the stock objects, ...) on it;
// each implementation compiles it in and supplies the three hooks at the bottom.
//
// Lifetime: a stock object never dies; any other object deleted while a surface still holds it
// lives on until it is deselected, as the platform's objects do.
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace tavrel {

struct Pen {
    ColorRef colour;
    std::int32_t width;  // 1 or more
    bool null;
    bool stock;
    int selected;  // surfaces holding it
    bool deleted;
};

struct Brush {
    ColorRef colour;
    bool hollow;
    bool stock;
    int selected;
    bool deleted;
};

template <typename T>
void ReleaseIfUnused(T* object) {
    if (object && !object->stock && object->deleted && object->selected == 0) delete object;
}

template <typename T>
void DeleteSelectable(T* object) {
    if (object == nullptr || object->stock) return;
    object->deleted = true;
    ReleaseIfUnused(object);
}

// A surface's state. A new one holds the system font, the black pen and the white brush, black
// text on an opaque white background; Release selects its objects out.
struct DrawingState {
    Font* font;
    Pen* pen;
    Brush* brush;
    ColorRef text = 0;
    ColorRef bk = Rgb(255, 255, 255);
    BkMode bkMode = BkMode::Opaque;

    DrawingState();
    void Release();
};

// ---- supplied by each implementation ------------------------------------------------------------

// The state of a surface; null for null.
DrawingState* DrawingStateOf(SurfaceHandle dc);
// The font a new surface holds (a stock font).
Font* SystemFont();
// A surface takes or gives up a font (fonts are each implementation's own type): a deleted font
// is freed once no surface holds it.
void FontSelected(Font* font);
void FontDeselected(Font* font);

}  // namespace tavrel
