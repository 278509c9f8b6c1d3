// Fonts family on QFont and QRawFont, with the per-font advance cache.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <map>
#include <set>

#include "platform/fonts.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/qt_surface.h"
#include "platform/shared/drawing_state.h"
#include "platform/surface.h"

namespace tavrel {
namespace {
// Frees a deleted font once no surface holds it.
void ReleaseFontIfUnused(Font* font) {
    if (font == nullptr || font->stock || !font->deleted || font->selected > 0) return;
    delete font;
}
}  // namespace

namespace qt {
namespace {

QFont MakeQFont(const Font* font, int pixelSize) {
    QFont f = font->face.isEmpty() ? QGuiApplication::font() : QFont(font->face);
    if (!font->face.isEmpty()) f.setFamilies({font->face});
    f.setPixelSize(std::max(1, pixelSize));
    f.setWeight(
        static_cast<QFont::Weight>(std::clamp(font->weight == 0 ? 400 : font->weight, 1, 1000)));
    f.setKerning(false);
    f.setUnderline(font->underline);
    return f;
}

int PixelSizeFor(const Font* font, int dpiY) {
    if (font->height < 0) return -font->height;
    if (font->height == 0) return MulDiv(12, dpiY > 0 ? dpiY : 96, 72);
    // A cell height: scale the em size so that ascent + descent comes out at that height.
    QFontMetrics m(MakeQFont(font, 100));
    int cell = m.ascent() + m.descent();
    return cell > 0 ? std::max(1, MulDiv(font->height, 100, cell)) : font->height;
}

}  // namespace

const Glyph& ResolvedFont::Of(char16_t c) {
    if (c < low.size() && known[c]) return low[c];
    if (c >= low.size()) {
        auto it = high.find(c);
        if (it != high.end()) return it->second;
    }
    QChar ch(c);
    Glyph g{static_cast<std::int32_t>(qRound(QFontMetricsF(font).horizontalAdvance(ch))), 0};
    quint32 index = 0;
    int n = 1;
    if (raw.isValid() && raw.glyphIndexesForChars(&ch, 1, &index, &n) && n == 1) g.index = index;
    if (c < low.size()) {
        low[c] = g;
        known[c] = true;
        return low[c];
    }
    return high.emplace(c, g).first->second;
}

ResolvedFont& Resolve(Font* font, int dpiY) {
    const int px = PixelSizeFor(font, dpiY);
    for (auto& r : font->sizes)
        if (r->pixelSize == px) return *r;
    auto r = std::make_unique<ResolvedFont>();
    r->pixelSize = px;
    r->font = MakeQFont(font, px);
    r->raw = QRawFont::fromFont(r->font);
    QFontMetrics m(r->font);
    r->ascent = m.ascent();
    r->descent = m.descent();
    r->maxWidth = m.maxWidth();
    font->sizes.push_back(std::move(r));
    return *font->sizes.back();
}

QFont QFontOf(FontHandle font, int dpiY) {
    if (font == nullptr) font = SystemFont();
    return Resolve(font, dpiY).font;
}

}  // namespace qt

void FontSelected(Font* font) {
    ++font->selected;
}
void FontDeselected(Font* font) {
    --font->selected;
    ReleaseFontIfUnused(font);
}

Font* SystemFont() {
    static Font system{QString(), 0, 400, 0, false, true, {}};
    return &system;
}

FontHandle CreateFont(const char16_t* face, std::int32_t height, std::int32_t weight) {
    auto* f = new Font;
    f->face = face ? QString::fromUtf16(face) : QString();
    f->height = height;
    f->weight = weight;
    return f;
}

void DeleteFont(FontHandle font) {
    if (font == nullptr || font->stock || font->deleted) return;
    font->deleted = true;
    ReleaseFontIfUnused(font);
}

// Qt names a family that more than one foundry installs "Family [Foundry]", once per foundry;
// the reader lists it once, by the plain name, which selects it as well. A family whose faces
// carry the symbol encoding (dingbats, symbol sets) covers no alphabet and is left out.
std::vector<FontFace> EnumerateFontFaces() {
    const QStringList hebrew = QFontDatabase::families(QFontDatabase::Hebrew);
    const std::set<QString> withHebrew(hebrew.begin(), hebrew.end());
    std::map<QString, bool> faces;  // plain name -> has Hebrew
    std::set<QString> symbol;
    for (const QString& f : QFontDatabase::families()) {
        const QString name = qt::PlainFamilyName(f);
        const auto systems = QFontDatabase::writingSystems(f);
        bool alphabet = false;
        for (QFontDatabase::WritingSystem w : systems) {
            if (w == QFontDatabase::Symbol) symbol.insert(name);
            if (w != QFontDatabase::Any && w != QFontDatabase::Symbol) alphabet = true;
        }
        if (!alphabet) symbol.insert(name);
        faces[name] = faces[name] || withHebrew.count(f) > 0;
    }
    std::vector<FontFace> out;
    for (const auto& [name, hasHebrew] : faces)
        if (!symbol.count(name)) out.push_back({name.toStdU16String(), hasHebrew});
    return out;
}

namespace qt {

QString PlainFamilyName(const QString& family) {
    // "C059 [urw]" -> "C059"; a name without a bracketed tag at its end stays as it is.
    if (!family.endsWith(u']')) return family;
    const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
    return open > 0 ? family.left(open) : family;
}

}  // namespace qt

}  // namespace tavrel
