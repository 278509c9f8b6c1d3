// Surface family: measuring and drawing text and shapes on one drawing surface.
//
// A surface is the main view's off-screen image, a dialog control or a printer page. It carries
// the state the reader's drawing code relies on: the selected font, pen and brush, the text and
// background colours and the background mode. Coordinates are logical pixels with the origin at
// the top-left corner; a box {left, top, right, bottom} covers left <= x < right, top <= y <
// bottom. Text is always drawn in the order the characters are given, left to right, with no
// bidirectional reordering and no shaping across characters: what MeasureText reports for a run
// is exactly the width it takes when drawn. Surfaces are made by the window, dialog and printing
// code of each platform (platform/qt/qt_surface.h, platform/fake/fake.h).
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace tavrel {

struct Pen;    // a solid pen
struct Brush;  // a solid, stock or hollow brush
using PenHandle = Pen*;
using BrushHandle = Brush*;

struct Size {
    std::int32_t cx = 0, cy = 0;
};

// The two text metrics of the selected font the reader reads.
struct TextMetrics {
    std::int32_t tmHeight = 0;        // ascent + descent: the height of a line
    std::int32_t tmAscent = 0;        // baseline below the cell top
    std::int32_t tmMaxCharWidth = 0;  // the widest advance of the font
};

// number * numerator / denominator, rounded half away from zero; -1 when denominator is 0.
constexpr std::int32_t MulDiv(std::int32_t number, std::int32_t numerator,
                              std::int32_t denominator) {
    if (denominator == 0) return -1;
    std::int64_t p = static_cast<std::int64_t>(number) * numerator;
    bool negative = (p < 0) != (denominator < 0);
    std::int64_t a = p < 0 ? -p : p;
    std::int64_t d = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    std::int64_t q = (a + d / 2) / d;
    return static_cast<std::int32_t>(negative ? -q : q);
}

// ---- device ------------------------------------------------------------------------------------

enum class DeviceCap {
    LogPixelsX,  // pixels per logical inch, horizontal
    LogPixelsY,  // pixels per logical inch, vertical
    HorzRes,     // width of the drawable area in pixels
    VertRes,     // height of the drawable area in pixels
};
std::int32_t GetDeviceCaps(SurfaceHandle dc, DeviceCap cap);  // 0 without a surface

// ---- fonts and text ----------------------------------------------------------------------------

// Selects a font (platform/fonts.h) and returns the one selected before, which the caller selects
// back when done. A null font changes nothing and returns null.
FontHandle SelectFont(SurfaceHandle dc, FontHandle font);
FontHandle CurrentFont(SurfaceHandle dc);
bool GetTextMetrics(SurfaceHandle dc, TextMetrics* metrics);

// How many of `count` characters fit `maxExtent` pixels from the start (`fit`, optional), and the
// extent of all `count` characters (`size`, optional; cy is the line height).
bool MeasureTextFit(SurfaceHandle dc, const char16_t* chars, std::int32_t count,
                    std::int32_t maxExtent, std::int32_t* fit, Size* size);
// The extent of `count` characters.
bool MeasureText(SurfaceHandle dc, const char16_t* chars, std::int32_t count, Size* size);

// Text placement in a box, as the reader asks for it. Text is always one line and never treats
// '&' specially; kDtSingleLine and kDtNoPrefix are accepted for the callers' clarity.
enum : unsigned {
    kDtLeft = 0x0000,
    kDtCenter = 0x0001,
    kDtRight = 0x0002,
    kDtVCenter = 0x0004,
    kDtBottom = 0x0008,
    kDtSingleLine = 0x0020,
    kDtNoClip = 0x0100,
    kDtNoPrefix = 0x0800,
};
// Draws the characters on one line in the box, in the text colour; in opaque mode the text's cells
// are first filled with the background colour. Clipped to the box unless kDtNoClip. Returns the
// height of the text drawn, 0 on failure.
std::int32_t DrawText(SurfaceHandle dc, const char16_t* chars, std::int32_t count, const Rect& box,
                      unsigned format);

ColorRef SetTextColor(SurfaceHandle dc, ColorRef colour);  // returns the previous colour
ColorRef GetTextColor(SurfaceHandle dc);
ColorRef SetBkColor(SurfaceHandle dc, ColorRef colour);  // returns the previous colour
ColorRef GetBkColor(SurfaceHandle dc);
enum class BkMode { Transparent = 1, Opaque = 2 };  // a new surface is opaque, white background
BkMode SetBkMode(SurfaceHandle dc, BkMode mode);    // returns the previous mode

// ---- pens, brushes, shapes ---------------------------------------------------------------------

enum class StockBrush { White, Black, Hollow };
enum class StockPen { Black, White, Null };
BrushHandle GetStockBrush(StockBrush which);
PenHandle GetStockPen(StockPen which);
// A solid pen; width 0 or 1 is one pixel. Null when it cannot be made.
PenHandle CreatePen(ColorRef colour, std::int32_t width);
BrushHandle CreateSolidBrush(ColorRef colour);  // null when it cannot be made
// Deleting a stock object does nothing; an object still selected into a surface is released when
// it is selected out.
void DeletePen(PenHandle pen);
void DeleteBrush(BrushHandle brush);
// Select and return the previous object (a new surface has the black pen and the white brush).
// A null object changes nothing and returns null.
PenHandle SelectPen(SurfaceHandle dc, PenHandle pen);
BrushHandle SelectBrush(SurfaceHandle dc, BrushHandle brush);

// Fills the box with the brush (no outline); the selected brush is not changed.
void FillRect(SurfaceHandle dc, const Rect& box, BrushHandle brush);
// A rectangle covering the box: outlined with the selected pen, filled with the selected brush.
void Rectangle(SurfaceHandle dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom);
// The same with corners rounded by an ellipse of ellipseWidth by ellipseHeight.
void RoundRect(SurfaceHandle dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom, std::int32_t ellipseWidth, std::int32_t ellipseHeight);

// ---- 1-bit bitmaps -----------------------------------------------------------------------------

// A 1-bit image from XBM-ordered bits: rows top to bottom, each (width + 7) / 8 bytes, the
// leftmost pixel in the lowest bit; a set bit is ink, a clear bit paper. Null on failure.
BitmapHandle CreateMonoBitmap(std::int32_t width, std::int32_t height, const std::uint8_t* bits);
void DeleteBitmap(BitmapHandle bitmap);
Size BitmapSize(BitmapHandle bitmap);
// Copies the whole bitmap, stretched to the box (x, y, w, h), as a 1-bit image goes onto a colour
// surface: ink in the text colour, paper in the background colour.
void DrawBitmap(SurfaceHandle dc, BitmapHandle bitmap, std::int32_t x, std::int32_t y,
                std::int32_t w, std::int32_t h);

}  // namespace tavrel
