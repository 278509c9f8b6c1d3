// Test controls of the fake surface and fonts families: fixed metrics and a record of draw calls.
//
// Metrics: every character advances the same width (SetCharWidth, default 8 px), whatever the
// font; a font's tmHeight is |height|, or 16 for height 0; tmMaxCharWidth is SetMaxCharWidth's
// value (default 8). So a test can say "a width that fits seven characters" as 7 * 8 = 56.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/surface.h"

namespace tavrel::fake {

// A surface with the given LOGPIXELSY (and LOGPIXELSX) and drawable size.
SurfaceHandle CreateSurface(std::int32_t dpi = 96, std::int32_t width = 800,
                            std::int32_t height = 600);
void DestroySurface(SurfaceHandle dc);

void SetCharWidth(std::int32_t px);
void SetMaxCharWidth(std::int32_t px);
// Pens and brushes that cannot be made (CreatePen / CreateSolidBrush give null).
void FailPenAndBrushCreation(bool fail);
// Back to the default metrics, working pens and brushes, and the default face list.
void ResetSurfaceFake();

enum class DrawKind { Text, Fill, Rectangle, RoundRect, Bitmap };

struct DrawCall {
    DrawKind kind;
    Rect box;               // the text box, the filled box, the shape's bounds or the bitmap's box
    std::u16string text;    // Text: the characters, in the order given
    std::int32_t textLeft;  // Text: where the first character lands (after the alignment)
    unsigned format;        // Text: the kDt flags
    ColorRef textColour;    // Text and Bitmap
    ColorRef bkColour;      // Text and Bitmap
    BkMode bkMode;          // Text
    FontHandle font;        // Text: the selected font
    std::int32_t fontHeight;  // Text: tmHeight of that font
    ColorRef penColour;       // Rectangle, RoundRect
    bool penNull;
    ColorRef brushColour;  // Rectangle, RoundRect, Fill
    bool brushHollow;
    std::int32_t ellipseWidth, ellipseHeight;  // RoundRect
    BitmapHandle bitmap;                       // Bitmap
};

const std::vector<DrawCall>& DrawCalls(SurfaceHandle dc);
void ClearDrawCalls(SurfaceHandle dc);
// Text calls only, in order.
std::vector<DrawCall> TextCalls(SurfaceHandle dc);

struct FontInfo {
    std::u16string face;
    std::int32_t height;
    std::int32_t weight;
};
FontInfo FontInfoOf(FontHandle font);
int LiveFontCount();  // fonts created and not yet released
int FontsCreated();   // since the last reset
void SetFontFaces(std::vector<FontFace> faces);

}  // namespace tavrel::fake
