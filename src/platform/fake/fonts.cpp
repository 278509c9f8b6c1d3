// Fake fonts family: fonts are plain records; metrics come from fake/surface.cpp.
#include <algorithm>

#include "platform/fake/fake.h"
#include "platform/fake/gdi_objects.h"
#include "platform/fonts.h"
#include "platform/shared/drawing_state.h"

namespace tavrel {
namespace {
// Counts and the scripted face list behind the whole family. live goes up in CreateFont and down
// only when a font is really freed, so a font that is deleted but still selected counts as live.
struct FontState {
    int live = 0;
    int created = 0;
    std::vector<FontFace> faces;
    // Tells "no list set" from "an empty list set": after SetFontFaces({}) the enumeration gives
    // nothing instead of the default faces.
    bool facesSet = false;
};
FontState& State() {
    static FontState s;
    return s;
}
// Frees a deleted font once no surface holds it.
void ReleaseFontIfUnused(Font* font) {
    // DeleteFont and FontDeselected both end here, and whichever comes last frees the font. Stock
    // fonts are never freed.
    if (font == nullptr || font->stock || !font->deleted || font->selected > 0) return;
    --State().live;
    delete font;
}
std::vector<FontFace> DefaultFaces() {
    return {{u"David CLM", true}, {u"DejaVu Sans", true}, {u"Latin Only", false}};
}
}  // namespace

FontHandle CreateFont(const char16_t* face, std::int32_t height, std::int32_t weight) {
    auto* f =
        new Font{face ? std::u16string(face) : std::u16string(), height, weight, 0, false, false};
    ++State().live;
    ++State().created;
    return f;
}

void DeleteFont(FontHandle font) {
    if (font == nullptr || font->stock || font->deleted) return;
    font->deleted = true;
    ReleaseFontIfUnused(font);
}

std::vector<FontFace> EnumerateFontFaces() {
    std::vector<FontFace> faces = State().facesSet ? State().faces : DefaultFaces();
    std::sort(faces.begin(), faces.end(),
              [](const FontFace& a, const FontFace& b) { return a.name < b.name; });
    return faces;
}

void FontSelected(Font* font) {
    ++font->selected;
}
void FontDeselected(Font* font) {
    --font->selected;
    ReleaseFontIfUnused(font);
}

namespace fake {
std::int32_t FontCellHeight(const Font* font) {
    if (font == nullptr || font->height == 0) return 16;
    // Both signs give the same cell height: -20 and 20 each answer 20.
    return font->height < 0 ? -font->height : font->height;
}
FontInfo FontInfoOf(FontHandle font) {
    if (font == nullptr) return {};
    return {font->face, font->height, font->weight};
}
int LiveFontCount() {
    return State().live;
}
int FontsCreated() {
    return State().created;
}
void SetFontFaces(std::vector<FontFace> faces) {
    State().faces = std::move(faces);
    State().facesSet = true;
}
void ResetFontFaces() {
    State().faces.clear();
    State().facesSet = false;
    // live is left alone, because fonts made before the reset still exist and lower it when they
    // are freed.
    State().created = 0;
}
}  // namespace fake
}  // namespace tavrel
