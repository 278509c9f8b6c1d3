// The Choose Section dialog in the real program over the shipped volume: Ctrl+D opens it over
// the main window, a click on an article's entry switches to it, a click on the group heading
// opens the group, Esc keeps the article. Pictures of the dialog are kept as artefacts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/main_window.h"
#include "chooser/choose_dialog.h"
#include "content/index_data.h"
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

bool Blue(QRgb p) {
    return qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80;
}
bool Black(QRgb p) {
    return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}

class AppChooserTest : public testing::ReaderWindowTest {
  protected:
    void SetUp() override {
        OpenReader({.lesson = 12, .bookmarks = "05,00,28,00,00,00", .width = 600, .height = 500});
        ASSERT_EQ(g_app.Lesson, 12);
    }

    // Ctrl+D; `whileOpen` runs inside the dialog's own loop with the dialog. False when no
    // dialog came up.
    bool Choose(const std::function<void(QDialog*)>& whileOpen) {
        bool opened = false;
        // Polls until the modal dialog runs its own loop (or gives up after two seconds).
        int tries = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (++tries > 200) poll.stop();
                return;
            }
            poll.stop();
            opened = true;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            whileOpen(dialog);
            if (dialog->isVisible()) dialog->reject();  // never leave it open
        });
        poll.start();
        QTest::keyClick(window_, Qt::Key_D, Qt::ControlModifier);
        return opened;
    }
    // The centre of the first line of the visible entry `id`, in dialog coordinates.
    static QPoint EntryAt(std::uint16_t id, int dxFromTitle = 2) {
        const IndexView& v = *g_chooser.view;
        int y = v.top, passed = 0;
        for (const IndexLine* p = v.lines; p->kind != 0; ++p) {
            if (!(p->kind & kIndexVisible)) continue;
            if (passed++ < v.topLine) continue;
            if (p->id == id) return QPoint(p->x + dxFromTitle, y + p->height / 2);
            y += p->height;
        }
        return QPoint(-1, -1);
    }
    void EndWithKey(Qt::Key key, std::uint16_t expected);
    static void Keep(QDialog* dialog, const char* name) {
        QDir().mkpath(QStringLiteral(TAVREL_ARTEFACT_DIR));
        dialog->grab().save(QStringLiteral(TAVREL_ARTEFACT_DIR "/%1.png").arg(name));
    }
};

// A tiny main window in the screen's bottom right corner once gave a dialog of 22 x 1 px. The
// dialog is large enough for the heading, five lines and the scroll bar, and wholly on screen.
TEST_F(AppChooserTest, OverATinyMainWindowInACornerTheIndexIsUsableAndOnScreen) {
    const QRect area = window_->screen()->availableGeometry();
    MoveWindowOuter(handle_, area.right() - 40, area.bottom() - 30, 40, 30, true);
    QCoreApplication::processEvents();
    const bool opened = Choose([&](QDialog* dialog) {
        ASSERT_NE(g_chooser.view, nullptr);
        const IndexView& v = *g_chooser.view;
        int sixLines = 0, k = 0;
        for (const IndexLine* p = v.lines; p->kind != 0 && k < 6; ++p)
            if (p->kind & kIndexVisible) sixLines += p->height, ++k;
        auto* bar = dialog->findChild<QScrollBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_GE(v.height, sixLines) << "the heading and five lines";
        EXPECT_GE(v.width, v.lines[0].width) << "the heading on one line";
        EXPECT_NE(v.lines[1].id, v.lines[0].id) << "the heading was not broken";
        EXPECT_GT(bar->width(), 0);
        EXPECT_TRUE(area.contains(dialog->frameGeometry()))
            << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " "
            << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();
    });
    EXPECT_TRUE(opened);
}

TEST_F(AppChooserTest, CtrlDOpensTheIndexOverTheWindowAndAClickChoosesAnArticle) {
    const QRect main = window_->frameGeometry();
    const bool opened = Choose([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose Section"));
        // Placed an eighth of the reference size in, three quarters of it in size.
        const int W = g_app.chooserWidth, H = g_app.chooserHeight;
        EXPECT_EQ(dialog->frameGeometry().topLeft(), main.topLeft() + QPoint(W / 8, H / 8));
        EXPECT_EQ(dialog->frameGeometry().size(), QSize(3 * W / 4, 3 * H / 4));
        ASSERT_NE(g_chooser.view, nullptr);
        const IndexView& v = *g_chooser.view;
        EXPECT_EQ(v.lines[0].id, kBookmarkHeadingId) << "bookmarks first";
        EXPECT_EQ(v.visibleCount, 3 + 33);
        auto* bar = dialog->findChild<QScrollBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->maximum(), v.maxTopLine);
        EXPECT_GT(v.maxTopLine, 0);

        // The top: the bookmark heading with its minus box, titles right-aligned, blue for the
        // articles; black icons right of them.
        const QImage top = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
        Keep(dialog, "chooser_top");
        const qreal ratio = top.devicePixelRatio();
        int blueLeft = 0, blueRight = 0, black = 0;
        for (int y = 0; y < top.height(); ++y)
            for (int x = 0; x < top.width(); ++x) {
                const QRgb p = top.pixel(x, y);
                if (Blue(p)) (x < top.width() / 2 ? blueLeft : blueRight)++;
                if (Black(p) && x > (v.width - 26) * ratio && x < v.width * ratio) ++black;
            }
        EXPECT_GT(blueRight, 50);
        EXPECT_GT(blueRight, 4 * blueLeft) << "titles stand at the right";
        EXPECT_GT(black, 30) << "icons at the right edge";

        // End, then the group heading: it opens, the list grows, the bar follows.
        QTest::keyClick(dialog, Qt::Key_End);
        EXPECT_EQ(v.topLine, v.maxTopLine);
        Keep(dialog, "chooser_end_collapsed");
        const QPoint heading = EntryAt(0xBFDE);
        ASSERT_GE(heading.y(), 0);
        QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, heading);
        EXPECT_TRUE(dialog->isVisible()) << "a heading keeps the dialog open";
        EXPECT_EQ(v.visibleCount, 3 + 48);
        EXPECT_EQ(bar->maximum(), v.maxTopLine);
        QTest::keyClick(dialog, Qt::Key_End);
        Keep(dialog, "chooser_end_expanded");

        const QPoint article = EntryAt(0x4000 | 45);
        ASSERT_GE(article.y(), 0);
        QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, article);
        EXPECT_FALSE(dialog->isVisible());
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(g_app.Lesson, 45);
    EXPECT_EQ(g_chooser.view, nullptr) << "the list went with the dialog";
}

// Down scrolls the list a line, then `key` ends the dialog; the article stays 12.
void AppChooserTest::EndWithKey(Qt::Key key, std::uint16_t expected) {
    std::uint16_t choice = 0xFFFF;
    ASSERT_TRUE(Choose([&](QDialog* dialog) {
        QTest::keyClick(dialog, Qt::Key_Down);
        EXPECT_EQ(g_chooser.view->topLine, 1);
        QTest::keyClick(dialog, key);
        EXPECT_FALSE(dialog->isVisible());
        choice = g_chooser.choice;
    }));
    EXPECT_EQ(choice, expected);
    EXPECT_EQ(g_app.Lesson, 12);
}

TEST_F(AppChooserTest, EscCancels) {
    EndWithKey(Qt::Key_Escape, 0);
}

TEST_F(AppChooserTest, EnterKeepsTheCurrentArticle) {
    EndWithKey(Qt::Key_Return, 12);
}

}  // namespace
}  // namespace tavrel
