// Scrolling in the real main window over the shipped volume: after every scroll the window must
// look exactly as a full repaint at the same row draws it, so no pixel of a line that is no
// longer shown (a link box standing across the text area's edge, say) stays on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include "app/main_window.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_window.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "reader_fixture.h"
#include "settings/app_state.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

class AppScrollTest : public testing::ReaderWindowTest {
  protected:
    void Open(int lesson) { OpenReader(testing::WalkSettings(lesson)); }
    QImage Client() {
        QImage image = window_->grab().toImage();
        const QPoint origin = window_->view()->mapTo(window_, QPoint(0, 0));
        return image.copy(QRect(origin, window_->view()->size()))
            .convertToFormat(QImage::Format_RGB32);
    }
};

// The rows of `a` that differ from `b`, for the failure message.
QString DifferingRows(const QImage& a, const QImage& b) {
    QStringList rows;
    for (int y = 0; y < a.height() && rows.size() < 8; ++y) {
        int n = 0;
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
        if (n) rows << QStringLiteral("y=%1 (%2 px)").arg(y).arg(n);
    }
    return rows.join(QStringLiteral(", "));
}

TEST_F(AppScrollTest, EveryRowScrollLooksAsAFullRepaintAtThatRow) {
    // Article 26 has link boxes that come to stand across the text area's top and bottom edges.
    Open(26);
    const TextView& v = *g_app.view;
    ASSERT_GT(v.maxTopRow, 10);
    ASSERT_NE(v.linkSpots, nullptr) << "an article with links";
    struct Way {
        const char* name;
        Qt::Key key;
    };
    for (const Way way : {Way{"down", Qt::Key_Down}, Way{"up", Qt::Key_Up}}) {
        int moves = 0;
        for (int step = 0; step <= v.maxTopRow + 1; ++step) {
            const int before = v.topRow;
            QTest::keyClick(window_, way.key);
            if (v.topRow == before) break;
            ++moves;
            const QImage scrolled = Client();
            RepaintView(nullptr, kPaintEraseAll);
            const QImage repainted = Client();
            ASSERT_EQ(scrolled.size(), repainted.size());
            ASSERT_TRUE(scrolled == repainted) << way.name << " to row " << v.topRow << ": "
                                               << DifferingRows(scrolled, repainted).toStdString();
        }
        EXPECT_GT(moves, 10) << way.name;
    }
}

}  // namespace
}  // namespace tavrel
