// Surface family on QPainter, over an owned QImage or a borrowed painter.
//
// Text: the characters are drawn as one glyph run in the given order, each glyph placed at the
// cached whole-pixel advance that measuring reports (qt/qt_font.h), so nothing is reordered,
// shaped or kerned and the measured width is the drawn width. Characters the face lacks are drawn
// one by one through Qt's font fallback, at the same positions.
// Shapes follow the box convention of platform/surface.h: a box covers [left, right) x [top,
// bottom).
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/qt/qt_font.h"
#include "platform/qt/qt_surface.h"
#include "platform/shared/drawing_state.h"
#include "platform/surface.h"

namespace tavrel {

// Drawing calls take a surface handle, get a QPainter from P(), and draw with the font, pen, brush
// and colours kept in the surface's DrawingState; measuring needs only the resolved font. Surfaces
// on an image share a painter through the Painters() map, whose entries Attach and Detach count.
// That painter starts with the first drawing and stays active until EndPainting or the last
// Detach, so SurfacesImageChanging has to come before a borrowed image is replaced, and
// SurfaceImage is the way to read finished pixels. A bitmap holds one bit per pixel and gets its
// colours only when DrawBitmap runs.
struct Bitmap {
    std::int32_t width, height;
    std::vector<std::uint8_t> bits;
};

namespace {
// Red is in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128, blue 255.
QColor ToQColor(ColorRef c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
}  // namespace

// Every surface on the same image shares one painter: a QImage takes one active painter at a
// time, and the main window hands out several surfaces over its image (the view's, a paint's).
struct ImagePainter {
    QPainter painter;
    // Attached surfaces, not drawings in progress; at zero, Detach ends the painter and removes
    // the entry.
    int users = 0;
};
// The key is the image's address, so an entry must go before its image does: a later QImage at the
// same address would otherwise find a painter begun on the old one.
std::unordered_map<QImage*, std::unique_ptr<ImagePainter>>& Painters() {
    static std::unordered_map<QImage*, std::unique_ptr<ImagePainter>> painters;
    return painters;
}
// Ends the painter but keeps the entry and its user count, so the surfaces stay attached and the
// next P() begins painting again on whatever the image then holds.
void EndPainting(QImage* image) {
    auto it = Painters().find(image);
    if (it != Painters().end() && it->second->painter.isActive()) it->second->painter.end();
}

struct Surface : DrawingState {
    std::unique_ptr<QImage> owned;    // an image the surface made itself
    QImage* image = nullptr;          // the image drawn on (owned or borrowed), or null
    QPainter* external = nullptr;     // or a painter someone else keeps active
    std::function<QPainter*()> page;  // or one asked for at each drawing (a printer page)
    std::int32_t dpiX = 96, dpiY = 96;
    QSize drawable;  // for painter surfaces and owned images; borrowed images report their own

    // The painter to draw with: the external one first, then the page's, then the image's shared
    // one. An image painter is begun here on demand and left active for later calls. Null means
    // there is nothing to draw on, for example a null image or a failed begin, and the callers
    // then draw nothing.
    QPainter* P() {
        if (external) return external;
        if (page) return page();
        if (image == nullptr || image->isNull()) return nullptr;
        auto& slot = Painters()[image];
        if (!slot) slot = std::make_unique<ImagePainter>();
        if (!slot->painter.isActive()) {
            if (!slot->painter.begin(image)) return nullptr;
            slot->painter.setRenderHint(QPainter::Antialiasing, false);
        }
        return &slot->painter;
    }
    // A borrowed image is asked each time, since its owner may have resized it. An owned one
    // reports the size that was requested, not its pixel size, which is scaled and rounded up.
    QSize Drawable() const {
        if (image && !owned) return image->deviceIndependentSize().toSize();
        return drawable;
    }
    // Resolved at the vertical resolution, from the font selected at the time of the call.
    qt::ResolvedFont& F() { return qt::Resolve(font, dpiY); }
};

// Surface derives from DrawingState, so this is a plain base conversion, and null stays null.
DrawingState* DrawingStateOf(SurfaceHandle dc) {
    return dc;
}

namespace {
// Counts UTF-16 units, not characters: both halves of a surrogate pair add their own advance.
// DrawGlyphs steps by the same advances, which keeps the measured and drawn widths equal.
std::int32_t RunWidth(qt::ResolvedFont& f, const char16_t* chars, std::int32_t count) {
    std::int32_t w = 0;
    for (std::int32_t i = 0; i < count; ++i) w += f.Of(chars[i]).advance;
    return w;
}
// The glyphs of a run from (x, baseline), each at its cached advance.
void DrawGlyphs(QPainter* p, qt::ResolvedFont& f, const char16_t* chars, std::int32_t count,
                std::int32_t x, std::int32_t baseline) {
    // Glyphs the face has are collected here and drawn together after the loop; fallback
    // characters are drawn during it. With x = 10 and advances 7, 4 and 7, the glyphs start at 10,
    // 17 and 21.
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(count);
    positions.reserve(count);
    std::int32_t pos = x;
    for (std::int32_t i = 0; i < count; ++i) {
        const qt::Glyph& g = f.Of(chars[i]);
        const QChar ch(chars[i]);
        // Index 0 is the face's "missing glyph". Spaces and unprintable characters without a glyph
        // draw nothing but still take up their advance.
        if (g.index != 0) {
            indexes.push_back(g.index);
            positions.push_back(QPointF(pos, baseline));
        } else if (ch.isPrint() && !ch.isSpace()) {
            // Only the fallback text uses the painter's font; the glyph run carries its own raw
            // font.
            p->setFont(f.font);
            p->drawText(QPointF(pos, baseline), QString(ch));
        }
        pos += g.advance;
    }
    if (!indexes.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(f.raw);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        p->drawGlyphRun(QPointF(0, 0), run);
    }
}
}  // namespace

std::int32_t GetDeviceCaps(SurfaceHandle dc, DeviceCap cap) {
    if (dc == nullptr) return 0;
    switch (cap) {
        case DeviceCap::LogPixelsX:
            return dc->dpiX;
        case DeviceCap::LogPixelsY:
            return dc->dpiY;
        case DeviceCap::HorzRes:
            return dc->Drawable().width();
        case DeviceCap::VertRes:
            return dc->Drawable().height();
    }
    return 0;
}

// Fills only the height, ascent and widest advance; other fields of the structure are left as they
// were.
bool GetTextMetrics(SurfaceHandle dc, TextMetrics* metrics) {
    if (dc == nullptr || metrics == nullptr) return false;
    qt::ResolvedFont& f = dc->F();
    metrics->tmHeight = f.ascent + f.descent;
    metrics->tmAscent = f.ascent;
    metrics->tmMaxCharWidth = f.maxWidth;
    return true;
}

// Reports in fit the longest prefix no wider than maxExtent, and in size the extent of the whole
// run, not of that prefix. With advances 5, 8 and 5 and maxExtent 14, the sums are 5, 13 and 18:
// fit is 2 and the width is 18. Either output may be null.
bool MeasureTextFit(SurfaceHandle dc, const char16_t* chars, std::int32_t count,
                    std::int32_t maxExtent, std::int32_t* fit, Size* size) {
    if (dc == nullptr || count < 0 || (chars == nullptr && count > 0)) return false;
    qt::ResolvedFont& f = dc->F();
    std::int32_t w = 0, n = 0;
    bool fitting = true;
    for (std::int32_t i = 0; i < count; ++i) {
        w += f.Of(chars[i]).advance;
        if (fitting && w <= maxExtent) {
            n = i + 1;
        } else {
            fitting = false;
            if (size == nullptr) break;  // only the fit was asked for
        }
    }
    if (fit) *fit = n;
    if (size) *size = {w, f.ascent + f.descent};
    return true;
}

bool MeasureText(SurfaceHandle dc, const char16_t* chars, std::int32_t count, Size* size) {
    if (dc == nullptr || count < 0 || (chars == nullptr && count > 0)) return false;
    qt::ResolvedFont& f = dc->F();
    if (size) *size = {RunWidth(f, chars, count), f.ascent + f.descent};
    return true;
}

// Returns the line height, even for an empty run, or 0 when the arguments are bad or there is no
// painter. Centring wins if the right or bottom flag is set as well.
std::int32_t DrawText(SurfaceHandle dc, const char16_t* chars, std::int32_t count, const Rect& box,
                      unsigned format) {
    if (dc == nullptr || count < 0 || (chars == nullptr && count > 0)) return 0;
    QPainter* p = dc->P();
    if (p == nullptr) return 0;
    qt::ResolvedFont& f = dc->F();
    const std::int32_t w = RunWidth(f, chars, count);
    const std::int32_t h = f.ascent + f.descent;
    std::int32_t x = box.left;
    if (format & kDtCenter) {
        // Text wider than the box gets a negative offset and overhangs both sides: a box from 100
        // to 200 with w = 130 gives x = 85.
        x = box.left + (box.right - box.left - w) / 2;
    } else if (format & kDtRight) {
        x = box.right - w;
    }
    std::int32_t top = box.top;
    if (format & kDtVCenter) {
        top = box.top + (box.bottom - box.top - h) / 2;
    } else if (format & kDtBottom) {
        top = box.bottom - h;
    }
    const QRect boxRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    const QRect cell(x, top, w, h);
    // The clip is set only when the text cell sticks out of the box, which spares text that fits
    // the save and restore.
    const bool clip = !(format & kDtNoClip) && !boxRect.contains(cell);
    if (clip) {
        p->save();
        p->setClipRect(boxRect);
    }
    // Opaque mode fills behind the text cell, not the whole box, and has to come before the
    // glyphs.
    if (dc->bkMode == BkMode::Opaque && w > 0) p->fillRect(cell, ToQColor(dc->bk));
    // This pen colours both the glyph run and the fallback characters.
    p->setPen(ToQColor(dc->text));
    DrawGlyphs(p, f, chars, count, x, top + f.ascent);
    if (f.font.underline() && w > 0) {
        // Glyph drawing leaves out the font's decorations: the underline is drawn here.
        const QFontMetricsF m(f.font);
        const qreal y = top + f.ascent + m.underlinePos();
        // At least one unit thick, so a thin face's underline does not vanish. It is drawn before
        // the restore below, so it is clipped like the text.
        p->fillRect(QRectF(x, y, w, std::max<qreal>(1.0, m.lineWidth())), ToQColor(dc->text));
    }
    if (clip) p->restore();
    return h;
}

// A width of 0 or less becomes 1.
PenHandle CreatePen(ColorRef colour, std::int32_t width) {
    return new Pen{colour, width < 1 ? 1 : width, false, false, 0, false};
}
BrushHandle CreateSolidBrush(ColorRef colour) {
    return new Brush{colour, false, false, 0, false};
}
void FillRect(SurfaceHandle dc, const Rect& box, BrushHandle brush) {
    if (dc == nullptr || brush == nullptr || brush->hollow) return;
    if (box.right <= box.left || box.bottom <= box.top) return;
    if (QPainter* p = dc->P())
        p->fillRect(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top),
                    ToQColor(brush->colour));
}

void Rectangle(SurfaceHandle dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) {
    if (dc == nullptr || right <= left || bottom <= top) return;
    QPainter* p = dc->P();
    if (p == nullptr) return;
    const QRect r(left, top, right - left, bottom - top);
    // The fill covers the whole box, and the outline is then painted over its edges.
    if (!dc->brush->hollow) p->fillRect(r, ToQColor(dc->brush->colour));
    if (dc->pen->null) return;
    // The outline lies inside the box, as wide as the pen.
    const int w = std::min({dc->pen->width, r.width(), r.height()});
    const QColor c = ToQColor(dc->pen->colour);
    p->fillRect(QRect(r.left(), r.top(), r.width(), w), c);
    // QRect::bottom() is the last row inside, hence the + 1: for a box from 10 to 20 and w = 2 it
    // is 19, and the strip covers rows 18 and 19.
    p->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), c);
    p->fillRect(QRect(r.left(), r.top(), w, r.height()), c);
    p->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), c);
}

void RoundRect(SurfaceHandle dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom, std::int32_t ellipseWidth, std::int32_t ellipseHeight) {
    if (dc == nullptr || right - left < 2 || bottom - top < 2) return;
    QPainter* p = dc->P();
    if (p == nullptr) return;
    // The painter is shared with other surfaces or belongs to someone else, so the pen, brush and
    // render hint set here are put back at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    if (dc->pen->null) {
        p->setPen(Qt::NoPen);
    } else {
        QPen pen(ToQColor(dc->pen->colour));
        // Width 0 is Qt's cosmetic pen, one device pixel wide whatever the painter's scale.
        pen.setWidth(dc->pen->width <= 1 ? 0 : dc->pen->width);
        p->setPen(pen);
    }
    p->setBrush(dc->brush->hollow ? QBrush(Qt::NoBrush) : QBrush(ToQColor(dc->brush->colour)));
    // A one-pixel outline on the box's last row and column is drawn at right - 1 and bottom - 1.
    p->drawRoundedRect(QRectF(left, top, right - left - 1, bottom - top - 1), ellipseWidth / 2.0,
                       ellipseHeight / 2.0);
    p->restore();
}

// Copies the bits, so the caller's array may go away afterwards. Rows are padded to whole bytes: a
// 10 x 4 bitmap needs 2 bytes a row, and bits must point to at least 8.
BitmapHandle CreateMonoBitmap(std::int32_t width, std::int32_t height, const std::uint8_t* bits) {
    if (width <= 0 || height <= 0 || bits == nullptr) return nullptr;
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
    if (dc == nullptr || bitmap == nullptr || w <= 0 || h <= 0) return;
    QPainter* p = dc->P();
    if (p == nullptr) return;
    // Built at the bitmap's own size, then stretched to w x h by drawImage.
    QImage img(bitmap->width, bitmap->height, QImage::Format_RGB32);
    // Set bits take the text colour and clear bits the background colour, whatever the background
    // mode is.
    const QRgb ink = ToQColor(dc->text).rgb();
    const QRgb paper = ToQColor(dc->bk).rgb();
    const int stride = (bitmap->width + 7) / 8;
    for (int row = 0; row < bitmap->height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
        for (int col = 0; col < bitmap->width; ++col) {
            // The lowest bit of a byte is its leftmost pixel: in a 10-pixel row, column 9 is bit 1
            // of the second byte.
            bool set =
                bitmap->bits[static_cast<std::size_t>(row * stride + col / 8)] & (1u << (col % 8));
            line[col] = set ? ink : paper;
        }
    }
    p->drawImage(QRect(x, y, w, h), img);
}

namespace qt {
namespace {
// Each Attach needs one Detach. The surface must not already hold an image, as the earlier count
// would not be given back.
void Attach(Surface* s, QImage* image) {
    s->image = image;
    if (image) {
        auto& slot = Painters()[image];
        if (!slot) slot = std::make_unique<ImagePainter>();
        ++slot->users;
    }
}
// Does nothing for painter and page surfaces, which never attach an image, nor on a second call,
// because the image pointer is cleared.
void Detach(Surface* s) {
    if (s->image == nullptr) return;
    auto it = Painters().find(s->image);
    if (it != Painters().end() && --it->second->users <= 0) {
        if (it->second->painter.isActive()) it->second->painter.end();
        Painters().erase(it);
    }
    s->image = nullptr;
}
}  // namespace

SurfaceHandle CreateImageSurface(QSize size, qreal devicePixelRatio, int logicalDpi) {
    auto* s = new Surface;
    s->dpiX = s->dpiY = logicalDpi;
    s->owned = std::make_unique<QImage>();
    // Attached while still empty: ResizeImageSurface assigns into the same QImage object, so the
    // address used as the map key stays valid through every resize.
    Attach(s, s->owned.get());
    ResizeImageSurface(s, size, devicePixelRatio);
    return s;
}
// The image stays the caller's and must outlive the surface.
SurfaceHandle CreateImageSurface(QImage* image, int logicalDpi) {
    if (image == nullptr) return nullptr;
    auto* s = new Surface;
    s->dpiX = s->dpiY = logicalDpi;
    Attach(s, image);
    return s;
}
void SurfacesImageChanging(QImage* image) {
    EndPainting(image);
}
// Owned images only; the old contents are lost and the new image starts white. The painter is
// ended first because the image under it is replaced. Pixel sizes round up and are at least 1: 100
// x 50 at ratio 1.25 becomes 125 x 63.
void ResizeImageSurface(SurfaceHandle dc, QSize size, qreal devicePixelRatio) {
    if (dc == nullptr || !dc->owned) return;
    EndPainting(dc->owned.get());
    if (devicePixelRatio <= 0) devicePixelRatio = 1;
    const QSize pixels(qMax(1, qCeil(size.width() * devicePixelRatio)),
                       qMax(1, qCeil(size.height() * devicePixelRatio)));
    *dc->owned = QImage(pixels, QImage::Format_RGB32);
    // With the ratio set, painters on the image work in logical units, the same ones Drawable()
    // reports.
    dc->owned->setDevicePixelRatio(devicePixelRatio);
    dc->owned->fill(Qt::white);
    dc->drawable = size;
}
// Ends painting so that the pixels are complete before they are read. The image still belongs to
// the surface or its lender, and painter and page surfaces give null.
const QImage* SurfaceImage(SurfaceHandle dc) {
    if (dc == nullptr || dc->image == nullptr) return nullptr;
    EndPainting(dc->image);
    return dc->image;
}
// The painter is borrowed: it must stay active while the surface is drawn on, and is never ended
// here.
SurfaceHandle CreatePainterSurface(QPainter* painter, int dpiX, int dpiY, QSize drawable) {
    if (painter == nullptr) return nullptr;
    auto* s = new Surface;
    s->external = painter;
    s->dpiX = dpiX;
    s->dpiY = dpiY;
    s->drawable = drawable;
    return s;
}
// The function is called anew for every drawing, so it can return a different painter after a page
// change, or null to skip the drawing.
SurfaceHandle CreatePageSurface(std::function<QPainter*()> page, int dpiX, int dpiY,
                                QSize drawable) {
    if (!page) return nullptr;
    auto* s = new Surface;
    s->page = std::move(page);
    s->dpiX = dpiX;
    s->dpiY = dpiY;
    s->drawable = drawable;
    return s;
}
void DestroySurface(SurfaceHandle dc) {
    if (dc == nullptr) return;
    // Before the delete, so that the shared painter ends while an owned image still exists.
    Detach(dc);
    dc->Release();
    delete dc;
}
}  // namespace qt

}  // namespace tavrel
