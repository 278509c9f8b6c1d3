// Opaque handles of the platform seam.
//
// The reader's code sees only these incomplete types; each implementation (platform/qt for the
// program, platform/fake for the unit tests) defines them. Every family header in this folder
// declares free functions over them, and exactly one implementation is linked into a binary.
#pragma once

#include <cstdint>

namespace tavrel {

struct Window;   // a top-level window, dialog or child control
struct Surface;  // a drawing surface: the main view's image, a dialog control, a printer page
struct Font;     // a created font
struct Bitmap;   // a 1-bit image loaded from resources/

using WindowHandle = Window*;
using SurfaceHandle = Surface*;
using FontHandle = Font*;
using BitmapHandle = Bitmap*;

// A colour as the system stores it: 0x00BBGGRR.
using ColorRef = std::uint32_t;
constexpr ColorRef Rgb(unsigned r, unsigned g, unsigned b) {
    return static_cast<ColorRef>(r | (g << 8) | (b << 16));
}

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
    std::int32_t x = 0, y = 0;
};

}  // namespace tavrel
