// The Search dialog in the real main window over the shipped volume: Alt+F3 opens it centred on
// the window with the box focused; a click on the picture and Backspace edit the box; a word typed
// with Latin keys and Enter shows the article of the match with the word highlighted. A picture of
// the dialog (at device pixel ratios 1 and 2) is kept as an artefact.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/fonts.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_window.h"
#include "platform/search_dialog_controls.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "reader_fixture.h"
#include "resources/menu.h"
#include "search/key_map.h"
#include "search/search_dialog.h"
#include "settings/app_state.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

// The Latin keys that type a Hebrew word (Unicode letters) in reading order on the Hebrew layout.
QString KeysFor(const std::u16string& word) {
    QString keys;
    for (char16_t c : word)
        for (int i = 0; i < kKeyLetterCount; ++i)
            if (kKeyLetterBytes[i] == 0xE0 + (c - 0x05D0)) keys += QChar(kKeyLetterKeys[i]);
    return keys;
}

std::u16string BoxText() {
    const SearchBox* box = OpenSearchBox();
    return box ? std::u16string(box->text, box->text + box->length) : u"(closed)";
}

// Article 40 alone holds this word.
constexpr int kWordArticle = 40;
const std::u16string kWord = u"\u05DC\u05DC\u05E7\u05D5\u05D8";

class AppSearchDialogTest : public testing::ReaderWindowTest {
  protected:
    void SetUp() override { OpenReader({.lesson = 33, .fontSize = 14}); }

    // Runs `drive` on the dialog once it is open (looked for every few milliseconds); closes it if
    // `drive` left it open. OpenedAndDriven() says whether that happened.
    void WhileOpen(std::function<void(QDialog*)> drive) {
        driven_ = false;
        Poll(std::move(drive), 200);
    }
    void Poll(std::function<void(QDialog*)> drive, int triesLeft) {
        QTimer::singleShot(10, [this, drive, triesLeft] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (triesLeft > 0) Poll(drive, triesLeft - 1);
                return;
            }
            driven_ = true;
            drive(dialog);
            if (dialog->isVisible()) dialog->reject();
        });
    }
    // Alt+F3 in the main window, which runs the dialog modally.
    void OpenDialog() {
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
        QTest::keyClick(window_, Qt::Key_F3, Qt::AltModifier);
        ASSERT_TRUE(driven_) << "Alt+F3 opened a modal dialog";
    }

    bool driven_ = false;
};

void DriveTheDialog(QDialog* dialog, const std::u16string& expected) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tavrel - 33"));
    QWidget* box = dialog->focusWidget();
    ASSERT_NE(box, nullptr) << "the box has the focus";
    EXPECT_EQ(box, qt::WidgetOf(GetSearchBox(qt::HandleOf(dialog))));
    const QPoint centre = dialog->parentWidget()->window()->frameGeometry().center();
    EXPECT_LE((dialog->frameGeometry().center() - centre).manhattanLength(), 40);
    EXPECT_EQ(BoxText(), u"");

    // Cell 1, the top band's rightmost cell, inserts alef; Backspace takes it away again.
    const DialogBaseUnits u = GetDialogBaseUnits(qt::HandleOf(dialog));
    const PicturePoint corner = PictureCorner(u.bx, u.by);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(corner.x + 145, corner.y + 12));
    EXPECT_EQ(BoxText(), u"\u05D0");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(BoxText(), u"");

    QTest::keyClicks(box, KeysFor(kWord));
    EXPECT_EQ(BoxText(), expected) << "right to left: the word in stored order";

    QDir().mkpath(QStringLiteral(TAVREL_ARTEFACT_DIR));
    dialog->grab().save(QStringLiteral(TAVREL_ARTEFACT_DIR "/search_dialog.png"));
    QImage sharp(dialog->size() * 2, QImage::Format_ARGB32);
    sharp.setDevicePixelRatio(2);
    sharp.fill(Qt::white);
    dialog->render(&sharp);
    sharp.save(QStringLiteral(TAVREL_ARTEFACT_DIR "/search_dialog@2x.png"));

    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible()) << "a match closes the dialog";
}

// One main window for both showings: closing it ends the application's event loops, after which
// no further modal dialog would run in this process.
TEST_F(AppSearchDialogTest, EscKeepsThePatternAndAWordTypedWithLatinKeysAndEnterShowsItsMatch) {
    std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
    std::strcpy(g_app.SearchString, "ab");
    WhileOpen([](QDialog* dialog) {
        EXPECT_EQ(BoxText(), u"\u05D0\u05D1") << "the pattern in the letter base";
        // The box's font is the view's face at FontSize pixels of cell height, as the index list
        // and the Choose Font preview make it, not FontSize points.
        QWidget* box = dialog->focusWidget();
        ASSERT_NE(box, nullptr);
        const FontHandle made = CreateFont(g_app.font.FontName, g_app.font.FontSize, 0);
        ASSERT_EQ(g_app.font.FontSize, 14);
        EXPECT_EQ(box->font().pixelSize(), qt::Resolve(made, box->logicalDpiY()).font.pixelSize());
        EXPECT_EQ(box->font().family(), QStringLiteral("David CLM"));
        DeleteFont(made);
        QTest::keyClicks(dialog->focusWidget(), QStringLiteral("tc"));
        EXPECT_EQ(BoxText(), u"\u05D1\u05D0");
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    });
    OpenDialog();
    EXPECT_STREQ(g_app.SearchString, "ab");
    EXPECT_EQ(g_app.Lesson, 33);

    const std::u16string stored(kWord.rbegin(), kWord.rend());
    std::string pattern;
    for (char16_t c : stored) pattern.push_back(static_cast<char>(0x61 + (c - 0x05D0)));
    ASSERT_EQ(testing::ArticlesHolding(pattern), std::vector<int>{kWordArticle});
    std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
    WhileOpen([&](QDialog* d) { DriveTheDialog(d, stored); });
    OpenDialog();

    EXPECT_EQ(OpenSearchBox(), nullptr) << "closed";
    EXPECT_EQ(std::string(g_app.SearchString), pattern);
    EXPECT_EQ(g_app.Lesson, kWordArticle);
    ASSERT_NE(g_app.view, nullptr);
    const TextView& v = *g_app.view;
    ASSERT_EQ(v.markEnd - v.markStart, static_cast<int>(pattern.size()));
    EXPECT_EQ(std::memcmp(v.text + v.markStart, pattern.data(), pattern.size()), 0);

    // The match's line is at the top, and its band shows the highlight: yellow behind blue.
    const LineRecord* line = v.lines;
    int row = 0;
    for (; line->attr != 0; ++line) {
        if (line->offset <= v.markEnd - 1 && v.markEnd - 1 <= line->offset + line->length) break;
        row += (line->attr & 0x80) ? 2 : 1;
    }
    ASSERT_NE(line->attr, 0);
    EXPECT_EQ(v.topRow, std::min<int>(row, v.maxTopRow));
    QImage image = window_->grab().toImage();
    const QPoint origin = window_->view()->mapTo(window_, QPoint(0, 0));
    image =
        image.copy(QRect(origin, window_->view()->size())).convertToFormat(QImage::Format_RGB32);
    int yellow = 0, blue = 0;
    for (int y = v.top; y < v.top + line->height; ++y)
        for (int x = v.left; x < v.left + v.width; ++x) {
            const QRgb p = image.pixel(x, y);
            yellow += p == qRgb(255, 255, 0);
            blue += qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80;
        }
    EXPECT_GT(yellow, 0);
    EXPECT_GT(blue, 0);
}

}  // namespace
}  // namespace tavrel
