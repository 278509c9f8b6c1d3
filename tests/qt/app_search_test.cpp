// Search Again in the real main window over the shipped volume: F3 with a stored pattern switches
// to the article of the match, brings its line to the top and shows the word blue on yellow.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_window.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "reader_fixture.h"
#include "resources/menu.h"
#include "settings/app_state.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

// A Hebrew word as the pattern: its letters as LetterCode bytes, in the stored (visual) order of
// a Hebrew item, which for one word is the reading order reversed. This is what typing the word
// into the right-to-left search box stores.
std::string StoredOrder(const std::u16string& word) {
    std::string out;
    for (auto c = word.rbegin(); c != word.rend(); ++c)
        out.push_back(static_cast<char>(0x61 + (*c - 0x05D0)));
    return out;
}

class AppSearchTest : public testing::ReaderWindowTest {
  protected:
    void Open(int lesson) { OpenReader({.lesson = lesson}); }

    // The client area as shown, one image pixel per client pixel.
    QImage Client() {
        QImage image = window_->grab().toImage();
        const QPoint origin = window_->view()->mapTo(window_, QPoint(0, 0));
        return image.copy(QRect(origin, window_->view()->size()))
            .convertToFormat(QImage::Format_RGB32);
    }
    static int Count(const QImage& image, QRect box, bool (*is)(QRgb)) {
        box &= image.rect();
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) n += is(image.pixel(x, y));
        return n;
    }
    static bool Yellow(QRgb p) { return p == qRgb(255, 255, 0); }
    // Text is antialiased: its core pixels are blue, its edges blend into the yellow.
    static bool Blue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80; }
    static bool Red(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }
};

// Article 40 alone holds this word, in the body paragraph under its second heading.
constexpr int kWordArticle = 40;
const std::u16string kWord = u"\u05DC\u05DC\u05E7\u05D5\u05D8";

TEST_F(AppSearchTest, F3FindsTheWordInALaterArticleAndShowsItBlueOnYellowAtTheTop) {
    const std::string pattern = StoredOrder(kWord);
    ASSERT_EQ(testing::ArticlesHolding(pattern), std::vector<int>{kWordArticle});
    Open(33);
    EXPECT_EQ(Count(Client(), Client().rect(), Yellow), 0) << "no highlight before the search";
    std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
    std::memcpy(g_app.SearchString, pattern.data(), pattern.size());

    QTest::keyClick(window_, Qt::Key_F3);
    EXPECT_EQ(g_app.Lesson, kWordArticle);
    EXPECT_TRUE(g_app.Flags & kFlagChosenArticle);
    const TextView& v = *g_app.view;
    ASSERT_EQ(v.markEnd - v.markStart, static_cast<int>(pattern.size()));
    EXPECT_EQ(std::memcmp(v.text + v.markStart, pattern.data(), pattern.size()), 0);

    // The line holding the match's last byte is the top row.
    int row = 0;
    const LineRecord* line = v.lines;
    for (; line->attr != 0; ++line) {
        if (line->offset <= v.markEnd - 1 && v.markEnd - 1 <= line->offset + line->length) break;
        row += (line->attr & 0x80) ? 2 : 1;
    }
    ASSERT_NE(line->attr, 0);
    ASSERT_GT(row, 0);
    ASSERT_LT(row, v.maxTopRow) << "the word's line can stand at the top";
    EXPECT_EQ(v.topRow, row);
    EXPECT_EQ(window_->scrollBar()->value(), row);

    const QImage image = Client();
    QDir().mkpath(QStringLiteral(TAVREL_ARTEFACT_DIR));
    window_->grab().save(QStringLiteral(TAVREL_ARTEFACT_DIR "/app_search.png"));
    // The top line's band holds the highlight: a yellow ground with blue letters, inside the line
    // and narrower than it (one word of a full line).
    const QRect band(v.left, v.top, v.width, line->height);
    const int yellow = Count(image, band, Yellow);
    EXPECT_GT(yellow, 0);
    EXPECT_GT(Count(image, band, Blue), 0);
    int minX = image.width(), maxX = -1;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (Yellow(image.pixel(x, y))) minX = std::min(minX, x), maxX = std::max(maxX, x);
    EXPECT_GE(minX, line->x);
    EXPECT_LE(maxX, line->x + line->width);
    EXPECT_LT(maxX - minX, line->width / 2);
    // Below the band, yellow only in the title box at the bottom, with its red title.
    const QRect rest(v.left, v.top + line->height, v.width, v.height - line->height);
    const QRect titleBox(v.left, v.top + v.height - 60, v.width, 60);
    EXPECT_EQ(Count(image, rest, Yellow), Count(image, titleBox, Yellow));
    EXPECT_GT(Count(image, titleBox, Red), 0);
}

}  // namespace
}  // namespace tavrel
