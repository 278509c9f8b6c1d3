// The Qt surface itself: shape boxes, opaque text cells, 1-bit bitmaps, shared images and
// painter surfaces, font fallback.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/fonts.h"
#include "platform/qt/qt_surface.h"
#include "platform/surface.h"

namespace tavrel {
namespace {

// Draws through the platform's surface calls onto Qt images and one painter, then reads single
// pixels back to pin down edges, colours and alignment. Px takes logical coordinates, scales them
// by the image's pixel ratio and masks off alpha, so one set of expectations serves every ratio.
// It needs a surface with an image behind it; the shared-image and painter tests read their QImage
// directly instead. Objects selected into a surface are swapped back out before they are deleted,
// and the surface goes last.
QRgb Px(SurfaceHandle dc, int x, int y) {
    const QImage* img = qt::SurfaceImage(dc);
    const qreal dpr = img->devicePixelRatio();
    return img->pixel(static_cast<int>(x * dpr), static_cast<int>(y * dpr)) & 0xFFFFFF;
}
// Alpha bits are zero here, so these match only pixels masked as in Px; a raw RGB32 pixel carries
// 0xFF in its top byte.
constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kYellow = 0xFFFF00;

TEST(QtSurfaceTest, ShapesCoverTheirBoxAtAnyPixelRatio) {
    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        SurfaceHandle dc = qt::CreateImageSurface(QSize(100, 60), dpr, 96);
        // Capabilities count logical pixels: the width stays 100 at ratio 2, where the image
        // itself is 200 device pixels wide.
        EXPECT_EQ(GetDeviceCaps(dc, DeviceCap::HorzRes), 100);
        EXPECT_EQ(GetDeviceCaps(dc, DeviceCap::LogPixelsY), 96);
        // A rectangle with a red pen and a yellow brush covers [10, 20) x [5, 9).
        PenHandle pen = CreatePen(Rgb(255, 0, 0), 0);
        BrushHandle brush = CreateSolidBrush(Rgb(255, 255, 0));
        PenHandle oldPen = SelectPen(dc, pen);
        BrushHandle oldBrush = SelectBrush(dc, brush);
        // The pen's outline falls inside the box: corners (10, 5) and (19, 8) are red, while (12,
        // 7) is already interior and takes the brush.
        Rectangle(dc, 10, 5, 20, 9);
        EXPECT_EQ(Px(dc, 10, 5), kRed);
        EXPECT_EQ(Px(dc, 19, 8), kRed);
        EXPECT_EQ(Px(dc, 12, 7), kYellow);
        EXPECT_EQ(Px(dc, 20, 7), kWhite);
        EXPECT_EQ(Px(dc, 15, 9), kWhite);
        // A one-pixel rule: Rectangle one row high with the black stock brush.
        SelectPen(dc, GetStockPen(StockPen::Black));
        // Pen and brush are both black, so the single row comes out black whichever of them paints
        // it.
        SelectBrush(dc, GetStockBrush(StockBrush::Black));
        Rectangle(dc, 30, 20, 80, 21);
        EXPECT_EQ(Px(dc, 30, 20), kBlack);
        EXPECT_EQ(Px(dc, 79, 20), kBlack);
        EXPECT_EQ(Px(dc, 55, 21), kWhite);
        EXPECT_EQ(Px(dc, 55, 19), kWhite);
        // A hollow rounded box: outline only, corners cut.
        SelectBrush(dc, GetStockBrush(StockBrush::Hollow));
        RoundRect(dc, 10, 30, 60, 50, 6, 6);
        // The box ends before row 50, so its bottom outline is row 49; the centre stays white
        // because the hollow brush paints nothing.
        EXPECT_EQ(Px(dc, 35, 30), kBlack);
        EXPECT_EQ(Px(dc, 35, 49), kBlack);
        EXPECT_EQ(Px(dc, 35, 40), kWhite);
        EXPECT_EQ(Px(dc, 10, 30), kWhite) << "corner is rounded";
        // FillRect uses the brush it is passed, not the selected one, so the fill is yellow
        // although the hollow brush is still selected.
        FillRect(dc, Rect{70, 30, 75, 35}, brush);
        EXPECT_EQ(Px(dc, 74, 34), kYellow);
        EXPECT_EQ(Px(dc, 75, 34), kWhite);
        SelectPen(dc, oldPen);
        SelectBrush(dc, oldBrush);
        DeletePen(pen);
        DeleteBrush(brush);
        qt::DestroySurface(dc);
    }
}

TEST(QtSurfaceTest, TextCellsAreOpaqueUnlessTransparent) {
    SurfaceHandle dc = qt::CreateImageSurface(QSize(200, 60), 1.0, 96);
    FontHandle font = CreateFont(u"David CLM", -20, kFontWeightNormal);
    FontHandle old = SelectFont(dc, font);
    SetBkColor(dc, Rgb(255, 255, 0));
    SetTextColor(dc, Rgb(0, 0, 255));
    Size size;
    // The trailing space has no ink, so its cell shows the bare background: yellow when opaque,
    // untouched white when transparent.
    MeasureText(dc, u"\u05D0\u05D1 ", 3, &size);
    // The box is exactly the measured size, so centring moves nothing and the cells run from x =
    // 10 to 10 + cx - 1.
    EXPECT_EQ(DrawText(dc, u"\u05D0\u05D1 ", 3, Rect{10, 10, 10 + size.cx, 10 + size.cy},
                       kDtCenter | kDtVCenter),
              size.cy);
    EXPECT_EQ(Px(dc, 10 + size.cx - 1, 11), kYellow) << "the trailing space's cell is yellow";
    EXPECT_EQ(Px(dc, 10 + size.cx, 11), kWhite);
    // The return value is the previous mode, which also shows that a new surface starts out
    // opaque.
    EXPECT_EQ(SetBkMode(dc, BkMode::Transparent), BkMode::Opaque);
    DrawText(dc, u"\u05D0\u05D1 ", 3, Rect{10, 40, 10 + size.cx, 40 + size.cy}, kDtLeft);
    EXPECT_EQ(Px(dc, 10 + size.cx - 1, 41), kWhite);
    // Right alignment puts the text's end at the box's right edge.
    SetBkMode(dc, BkMode::Opaque);
    DrawText(dc, u" ", 1, Rect{100, 10, 190, 30}, kDtRight | kDtSingleLine);
    Size space;
    MeasureText(dc, u" ", 1, &space);
    // Column 189 is the last one inside the box. With a space 5 wide, the cell covers 185 to 189
    // and column 184 must still be white.
    EXPECT_EQ(Px(dc, 189, 10), kYellow);
    EXPECT_EQ(Px(dc, 189 - space.cx, 10), kWhite);
    SelectFont(dc, old);
    DeleteFont(font);
    qt::DestroySurface(dc);
}

TEST(QtSurfaceTest, CharactersMissingFromTheFaceStillDraw) {
    SurfaceHandle dc = qt::CreateImageSurface(QSize(100, 40), 1.0, 96);
    FontHandle font = CreateFont(u"David CLM", -24, kFontWeightNormal);
    FontHandle old = SelectFont(dc, font);
    // With no cell background painted, each pixel that is not white counts as ink of the
    // character.
    SetBkMode(dc, BkMode::Transparent);
    const char16_t smile = 0x263A;
    Size size;
    MeasureText(dc, &smile, 1, &size);
    ASSERT_GT(size.cx, 0);
    DrawText(dc, &smile, 1, Rect{10, 5, 10 + size.cx, 5 + size.cy}, kDtLeft);
    int ink = 0;
    // The whole surface is scanned, so ink outside the measured cell fails too; one column of
    // slack is allowed on either side.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 40; ++y) {
            if (Px(dc, x, y) != kWhite) {
                ++ink;
                EXPECT_GE(x, 9);
                EXPECT_LE(x, 10 + size.cx);
            }
        }
    EXPECT_GT(ink, 10);
    SelectFont(dc, old);
    DeleteFont(font);
    qt::DestroySurface(dc);
}

TEST(QtSurfaceTest, MonoBitmapsTakeTheTextAndBackgroundColours) {
    SurfaceHandle dc = qt::CreateImageSurface(QSize(40, 40), 1.0, 96);
    // 9 x 2: the first row has only its leftmost pixel set, the second only its ninth.
    const std::uint8_t bits[] = {0x01, 0x00, 0x00, 0x01};
    // Each row takes two bytes for its nine pixels, lowest bit leftmost: 0x01 0x00 sets column 0,
    // and 0x00 0x01 sets column 8.
    BitmapHandle bmp = CreateMonoBitmap(9, 2, bits);
    EXPECT_EQ(BitmapSize(bmp).cx, 9);
    // Set bits are drawn in the text colour, clear bits in the background colour.
    SetTextColor(dc, Rgb(255, 0, 0));
    SetBkColor(dc, Rgb(255, 255, 0));
    // Source column c covers x = 2 + 2c and the next pixel. Column 8 of the second row lands on x
    // 18 to 19, y 5 to 6, so (19, 6) is red, (17, 6) belongs to clear column 7, and x = 20 is
    // outside.
    DrawBitmap(dc, bmp, 2, 3, 18, 4);  // stretched two-fold
    EXPECT_EQ(Px(dc, 2, 3), kRed);
    EXPECT_EQ(Px(dc, 3, 4), kRed);
    EXPECT_EQ(Px(dc, 4, 3), kYellow);
    EXPECT_EQ(Px(dc, 19, 6), kRed);
    EXPECT_EQ(Px(dc, 17, 6), kYellow);
    EXPECT_EQ(Px(dc, 20, 3), kWhite);
    DeleteBitmap(bmp);
    qt::DestroySurface(dc);
}

TEST(QtSurfaceTest, SurfacesShareAnImageAndFollowItsReplacement) {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    SurfaceHandle a = qt::CreateImageSurface(&image);
    SurfaceHandle b = qt::CreateImageSurface(&image);
    EXPECT_EQ(GetDeviceCaps(a, DeviceCap::VertRes), 50);
    FillRect(a, Rect{0, 0, 10, 10}, GetStockBrush(StockBrush::Black));
    FillRect(b, Rect{10, 0, 20, 10}, GetStockBrush(StockBrush::Black));  // both painters at once
    // This call comes before the image is read or replaced: no surface may still be painting on
    // pixels that are about to go away.
    qt::SurfacesImageChanging(&image);
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, kBlack);
    EXPECT_EQ(image.pixel(15, 5) & 0xFFFFFF, kBlack);
    QImage fresh(80, 30, QImage::Format_RGB32);
    fresh.fill(Qt::white);
    image = std::move(fresh);
    // The surfaces were given the image's address, so they follow the new contents. This box lies
    // wholly outside the old 50 x 50 image, and b reports the new width without having drawn on
    // it.
    FillRect(a, Rect{70, 20, 80, 30}, GetStockBrush(StockBrush::Black));
    qt::SurfacesImageChanging(&image);
    EXPECT_EQ(image.pixel(75, 25) & 0xFFFFFF, kBlack);
    EXPECT_EQ(GetDeviceCaps(b, DeviceCap::HorzRes), 80);
    qt::DestroySurface(a);
    qt::DestroySurface(b);
}

TEST(QtSurfaceTest, PainterSurfaceUsesItsResolution) {
    QImage page(600, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    SurfaceHandle dc = qt::CreatePainterSurface(&painter, 600, 600, QSize(600, 600));
    EXPECT_EQ(GetDeviceCaps(dc, DeviceCap::LogPixelsX), 600);
    EXPECT_EQ(qt::SurfaceImage(dc), nullptr);
    // Height 0 is 12 points at the surface's resolution: 100 px at 600 DPI.
    FontHandle font = CreateFont(u"David CLM", 0, kFontWeightNormal);
    FontHandle old = SelectFont(dc, font);
    TextMetrics tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // At 96 DPI the same 12 points would be only 16 px, so the lower bound catches a font sized
    // for the wrong resolution.
    EXPECT_GT(tm.tmHeight, 90);
    EXPECT_LT(tm.tmHeight, 160);
    FillRect(dc, Rect{0, 0, 10, 10}, GetStockBrush(StockBrush::Black));
    // The painter is ended before the page is read. The surface outlives it, so the font swap and
    // the destruction below run without an active painter.
    painter.end();
    EXPECT_EQ(page.pixel(5, 5) & 0xFFFFFF, kBlack);
    SelectFont(dc, old);
    DeleteFont(font);
    qt::DestroySurface(dc);
}

}  // namespace
}  // namespace tavrel
