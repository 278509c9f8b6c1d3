// The text view on the Qt surface: an article of the test volume laid out and rendered into an
// image, checked by what lands in the pixels. The image is kept as a test artefact.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstring>

#include "content/article_format.h"
#include "content/records.h"
#include "platform/fonts.h"
#include "platform/memory.h"
#include "platform/qt/qt_surface.h"
#include "platform/surface.h"
#include "settings/app_state.h"
#include "view/layout.h"
#include "view/render.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

bool IsWhite(QRgb c) {
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}
bool IsYellow(QRgb c) {
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 0;
}
bool IsBlueInk(QRgb c) {
    return qBlue(c) > 150 && qRed(c) < 90 && qGreen(c) < 90;
}
bool IsRed(QRgb c) {
    return qRed(c) == 255 && qGreen(c) == 0 && qBlue(c) == 0;
}
bool IsBlue(QRgb c) {
    return qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 255;
}

// The image at logical pixel (x, y).
QRgb At(const QImage& img, int x, int y) {
    const qreal dpr = img.devicePixelRatio();
    return img.pixel(static_cast<int>(x * dpr), static_cast<int>(y * dpr));
}

// Leftmost and rightmost columns with ink in a band of rows, in logical pixels; -1 when none.
std::pair<int, int> InkColumns(const QImage& img, int x0, int x1, int y0, int y1) {
    int left = -1, right = -1;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (!IsWhite(At(img, x, y))) {
                if (left < 0) left = x;
                right = x;
                break;
            }
    return {left, right};
}

void SaveArtefact(const QImage& img, const char* name) {
    const QString dir = QString::fromUtf8(TAVREL_ARTEFACT_DIR);
    QDir().mkpath(dir);
    img.save(dir + QStringLiteral("/") + QString::fromUtf8(name));
}

class QtViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        g_app.font = {u"David CLM", 16, 1488};
    }
    void TearDown() override {
        DestroyTextView(view, true);
        qt::DestroySurface(dc);
        FreeConvBuffer();
    }
    void Open(int article, QSize size, qreal dpr) {
        dc = qt::CreateImageSurface(size, dpr, 96);
        Rect area{10, 10, size.width() - 10, size.height() - 10};
        view = CreateTextView(dc, &area, g_app.font, 100);
        ASSERT_NE(view, nullptr);
        std::uint32_t err = 0;
        std::uint8_t* text = LoadRecord(article, &err);
        ASSERT_NE(text, nullptr) << "record error " << err;
        view->options = kViewShowBackLinks;
        ASSERT_EQ(LayoutText(view, text, true), 0);
    }
    const QImage& Image() { return *qt::SurfaceImage(dc); }

    SurfaceHandle dc = nullptr;
    TextView* view = nullptr;
};

TEST_F(QtViewTest, DavidClmIsInstalledWithHebrew) {
    bool found = false;
    for (const FontFace& f : EnumerateFontFaces())
        if (f.name == u"David CLM") found = f.hebrew;
    EXPECT_TRUE(found);
}

TEST_F(QtViewTest, NarrowViewsGiveEveryLineTheWidthOfItsCharactersInItsOwnFont) {
    // In a sliver of a view lines are fitted from the widths of single characters: each must be
    // the width of the line's characters measured whole in the line's own font and letter base,
    // and a line wider than the view holds one character only.
    for (int article = 1; article <= 6; ++article) {
        for (const int width : {3, 6, 11, 19, 40}) {
            SCOPED_TRACE(testing::Message() << "article " << article << ", width " << width);
            Open(article, QSize(400, 300), 1.0);
            ASSERT_EQ(ResizeTextView(view, width, 280), 0);
            int lines = 0;
            for (const LineRecord* l = view->lines; l->attr != 0; ++l, ++lines) {
                if (IsSpecialItem(l->attr) && l->link == 0) continue;  // a rule
                ASSERT_GE(l->length, 1);
                const std::uint16_t key =
                    IsSpecialItem(l->attr) ? (l->attr & kAttrHebrew) + 2 : l->attr & 0x1F;
                FontHandle old = SelectViewFont(view, key);
                const char16_t* chars =
                    ConvertRun(view->text + l->offset, nullptr, &g_convBuffer, l->length,
                               (l->attr & kAttrHebrew) ? g_app.font.FontAsciiBase : kNoMapping,
                               (g_app.Flags & kFlagReverse) != 0);
                Size size;
                ASSERT_TRUE(MeasureText(dc, chars, l->length, &size));
                SelectFont(dc, old);
                EXPECT_EQ(l->width, size.cx) << "line " << lines;
                if (l->width + l->markerWidth > width) {
                    EXPECT_EQ(l->length, 1) << "line " << lines;
                }
            }
            EXPECT_GT(lines, 0);
            DestroyTextView(view, true);
            view = nullptr;
            qt::DestroySurface(dc);
            dc = nullptr;
        }
    }
}

TEST_F(QtViewTest, MeasuringIsWhatIsDrawn) {
    dc = qt::CreateImageSurface(QSize(400, 60), 1.0, 96);
    FontHandle font = CreateFont(u"David CLM", -MulDiv(16, 96, 72), kFontWeightNormal);
    FontHandle old = SelectFont(dc, font);
    TextMetrics tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_GT(tm.tmHeight, 16);
    EXPECT_GE(tm.tmMaxCharWidth, 8);

    const std::u16string run = u"\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5.";
    Size whole;
    ASSERT_TRUE(MeasureText(dc, run.data(), static_cast<std::int32_t>(run.size()), &whole));
    std::int32_t sum = 0;
    for (char16_t c : run) {
        Size one;
        MeasureText(dc, &c, 1, &one);
        sum += one.cx;
    }
    EXPECT_EQ(whole.cx, sum) << "a run measures as the sum of its characters";
    std::int32_t fit = 0;
    Size three;
    MeasureText(dc, run.data(), 3, &three);
    ASSERT_TRUE(MeasureTextFit(dc, run.data(), static_cast<std::int32_t>(run.size()), three.cx,
                               &fit, nullptr));
    EXPECT_EQ(fit, 3);

    // Drawn from x = 20, the ink stays within the measured width, and the stored order stands:
    // the first character (alef) on the left, the full stop last, on the right.
    DrawText(dc, run.data(), static_cast<std::int32_t>(run.size()),
             Rect{20, 10, 20 + whole.cx, 10 + tm.tmHeight}, kDtLeft | kDtSingleLine | kDtNoPrefix);
    const QImage& img = Image();
    auto [left, right] = InkColumns(img, 0, 400, 10, 10 + tm.tmHeight);
    EXPECT_GE(left, 19);
    EXPECT_LE(right, 20 + whole.cx + 1);
    Size dot;
    MeasureText(dc, u".", 1, &dot);
    // Only the low dot of the full stop inks the last character's columns.
    int topInk = 10 + tm.tmHeight;
    for (int x = 20 + whole.cx - dot.cx; x < 20 + whole.cx; ++x)
        for (int y = 10; y < 10 + tm.tmHeight; ++y)
            if (!IsWhite(At(img, x, y))) topInk = std::min(topInk, y);
    EXPECT_GT(topInk, 10 + tm.tmAscent / 2) << "the full stop, not a letter, is drawn last";
    SelectFont(dc, old);
    DeleteFont(font);
}

TEST_F(QtViewTest, RendersAnArticleAsAReaderSeesIt) {
    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        Open(1, QSize(640, 480), dpr);
        ASSERT_EQ(RenderView(view, true), 0);
        const QImage& img = Image();
        EXPECT_EQ(img.width(), static_cast<int>(640 * dpr));

        // Hebrew body lines (right-aligned) end at the right edge of the text area, and their
        // first stored byte is drawn leftmost at the line's x.
        int checked = 0, punctuated = 0;
        std::int32_t y = view->top;
        for (const LineRecord* line = view->lines;
             line->attr != 0 && y + line->height <= view->top + view->height; ++line) {
            if ((line->attr & 0x7F) == 0x31 && line->length > 10) {
                auto [left, right] =
                    InkColumns(img, view->left, view->left + view->width, y, y + line->height);
                EXPECT_NEAR(right, view->left + view->width - 1, 3)
                    << "line at offset " << line->offset;
                EXPECT_NEAR(left, line->x, 3) << "line at offset " << line->offset;
                ++checked;
                const std::uint8_t first = view->text[line->offset];
                if (first == '.' || first == ',') {
                    // The sentence's closing mark is stored first: only its low ink lies in the
                    // columns of the first character, at the line's left end.
                    FontHandle old = SelectViewFont(view, line->attr);
                    const char16_t mark = first;
                    Size advance;
                    TextMetrics tm;
                    MeasureText(dc, &mark, 1, &advance);
                    GetTextMetrics(dc, &tm);
                    SelectFont(dc, old);
                    int topInk = y + line->height;
                    for (int x = line->x; x < line->x + advance.cx; ++x)
                        for (int yy = y; yy < y + line->height; ++yy)
                            if (!IsWhite(At(img, x, yy))) topInk = std::min(topInk, yy);
                    EXPECT_LT(topInk, y + line->height) << "the mark is drawn there";
                    EXPECT_GT(topInk, y + tm.tmAscent / 2)
                        << "no letter there: line at offset " << line->offset;
                    ++punctuated;
                }
            }
            y += line->height * ((line->attr & 0x80) ? 2 : 1);
        }
        EXPECT_GE(checked, 2);
        EXPECT_GE(punctuated, 1);

        // Rules are black one-pixel lines.
        y = view->top;
        bool ruleSeen = false;
        for (const LineRecord* line = view->lines; line->attr != 0; ++line) {
            if (line->attr == 0xC7 && line->link == 0 &&
                y + line->height <= view->top + view->height) {
                QRgb c = At(img, line->x + line->width / 2, y + line->height / 2);
                EXPECT_EQ(qRed(c) + qGreen(c) + qBlue(c), 0);
                EXPECT_TRUE(IsWhite(At(img, line->x + line->width / 2, y + line->height / 2 + 1)));
                ruleSeen = true;
            }
            y += line->height * ((line->attr & 0x80) ? 2 : 1);
        }
        EXPECT_TRUE(ruleSeen);
        if (dpr == 2.0) SaveArtefact(img, "view_render_dpr2.png");
        DestroyTextView(view, true);
        view = nullptr;
        qt::DestroySurface(dc);
        dc = nullptr;
    }
}

TEST_F(QtViewTest, HighlightAndTitleBox) {
    Open(1, QSize(640, 480), 1.0);
    // Highlight the middle of the first long body line.
    const LineRecord* body = nullptr;
    std::int32_t y = view->top, bodyY = 0;
    for (const LineRecord* line = view->lines; line->attr != 0; ++line) {
        if ((line->attr & 0x7F) == 0x31 && line->length > 20) {
            body = line;
            bodyY = y;
            break;
        }
        y += line->height * ((line->attr & 0x80) ? 2 : 1);
    }
    ASSERT_NE(body, nullptr);
    view->markStart = static_cast<std::uint16_t>(body->offset + 5);
    view->markEnd = static_cast<std::uint16_t>(body->offset + 15);
    ASSERT_EQ(RenderView(view, true), 0);
    ASSERT_EQ(DrawTitleBox(view), 1);
    const QImage& img = Image();
    SaveArtefact(img, "view_render.png");

    int yellow = 0, blue = 0, yellowElsewhere = 0;
    for (int x = view->left; x < view->left + view->width; ++x)
        for (int yy = bodyY; yy < bodyY + body->height; ++yy) {
            QRgb c = At(img, x, yy);
            yellow += IsYellow(c);
            blue += IsBlueInk(c);
        }
    for (int x = view->left; x < view->left + view->width; ++x)
        yellowElsewhere += IsYellow(At(img, x, view->top + 2));
    EXPECT_GT(yellow, 50) << "a yellow ground behind the marked characters";
    EXPECT_GT(blue, 10) << "blue letters on it";
    EXPECT_EQ(yellowElsewhere, 0);

    // The title box sits at the bottom: from its bottom edge up, 2 red, 1 white, 2 blue, yellow.
    const int x = view->left + view->width / 2;
    const int bottom = view->top + view->height - 3;
    EXPECT_TRUE(IsRed(At(img, x, bottom)));
    EXPECT_TRUE(IsRed(At(img, x, bottom - 1)));
    EXPECT_TRUE(IsWhite(At(img, x, bottom - 2)));
    EXPECT_TRUE(IsBlue(At(img, x, bottom - 3)));
    EXPECT_TRUE(IsBlue(At(img, x, bottom - 4)));
    int red = 0;
    for (int yy = bottom - 40; yy < bottom - 5; ++yy)
        for (int xx = view->left; xx < view->left + view->width; ++xx) {
            QRgb c = At(img, xx, yy);
            red += qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
        }
    EXPECT_GT(red, 40) << "red title letters inside the box";
}

}  // namespace
}  // namespace tavrel
