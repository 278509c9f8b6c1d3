// The Qt side's font object, shared by qt/fonts.cpp and qt/surface.cpp.
//
// A Font keeps what it was made from; each pixel size it is used at (height 0 depends on the
// surface's DPI) gets a ResolvedFont with its QFont, its raw font for glyph drawing and an advance
// cache per UTF-16 unit, so measuring a run is one table look-up per character and drawing places
// every glyph at exactly the advance that was measured.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/handles.h"

namespace tavrel {

namespace qt {
struct Glyph {
    std::int32_t advance;  // whole pixels, the width measuring reports
    std::uint32_t index;   // glyph in the raw font; 0 = not in the face (drawn with a fallback)
};

struct ResolvedFont {
    int pixelSize = 0;
    QFont font;
    QRawFont raw;
    std::int32_t ascent = 0, descent = 0, maxWidth = 0;
    std::array<Glyph, 0x700> low{};  // U+0000..U+06FF: Latin and Hebrew
    std::array<bool, 0x700> known{};
    std::unordered_map<char16_t, Glyph> high;

    const Glyph& Of(char16_t c);
};
}  // namespace qt

struct Font {
    QString face;
    std::int32_t height;
    std::int32_t weight;
    int selected = 0;
    bool deleted = false;
    bool stock = false;
    std::vector<std::unique_ptr<qt::ResolvedFont>> sizes;
    bool underline = false;  // fonts made from a description (the About box's link)
};

namespace qt {
// The font at the pixel size it has on a surface of `dpiY`.
ResolvedFont& Resolve(Font* font, int dpiY);
// A family name as the face list shows it: without the " [Foundry]" tag Qt adds to a family that
// more than one foundry installs.
QString PlainFamilyName(const QString& family);
}  // namespace qt

}  // namespace tavrel
