// Fonts family: creating fonts and listing the installed faces.
//
// A font is made from a face name, a height in pixels and a weight; it is measured and drawn only
// through a surface it is selected into (platform/surface.h). Height: negative = the character
// height (em size) in pixels, positive = the cell height (ascent + descent), 0 = the face's default
// size (12 points at the surface's LOGPIXELSY).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/handles.h"

namespace tavrel {

inline constexpr std::int32_t kFontWeightNormal = 400;
inline constexpr std::int32_t kFontWeightBold = 700;

// `face` is NUL-terminated UTF-16; empty or unknown faces fall back to the platform's choice.
// Null when the font cannot be made.
FontHandle CreateFont(const char16_t* face, std::int32_t height, std::int32_t weight);
// Deleting a font still selected into a surface releases it when it is selected out. Accepts null.
void DeleteFont(FontHandle font);

// A font's description, enough to make a variant of it.
struct FontDescription {
    std::u16string face;
    std::int32_t height;  // as CreateFont's
    std::int32_t weight;
    bool underline;
};
bool DescribeFont(FontHandle font, FontDescription* out);
// Null when the font cannot be made.
FontHandle CreateFontFrom(const FontDescription& description);

struct FontFace {
    std::u16string name;
    bool hebrew;  // the face has the Hebrew letters
};
// The installed faces, sorted by name, each once.
std::vector<FontFace> EnumerateFontFaces();

}  // namespace tavrel
