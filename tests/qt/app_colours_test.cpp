// The page's colours measured from pictures of the real window under the offscreen platform: with
// the default palette and with a dark one, every text line, the link boxes, the focus ring, the
// search highlight and the index list reach their contrast against the ground they stand on
// (text 4.5:1, the rest 3:1). The figures are printed, and the pictures kept as artefacts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "chooser/choose_dialog.h"
#include "chooser/index_view.h"
#include "content/index_data.h"
#include "platform/qt/main_window.h"
#include "reader_fixture.h"
#include "resources/dialog_layout.h"
#include "resources/menu.h"
#include "view/colours.h"
#include "view/render.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

ColorRef RefOf(QRgb p) {
    return Rgb(qRed(p), qGreen(p), qBlue(p));
}

// The commonest colour of the image: the ground.
ColorRef Ground(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    return RefOf(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                     return a.second < b.second;
                 })->first);
}

// The strongest contrast against `ground` of any pixel in `box`: what the ink of a text line or a
// shape reaches as drawn.
double Strongest(const QImage& image, QRect box, ColorRef ground) {
    box = box.intersected(image.rect());
    double best = 1;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            best = std::max(best, ContrastRatio(RefOf(image.pixel(x, y)), ground));
    return best;
}

// The contrast of `colour` against `ground` where the image holds pixels of it; 0 when none.
double WhereDrawn(const QImage& image, ColorRef colour, ColorRef ground) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (RefOf(image.pixel(x, y)) == colour) return ContrastRatio(colour, ground);
    return 0;
}

QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(50, 50, 50));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(53, 132, 228));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

struct Figures {
    double text = 99, links = 99, ring = 0, markGround = 0, markText = 0, index = 99,
           indexIcons = 0;
};

class AppColoursTest : public testing::ReaderWindowTest,
                       public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        saved_ = QApplication::palette();
        if (GetParam()) QApplication::setPalette(DarkPalette());
    }
    void TearDown() override {
        testing::ReaderWindowTest::TearDown();
        QApplication::setPalette(saved_);
    }
    QImage Picture(const char* name) {
        QCoreApplication::processEvents();
        QImage image = window_->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QDir().mkpath(QStringLiteral(TAVREL_ARTEFACT_DIR));
        image.save(QStringLiteral(TAVREL_ARTEFACT_DIR "/colours_%1_%2.png")
                       .arg(GetParam() ? "dark" : "light", name));
        return image;
    }
    QPalette saved_;
};

TEST_P(AppColoursTest, EveryPartStandsOffItsGround) {
    OpenReader({.lesson = 1, .width = 700, .height = 560});
    const TextView& v = *g_app.view;
    const ColourScheme& scheme = GetParam() ? kDarkColours : kLightColours;
    ASSERT_EQ(v.colours, &scheme);
    Figures f;

    QImage image = Picture("page");
    const ColorRef page = Ground(image, QRect(v.left, v.top, v.width, v.height));
    EXPECT_EQ(page, scheme.page);
    // Each text line drawn, and each link caption with its box, walked as the render walks them.
    std::int32_t y = v.top;
    int lines = 0, boxes = 0;
    for (const LineRecord* line = v.lines; line->attr != 0 && line != v.nextLine; ++line) {
        const bool special = (line->attr & 7) == 7;
        if (special && line->link == 0x3FFF && !(v.options & kViewShowBackLinks)) continue;
        if (!special || line->link != 0) {
            f.text = std::min(f.text,
                              Strongest(image, QRect(line->x, y, line->width, line->height), page));
            ++lines;
        }
        if (special && line->link != 0) {
            // The box's left side, 10 px left of the caption.
            const int side = ScreenPixels(v.dc, kLinkBoxSide);
            f.links = std::min(
                f.links,
                Strongest(image, QRect(line->x - side - 1, y + line->height / 2, 3, 1), page));
            ++boxes;
        }
        y += line->height * ((line->attr & 0x80) ? 2 : 1);
    }
    EXPECT_GT(lines, 5);
    EXPECT_GE(boxes, 2);

    // The focus ring: Tab puts it on the first link.
    QTest::keyClick(window_, Qt::Key_Tab);
    image = Picture("ring");
    f.ring = WhereDrawn(image, scheme.focusRing, page);

    // The search highlight over the first Hebrew text line, then the title box over it all.
    for (const LineRecord* line = v.lines; line->attr != 0; ++line)
        if ((line->attr & 7) != 7 && line->length > 6) {
            g_app.view->markStart = line->offset + 1;
            g_app.view->markEnd = line->offset + 5;
            break;
        }
    RenderView(g_app.view, true);
    image = Picture("highlight");
    f.markGround = WhereDrawn(image, scheme.markGround, page);
    double edge = WhereDrawn(image, scheme.markEdge, page);
    f.markGround = std::max(f.markGround, edge);  // what sets the highlight off the page
    QRect marked;
    for (int yy = 0; yy < image.height(); ++yy)
        for (int xx = 0; xx < image.width(); ++xx)
            if (RefOf(image.pixel(xx, yy)) == scheme.markGround) marked |= QRect(xx, yy, 1, 1);
    ASSERT_FALSE(marked.isEmpty());
    f.markText = Strongest(image, marked, scheme.markGround);
    g_app.view->markStart = g_app.view->markEnd = 0;

    // The index list, in its dialog.
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || opened) return;
        poll.stop();
        opened = true;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents();
        const QImage list = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
        list.save(QStringLiteral(TAVREL_ARTEFACT_DIR "/colours_%1_index.png")
                      .arg(GetParam() ? "dark" : "light"));
        const IndexView& iv = *g_chooser.view;
        const ColorRef ground = Ground(list, QRect(iv.left, iv.top, iv.width, iv.height));
        EXPECT_EQ(ground, scheme.page);
        int yy = iv.top;
        for (const IndexLine* p = iv.lines; p->kind != 0 && yy + p->height <= iv.top + iv.height;
             ++p) {
            if (!(p->kind & kIndexVisible)) continue;
            f.index =
                std::min(f.index, Strongest(list, QRect(p->x, yy, p->width, p->height), ground));
            f.indexIcons = std::max(
                f.indexIcons,
                Strongest(list, QRect(p->x + p->width + 4, yy, kIconSize, p->height), ground));
            yy += p->height;
        }
        dialog->reject();
    });
    poll.start();
    QTest::keyClick(window_, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(opened);

    std::printf(
        "%s page: text %.1f:1, link boxes %.1f:1, focus ring %.1f:1, highlight %.1f:1 "
        "(its text %.1f:1), index titles %.1f:1, index icons %.1f:1\n",
        GetParam() ? "dark" : "light", f.text, f.links, f.ring, f.markGround, f.markText, f.index,
        f.indexIcons);
    EXPECT_GE(f.text, 4.5);
    EXPECT_GE(f.links, 3.0);
    EXPECT_GE(f.ring, 3.0);
    EXPECT_GE(f.markGround, 3.0);
    EXPECT_GE(f.markText, 4.5);
    EXPECT_GE(f.index, 4.5);
    EXPECT_GE(f.indexIcons, 3.0);
}

// The font preview and the search dialog's letter picture: drawn as the page is.
TEST_P(AppColoursTest, TheFontPreviewAndTheLetterPictureTakeThePagesColours) {
    OpenReader({.lesson = 1, .width = 700, .height = 560});
    const ColourScheme& scheme = GetParam() ? kDarkColours : kLightColours;
    const auto withDialog = [&](Command command, const std::function<void(QDialog*)>& check) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            QCoreApplication::processEvents();
            check(dialog);
            ran = true;
            dialog->done(2);
        });
        window_->ActionsFor(command).front()->trigger();
        EXPECT_TRUE(ran);
    };
    double preview = 0, picture = 0;
    withDialog(kCmdFont, [&](QDialog* dialog) {
        QWidget* box = nullptr;
        for (QWidget* w : dialog->findChildren<QWidget*>())
            if (w->property("tavrelId").toInt() == dlgres::kIdPreview) box = w;
        ASSERT_NE(box, nullptr);
        const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inner = image.rect().adjusted(4, 4, -4, -4);
        EXPECT_EQ(Ground(image, inner), scheme.page);
        preview = Strongest(image, inner, scheme.page);
    });
    withDialog(kCmdSearch, [&](QDialog* dialog) {
        const QImage image = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int paper = 0, ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const ColorRef c = RefOf(image.pixel(x, y));
                paper += c == scheme.page;
                ink += c == scheme.text;
            }
        EXPECT_GT(paper, 1000);  // the picture's ground (and, light, the box's)
        EXPECT_GT(ink, 100);     // its letters
        picture = ContrastRatio(scheme.text, scheme.page);
    });
    std::printf("%s page: font preview %.1f:1, letter picture %.1f:1\n",
                GetParam() ? "dark" : "light", preview, picture);
    EXPECT_GE(preview, 4.5);
    EXPECT_GE(picture, 4.5);
}

INSTANTIATE_TEST_SUITE_P(Palettes, AppColoursTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace tavrel
