// Fake surface family: fixed text metrics and a recorded list of draw calls.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/fake/gdi_objects.h"
#include "platform/shared/drawing_state.h"
#include "platform/surface.h"

namespace tavrel {

struct Bitmap {
    std::int32_t width, height;
    std::vector<std::uint8_t> bits;
};

namespace {
// One set shared by every surface: changing a width affects the next measurement on surfaces that
// already exist. failPens covers brushes as well as pens.
struct Metrics {
    std::int32_t charWidth = 8;
    std::int32_t maxCharWidth = 8;
    bool failPens = false;
};
Metrics& M() {
    static Metrics m;
    return m;
}

}  // namespace

// Deriving from DrawingState lets a surface handle serve directly as a pointer to its selected
// pen, brush, font and colours.
struct Surface : DrawingState {
    std::int32_t dpi;
    std::int32_t width, height;
    std::vector<fake::DrawCall> calls;
};

// An implicit conversion to the base, which compiles only below the full definition of Surface.
// Null stays null.
DrawingState* DrawingStateOf(SurfaceHandle dc) {
    return dc;
}

// The font is a static object shared by all callers, so it must not be released with delete.
Font* SystemFont() {
    static Font system{u"System", 0, 400, 0, false, true};
    return &system;
}

namespace {
// Copies the drawing state by value at the moment of the call, so selecting another pen or brush
// later does not change calls already recorded. It reads through s, its pen and its brush
// unchecked; callers test the surface for null first.
fake::DrawCall Shape(Surface* s, fake::DrawKind kind, const Rect& box) {
    fake::DrawCall c{};
    c.kind = kind;
    c.box = box;
    c.penColour = s->pen->colour;
    c.penNull = s->pen->null;
    c.brushColour = s->brush->colour;
    c.brushHollow = s->brush->hollow;
    c.textColour = s->text;
    c.bkColour = s->bk;
    c.bkMode = s->bkMode;
    return c;
}
std::int32_t Extent(std::int32_t count) {
    return count * M().charWidth;
}
}  // namespace

std::int32_t GetDeviceCaps(SurfaceHandle dc, DeviceCap cap) {
    if (dc == nullptr) return 0;
    switch (cap) {
        case DeviceCap::LogPixelsX:
        case DeviceCap::LogPixelsY:
            return dc->dpi;
        case DeviceCap::HorzRes:
            return dc->width;
        case DeviceCap::VertRes:
            return dc->height;
    }
    return 0;
}

bool GetTextMetrics(SurfaceHandle dc, TextMetrics* metrics) {
    if (dc == nullptr || metrics == nullptr) return false;
    metrics->tmHeight = fake::FontCellHeight(dc->font);
    // Integer arithmetic rounds down: a height of 16 gives 12, a height of 15 gives 11.
    metrics->tmAscent = metrics->tmHeight * 3 / 4;
    metrics->tmMaxCharWidth = M().maxCharWidth;
    return true;
}

// The two results are independent: fit is limited by maxExtent, while size covers all count
// characters. At 8 pixels each, 10 characters with maxExtent 30 give a fit of 3 and a width of 80.
// Either output may be null.
bool MeasureTextFit(SurfaceHandle dc, const char16_t* chars, std::int32_t count,
                    std::int32_t maxExtent, std::int32_t* fit, Size* size) {
    if (dc == nullptr || count < 0 || (chars == nullptr && count > 0)) return false;
    if (fit) {
        std::int32_t n = 0;
        // No room means nothing fits. A character width of 0 or less would break the division, so
        // then every character fits.
        if (maxExtent > 0)
            n = M().charWidth > 0 ? std::min(count, maxExtent / M().charWidth) : count;
        *fit = n;
    }
    if (size) *size = {Extent(count), fake::FontCellHeight(dc->font)};
    return true;
}

bool MeasureText(SurfaceHandle dc, const char16_t* chars, std::int32_t count, Size* size) {
    // With a null fit the extent of 0 is not looked at, so it does not limit the size.
    return MeasureTextFit(dc, chars, count, 0, nullptr, size);
}

// Records one call and returns the height of a single line, however long the text is; nothing is
// wrapped or clipped. Invalid input returns 0 and records nothing.
std::int32_t DrawText(SurfaceHandle dc, const char16_t* chars, std::int32_t count, const Rect& box,
                      unsigned format) {
    if (dc == nullptr || count < 0 || (chars == nullptr && count > 0)) return 0;
    fake::DrawCall c = Shape(dc, fake::DrawKind::Text, box);
    c.text.assign(chars, chars + count);
    c.format = format;
    c.font = dc->font;
    c.fontHeight = fake::FontCellHeight(dc->font);
    std::int32_t w = Extent(count);
    // Centring wins when both flags are set. In a box from 0 to 100, five characters of 8 pixels
    // are 40 wide and start at 30; text wider than the box starts left of it.
    if (format & kDtCenter) {
        c.textLeft = box.left + (box.right - box.left - w) / 2;
    } else if (format & kDtRight) {
        c.textLeft = box.right - w;
    } else {
        c.textLeft = box.left;
    }
    dc->calls.push_back(std::move(c));
    return fake::FontCellHeight(dc->font);
}

PenHandle CreatePen(ColorRef colour, std::int32_t width) {
    if (M().failPens) return nullptr;
    // Widths below 1 are raised to 1, so a width of 0 makes a one-pixel pen.
    return new Pen{colour, width < 1 ? 1 : width, false, false, 0, false};
}
BrushHandle CreateSolidBrush(ColorRef colour) {
    if (M().failPens) return nullptr;
    return new Brush{colour, false, false, 0, false};
}
void FillRect(SurfaceHandle dc, const Rect& box, BrushHandle brush) {
    if (dc == nullptr || brush == nullptr) return;
    fake::DrawCall c = Shape(dc, fake::DrawKind::Fill, box);
    // Shape has filled in the selected brush, but a fill paints with the one passed in, so both
    // brush fields are overwritten. The pen fields still describe the selected pen.
    c.brushColour = brush->colour;
    c.brushHollow = brush->hollow;
    dc->calls.push_back(std::move(c));
}
void Rectangle(SurfaceHandle dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) {
    if (dc == nullptr) return;
    dc->calls.push_back(Shape(dc, fake::DrawKind::Rectangle, {left, top, right, bottom}));
}
void RoundRect(SurfaceHandle dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom, std::int32_t ellipseWidth, std::int32_t ellipseHeight) {
    if (dc == nullptr) return;
    fake::DrawCall c = Shape(dc, fake::DrawKind::RoundRect, {left, top, right, bottom});
    c.ellipseWidth = ellipseWidth;
    c.ellipseHeight = ellipseHeight;
    dc->calls.push_back(std::move(c));
}

BitmapHandle CreateMonoBitmap(std::int32_t width, std::int32_t height, const std::uint8_t* bits) {
    if (width <= 0 || height <= 0 || bits == nullptr) return nullptr;
    // Each row is padded to whole bytes: 10 pixels take 2 bytes, so 3 rows need 6. The caller must
    // supply at least that many; they are copied, so its buffer may go away afterwards.
    std::size_t n = static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>(height);
    return new Bitmap{width, height, std::vector<std::uint8_t>(bits, bits + n)};
}
void DeleteBitmap(BitmapHandle bitmap) {
    delete bitmap;
}
Size BitmapSize(BitmapHandle bitmap) {
    return bitmap ? Size{bitmap->width, bitmap->height} : Size{};
}
void DrawBitmap(SurfaceHandle dc, BitmapHandle bitmap, std::int32_t x, std::int32_t y,
                std::int32_t w, std::int32_t h) {
    if (dc == nullptr || bitmap == nullptr) return;
    fake::DrawCall c = Shape(dc, fake::DrawKind::Bitmap, {x, y, x + w, y + h});
    c.bitmap = bitmap;
    dc->calls.push_back(std::move(c));
}

namespace fake {
SurfaceHandle CreateSurface(std::int32_t dpi, std::int32_t width, std::int32_t height) {
    auto* s = new Surface{};
    s->dpi = dpi;
    s->width = width;
    s->height = height;
    return s;
}
// Also ends the life of the recorded calls, so a reference from DrawCalls must not be used after
// this.
void DestroySurface(SurfaceHandle dc) {
    if (dc == nullptr) return;
    dc->Release();
    delete dc;
}
void SetCharWidth(std::int32_t px) {
    M().charWidth = px;
}
void SetMaxCharWidth(std::int32_t px) {
    M().maxCharWidth = px;
}
void FailPenAndBrushCreation(bool fail) {
    M().failPens = fail;
}
void ResetSurfaceFake() {
    M() = Metrics{};
    ResetFontFaces();
}
// Returns the live list, which grows with further drawing and empties on ClearDrawCalls. A null
// surface gets a shared empty list.
const std::vector<DrawCall>& DrawCalls(SurfaceHandle dc) {
    static const std::vector<DrawCall> none;
    return dc ? dc->calls : none;
}
void ClearDrawCalls(SurfaceHandle dc) {
    if (dc) dc->calls.clear();
}
// Returns copies in drawing order, so the result outlives both ClearDrawCalls and the surface.
std::vector<DrawCall> TextCalls(SurfaceHandle dc) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : DrawCalls(dc))
        if (c.kind == DrawKind::Text) out.push_back(c);
    return out;
}
}  // namespace fake
}  // namespace tavrel
