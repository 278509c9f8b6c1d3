// The fake's font object, shared by fake/surface.cpp, fake/fonts.cpp and the dialog controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/handles.h"

namespace tavrel {

struct Font {
    std::u16string face;
    std::int32_t height;
    std::int32_t weight;
    int selected;  // surfaces it is selected into
    bool deleted;  // released by its owner; freed once no surface holds it
    bool stock;
};

namespace fake {
std::int32_t FontCellHeight(const Font* font);
void ResetFontFaces();  // default face list, creation count back to 0
}  // namespace fake

}  // namespace tavrel
