// The real main window under the offscreen platform: key, wheel, scroll-bar, click, menu, toolbar
// and accelerator events go in through Qt; the reader's state (g_app), the scroll bar and the
// image the window shows come out. The shipped volume (47 articles) is linked in.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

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

// An article whose only forward link is at its very end, long enough for several pages.
constexpr int kPlain = 33;

class AppWindowTest : public testing::ReaderWindowTest {
  protected:
    // Opens the reader on `lesson` with the given Flags.
    void Open(int lesson, std::uint32_t flags = kDefaultFlags | kFlagChosenArticle) {
        OpenReader({.lesson = lesson, .flags = flags});
        ASSERT_GT(g_app.view->rowsShown, 2);
    }

    QWidget* view() { return window_->view(); }
    QScrollBar* bar() { return window_->scrollBar(); }
    int topRow() { return g_app.view->topRow; }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(window_, key, mods);
    }

    void Wheel(int delta) {
        const QPointF at(view()->width() / 2.0, view()->height() / 2.0);
        QWheelEvent event(at, view()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view(), &event);
    }

    void Click(QPoint at) { QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, at); }

    // The centre of the first drawn caption of `link` (0x3FFF: the back link), or (-1, -1).
    QPoint SpotOf(std::uint16_t link) {
        for (const LinkSpot* s = g_app.view->linkSpots; s && s->line; ++s) {
            if (s->line->link == link)
                return QPoint(s->line->x + s->line->width / 2, s->y + s->line->height / 2);
        }
        return QPoint(-1, -1);
    }
    std::uint16_t FirstForwardLink() {
        for (const LinkSpot* s = g_app.view->linkSpots; s && s->line; ++s)
            if (s->line->link != 0x3FFF) return s->line->link;
        return 0;
    }

    QAction* Action(Command command) {
        auto found = window_->ActionsFor(command);
        return found.empty() ? nullptr : found.front();
    }
};

// Where a scroll request should leave the view, worked out from the view as it stands before it
// (the page is the rows the last render drew, less one: Flags 0xD1140040 has page code 1).
enum class Move { kRowDown, kRowUp, kPageDown, kPageUp, kTop, kEnd, kStay };
int Expected(Move move) {
    const TextView& v = *g_app.view;
    const int page = v.rowsShown - 1;
    switch (move) {
        case Move::kRowDown:
            return v.topRow + 1;
        case Move::kRowUp:
            return std::max(0, v.topRow - 1);
        case Move::kPageDown:
            return v.topRow + page;
        case Move::kPageUp:
            return std::max(0, v.topRow - page);
        case Move::kTop:
            return 0;
        case Move::kEnd:
            return v.maxTopRow;
        case Move::kStay:
            return v.topRow;
    }
    return -1;
}

TEST_F(AppWindowTest, KeysScrollByRowsAndPagesAndTheScrollBarFollows) {
    Open(kPlain);
    const int maxTop = g_app.view->maxTopRow;
    ASSERT_GT(maxTop, 3 * g_app.view->rowsShown);
    const struct {
        Qt::Key key;
        Move move;
    } steps[] = {
        {Qt::Key_Down, Move::kRowDown},      {Qt::Key_Down, Move::kRowDown},
        {Qt::Key_Up, Move::kRowUp},          {Qt::Key_PageDown, Move::kPageDown},
        {Qt::Key_PageDown, Move::kPageDown}, {Qt::Key_PageUp, Move::kPageUp},
        {Qt::Key_Home, Move::kTop},          {Qt::Key_End, Move::kEnd},
        {Qt::Key_Down, Move::kStay},  // the end refuses to go further
        {Qt::Key_Home, Move::kTop},          {Qt::Key_Up, Move::kStay},
    };
    for (const auto& s : steps) {
        const int expected = Expected(s.move);
        Key(s.key);
        EXPECT_EQ(topRow(), expected)
            << "after key " << QKeySequence(s.key).toString().toStdString();
        EXPECT_EQ(bar()->value(), topRow());
        EXPECT_EQ(bar()->maximum(), maxTop);
    }
}

TEST_F(AppWindowTest, HomeAtTheTopAndEndAtTheEndLeaveTheViewWhereItIs) {
    Open(kPlain);
    Key(Qt::Key_Home);  // already at row 0: back by a page, clamped
    EXPECT_EQ(topRow(), 0);
    Key(Qt::Key_End);
    const int end = topRow();
    EXPECT_EQ(end, g_app.view->maxTopRow);
    Key(Qt::Key_End);  // at the end: forward is refused
    EXPECT_EQ(topRow(), end);
}

TEST_F(AppWindowTest, WheelNotchesScrollThreeWaysAndSmallDeltasAddUp) {
    Open(kPlain);
    Wheel(-120);
    EXPECT_EQ(topRow(), 1);
    Wheel(-240);
    EXPECT_EQ(topRow(), 3);
    Wheel(120);
    EXPECT_EQ(topRow(), 2);
    Wheel(-60);  // half a notch: nothing yet
    EXPECT_EQ(topRow(), 2);
    Wheel(-60);
    EXPECT_EQ(topRow(), 3);
    EXPECT_EQ(bar()->value(), 3);
}

TEST_F(AppWindowTest, ScrollBarRequestsMoveTheViewAndTheThumbFollowsTheView) {
    Open(kPlain);
    const struct {
        QAbstractSlider::SliderAction action;
        Move move;
    } steps[] = {
        {QAbstractSlider::SliderSingleStepAdd, Move::kRowDown},
        {QAbstractSlider::SliderPageStepAdd, Move::kPageDown},
        {QAbstractSlider::SliderPageStepSub, Move::kPageUp},
        {QAbstractSlider::SliderToMaximum, Move::kRowDown},  // SB_BOTTOM: one row, not the end
        {QAbstractSlider::SliderSingleStepSub, Move::kRowUp},
        {QAbstractSlider::SliderToMinimum, Move::kTop},
    };
    for (const auto& s : steps) {
        const int expected = Expected(s.move);
        bar()->triggerAction(s.action);
        EXPECT_EQ(topRow(), expected) << "after scroll-bar action " << s.action;
        EXPECT_EQ(bar()->value(), topRow());
        EXPECT_EQ(bar()->sliderPosition(), topRow());
    }
    bar()->setSliderPosition(40);  // dragging the thumb: SB_THUMBTRACK with its position
    EXPECT_EQ(topRow(), 40);
    EXPECT_EQ(bar()->value(), 40);
}

// Picks `item` from the context menu that a right click at `at` opens on the scroll bar (the
// menu runs its own loop; the timer answers it from inside).
bool FromBarMenu(QScrollBar* bar, QPoint at, const QString& item) {
    bool picked = false;
    QTimer::singleShot(0, bar, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text().remove(QLatin1Char('&')) == item) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                picked = true;
                return;
            }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &event);
    return picked;
}

TEST_F(AppWindowTest, TheScrollBarMenuMovesTheTextNotOnlyTheThumb) {
    Open(kPlain);
    const QPoint low(bar()->width() / 2, bar()->height() * 3 / 4);
    const struct {
        const char* item;
        Move move;  // kStay: wherever "Scroll here" puts the thumb
    } rows[] = {
        {"Scroll here", Move::kStay},    {"Scroll up", Move::kRowUp},
        {"Scroll down", Move::kRowDown}, {"Page up", Move::kPageUp},
        {"Page down", Move::kPageDown},  {"Top", Move::kTop},
        {"Bottom", Move::kRowDown},  // SB_BOTTOM: one row
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        const int before = topRow(), expected = Expected(row.move);
        ASSERT_TRUE(FromBarMenu(bar(), low, QString::fromLatin1(row.item)));
        if (row.move == Move::kStay) {
            EXPECT_GT(topRow(), before) << "the text moved down to the thumb";
        } else {
            EXPECT_EQ(topRow(), expected);
        }
        EXPECT_EQ(bar()->value(), topRow()) << "thumb and text agree";
    }
}

TEST_F(AppWindowTest, ClickPagingWithDefaultFlagsSplitsAcrossTheHeight) {
    Open(kPlain);
    const TextView& v = *g_app.view;
    // Bit 28: the split runs across the height; at the middle itself the click pages forward.
    const QPoint lower(v.left + v.width / 2, v.top + v.height * 3 / 4);
    const QPoint middle(v.left + 5, v.top + v.height / 2);
    const QPoint upper(v.left + v.width - 5, v.top + v.height / 4);
    const struct {
        QPoint at;
        Move move;
    } steps[] = {{lower, Move::kPageDown}, {middle, Move::kPageDown}, {upper, Move::kPageUp}};
    for (const auto& s : steps) {
        ASSERT_EQ(FirstForwardLink(), 0) << "no link may lie under the clicks";
        const int expected = Expected(s.move);
        Click(s.at);
        EXPECT_EQ(topRow(), expected);
        EXPECT_EQ(bar()->value(), topRow());
    }
}

TEST_F(AppWindowTest, WithoutClickPagingAClickOnTextDoesNothing) {
    Open(kPlain, (kDefaultFlags | kFlagChosenArticle) & ~kFlagClickPaging);
    const TextView& v = *g_app.view;
    Click(QPoint(v.left + v.width / 2, v.top + v.height * 3 / 4));
    EXPECT_EQ(topRow(), 0);
}

TEST_F(AppWindowTest, ALinkOpensItsArticleWithBackLinksAndTheBackLinkReturns) {
    Open(1);
    // Down to the first page that shows a link: that row is the way back.
    while (FirstForwardLink() == 0 && topRow() < g_app.view->maxTopRow) Key(Qt::Key_Down);
    const std::uint16_t link = FirstForwardLink();
    ASSERT_NE(link, 0) << "article 1 holds links";
    const int from = topRow();
    ASSERT_GT(from, 0);
    ASSERT_NE(SpotOf(link), QPoint(-1, -1));
    Click(SpotOf(link));
    EXPECT_EQ(g_app.Lesson, link);
    EXPECT_EQ(topRow(), 0);
    EXPECT_EQ(g_app.PreviousLesson, 1);
    EXPECT_EQ(g_app.PreviousPosition, from);
    EXPECT_TRUE(g_app.view->options & kViewShowBackLinks);
    const QPoint back = SpotOf(0x3FFF);
    ASSERT_NE(back, QPoint(-1, -1)) << "the back link is drawn after a link";
    Click(back);
    EXPECT_EQ(g_app.Lesson, 1);
    EXPECT_EQ(topRow(), from);
    EXPECT_EQ(g_app.PreviousLesson, 0);
    EXPECT_FALSE(g_app.view->options & kViewShowBackLinks);
    EXPECT_EQ(SpotOf(0x3FFF), QPoint(-1, -1)) << "back links are hidden again";
}

TEST_F(AppWindowTest, ArticleStepsWrapAroundByKeysToolbarAndAccelerator) {
    Open(47);
    Key(Qt::Key_Right);
    EXPECT_EQ(g_app.Lesson, 1);
    EXPECT_EQ(topRow(), 0);
    Key(Qt::Key_Left);
    EXPECT_EQ(g_app.Lesson, 47);
    // The toolbar's first button is Previous Article, its third Next Article.
    auto* previous = window_->findChild<QToolButton*>(QStringLiteral("toolbutton0"));
    auto* next = window_->findChild<QToolButton*>(QStringLiteral("toolbutton2"));
    ASSERT_TRUE(previous && next);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(g_app.Lesson, 1);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(g_app.Lesson, 47);
    Key(Qt::Key_N, Qt::ControlModifier);  // accelerator: Next Article
    EXPECT_EQ(g_app.Lesson, 1);
    EXPECT_TRUE(g_app.Flags & kFlagChosenArticle);
}

TEST_F(AppWindowTest, RestingOnAToolbarButtonShowsItsCommandAndKey) {
    Open(6);
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        auto* button = window_->findChild<QToolButton*>(QStringLiteral("toolbutton%1").arg(i));
        ASSERT_NE(button, nullptr);
        const QPoint at = button->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        QTRY_COMPARE(QToolTip::text(), QString::fromUtf8(kToolbarButtons[i].tooltip));
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(kToolbarButtons[i].name));
        QToolTip::hideText();
    }
}

TEST_F(AppWindowTest, ADarkPaletteGivesTheToolbarItsLightOutlinedImages) {
    Open(6);
    QWidget* toolbar = qt::WidgetOf(g_app.toolbarWindow);
    ASSERT_NE(toolbar, nullptr);
    auto imageOf = [&](int i) {
        auto* button = toolbar->findChild<QToolButton*>(QStringLiteral("toolbutton%1").arg(i));
        return button->icon().pixmap(QSize(16, 16), 1.0).toImage();
    };
    ASSERT_FALSE(qt::IsDarkPalette(toolbar->palette()));
    for (int i = 0; i < kToolbarButtonCount; ++i)
        EXPECT_EQ(imageOf(i), qt::ToolbarImage(i, false).pixmap(QSize(16, 16), 1.0).toImage());
    QPalette dark = toolbar->palette();
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    toolbar->setPalette(dark);
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        const QImage shown = imageOf(i);
        EXPECT_EQ(shown, qt::ToolbarImage(i, true).pixmap(QSize(16, 16), 1.0).toImage()) << i;
        EXPECT_NE(shown, qt::ToolbarImage(i, false).pixmap(QSize(16, 16), 1.0).toImage()) << i;
    }
}

TEST_F(AppWindowTest, AcceleratorsRestWhileAModalDialogIsOpen) {
    Open(kPlain);
    QDialog dialog(window_);
    dialog.setModal(true);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&dialog, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(g_app.Lesson, kPlain);
    dialog.close();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(g_app.Lesson, kPlain + 1);
}

TEST_F(AppWindowTest, EnterWithAnEmptyPatternDoesNothing) {
    Open(kPlain);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(g_app.Lesson, kPlain);
    EXPECT_EQ(topRow(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AppWindowTest, ReverseToggledTwiceFromTheMenuRestoresMarkAndBit) {
    Open(kPlain);
    QAction* reverse = Action(kCmdReverse);
    ASSERT_NE(reverse, nullptr);
    EXPECT_TRUE(reverse->isCheckable());
    EXPECT_FALSE(reverse->isChecked());
    reverse->trigger();
    EXPECT_TRUE(reverse->isChecked());
    EXPECT_TRUE(g_app.Flags & kFlagReverse);
    reverse->trigger();
    EXPECT_FALSE(reverse->isChecked());
    EXPECT_FALSE(g_app.Flags & kFlagReverse);
}

TEST_F(AppWindowTest, TheStoredReverseBitChecksTheMenuAtStart) {
    Open(kPlain, kDefaultFlags | kFlagChosenArticle | kFlagReverse);
    EXPECT_TRUE(Action(kCmdReverse)->isChecked());
    // The Bookmark item's mark follows the bookmark list, set by the reader, not by Qt's toggle.
    EXPECT_FALSE(Action(kCmdBookmark)->isChecked());
    Action(kCmdBookmark)->trigger();
    EXPECT_EQ(g_app.bookmarkCount, 1);
    EXPECT_TRUE(Action(kCmdBookmark)->isChecked());
}

TEST_F(AppWindowTest, MinimisingShrinksTheToolbarAndKeepsTheViewRestoringPutsItBack) {
    Open(kPlain);
    QWidget* toolbar = qt::WidgetOf(g_app.toolbarWindow);
    ASSERT_NE(toolbar, nullptr);
    const int width = g_app.view->width, height = g_app.view->height;
    const int toolbarWidth = toolbar->width();
    EXPECT_GT(toolbarWidth, 0);
    window_->showMinimized();
    QTRY_VERIFY(window_->isMinimized());
    EXPECT_EQ(toolbar->width(), 0);
    EXPECT_EQ(g_app.view->width, width);
    EXPECT_EQ(g_app.view->height, height);
    window_->showNormal();
    QTRY_COMPARE(toolbar->width(), toolbarWidth);
    EXPECT_EQ(g_app.view->width, width);
}

TEST_F(AppWindowTest, TheWindowShowsTheArticleRightAlignedBelowTheToolbar) {
    Open(kPlain);
    QImage image = window_->grab().toImage();
    QDir().mkpath(QStringLiteral(TAVREL_ARTEFACT_DIR));
    image.save(QStringLiteral(TAVREL_ARTEFACT_DIR "/app_window.png"));
    // Ink in the text area: Hebrew lines end at the right edge of the text area, so its right
    // quarter holds more ink than its left quarter on a page of body text.
    const QPoint origin = view()->mapTo(window_, QPoint(0, 0));
    const TextView& v = *g_app.view;
    auto ink = [&](int x0, int x1) {
        int n = 0;
        for (int y = v.top + v.height / 3; y < v.top + v.height; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(image.pixel(origin.x() + x, origin.y() + y)) < 128) ++n;
        return n;
    };
    const int quarter = v.width / 4;
    EXPECT_GT(ink(v.left + 3 * quarter, v.left + v.width), 0);
    EXPECT_GT(ink(v.left + 3 * quarter, v.left + v.width), ink(v.left, v.left + quarter));
    // Nothing is drawn outside the text area's right gutter.
    EXPECT_EQ(ink(v.left + v.width + 2, view()->width()), 0);
    // The toolbar stands at the top of the client area, the menu bar above it.
    EXPECT_EQ(qt::WidgetOf(g_app.toolbarWindow)->y(), 0);
    EXPECT_EQ(window_->menuBar()->actions().size(), kMainMenuCount);
    EXPECT_EQ(window_->menuBar()->actions().at(0)->text(), QStringLiteral("&File"));
}

TEST_F(AppWindowTest, ScrollBarStandsOnTheLeftWithFlagsBit7AndIsAbsentWithout6And7) {
    Open(kPlain, (kDefaultFlags | kFlagChosenArticle | kFlagScrollBarLeft));
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->x(), 0);
    EXPECT_EQ(view()->x(), bar()->width());
    DestroyWindow(handle_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qt::StopListeningForOtherStarts();

    Open(kPlain, (kDefaultFlags | kFlagChosenArticle) & ~(kFlagScrollBar | kFlagScrollBarLeft));
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(view()->width(), window_->width());
    Key(Qt::Key_Down);  // scrolling still works without the bar
    EXPECT_EQ(topRow(), 1);
}

TEST_F(AppWindowTest, CloseSavesTheSettingsThroughTheReadersHandlers) {
    Open(kPlain);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    window_->close();  // closing -> DestroyWindow -> destroyed -> SaveSettings
    EXPECT_TRUE(window_->destroyed());
    QFile file(testing::SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\"LastPosition\"=dword:00000002")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"showCmd\"=dword:00000001")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Width\"=dword:000001f4")) << text.toStdString();
}

// The session manager's quit request reaches the program as a Quit event on the application: it
// closes the main window as its close button does. (Its modal dialogs close first; the signal
// test of the end-to-end tier covers that, since a dialog's loop cannot run here after an earlier
// test's quit message.)
TEST_F(AppWindowTest, TheSessionManagersQuitRequestClosesLikeTheWindowsClose) {
    Open(kPlain);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    QEvent event(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    EXPECT_TRUE(window_->destroyed());
    QFile file(testing::SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\"LastPosition\"=dword:00000002")) << text.toStdString();
}

}  // namespace
}  // namespace tavrel
