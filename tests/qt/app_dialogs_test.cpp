// The Choose Font and About dialogs in the real program under the offscreen platform: keys and
// clicks go into the QDialogs, the FontSpec, the main view's layout and the addresses handed to
// the desktop come out; a picture of each dialog is kept as an artefact.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_window.h"
#include "platform/window_placement.h"
#include "reader_fixture.h"
#include "resources/dialog_layout.h"
#include "resources/menu.h"
#include "settings/app_state.h"
#include "url_handler_stub.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

// Searches all descendants, not just direct children, and returns null when none has the id. A
// widget without the property reads as 0, so 0 cannot be used to look up a control.
QWidget* ControlById(QWidget* dialog, int id) {
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (w->property("tavrelId").toInt() == id) return w;
    return nullptr;
}

// The access key of a control's text: the character after a single "&", lower-cased; 0 for none.
QChar AccessKey(const QString& text) {
    // Stops one short of the end, so a trailing "&" marks nothing. In "A&&B &Cancel" the pair is
    // skipped as a whole and the result is "c".
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;  // "&&" is a plain ampersand
            continue;
        }
        return text[i + 1].toLower();
    }
    // The null character, which callers test with isNull().
    return QChar();
}

// The texts of a dialog's controls that carry an access key, by key. A key that more than one
// control shares, or a label's key that leads to no control, is a fault.
std::vector<std::string> AccessKeyFaults(QWidget* dialog) {
    // Keys are lower-cased before they get here, so "&Face" and "&find" count as shared.
    std::map<QChar, QStringList> byKey;
    std::vector<std::string> faults;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        else if (auto* l = qobject_cast<QLabel*>(w)) {
            text = l->text();
            // A label cannot take the focus itself; its key works only by passing the focus to its
            // buddy.
            if (!AccessKey(text).isNull() && l->buddy() == nullptr)
                faults.push_back("label without a control: " + text.toStdString());
        }
        // Widgets of other kinds leave the text empty, which gives no key and keeps them out of
        // the map.
        const QChar key = AccessKey(text);
        if (!key.isNull()) byKey[key].append(text);
    }
    for (const auto& [key, texts] : byKey)
        if (texts.size() > 1) faults.push_back("shared key: " + texts.join(" | ").toStdString());
    // An empty list means no faults. Callers compare it with an empty vector so that a failure
    // prints the texts concerned.
    return faults;
}

// Renders the widget into a picture, creating the directory on first use.
void SaveArtefact(QWidget* w, const char* name) {
    QDir().mkpath(QStringLiteral(TAVREL_ARTEFACT_DIR));
    w->grab().save(QStringLiteral(TAVREL_ARTEFACT_DIR "/") + QString::fromUtf8(name));
}

class AppDialogsTest : public testing::ReaderWindowTest {
  protected:
    void SetUp() override {
        ClearQuit();
        OpenReader({.lesson = 33,
                    .flags = 0x44,
                    .face = "DejaVu Serif",
                    .fontSize = 12,
                    .asciiBase = 0xE0});
    }
    void TearDown() override {
        ReaderWindowTest::TearDown();
        ClearQuit();
    }

    // A main window closed earlier posted the quit message; Qt keeps "quit now" from it and
    // would end every modal loop at once. A pass through the application's loop clears it.
    static void ClearQuit() {
        // Queued before exec() so that the loop ends on its first pass; without it exec() would
        // block.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // Sends `command` from the main window's menu and runs `whileOpen` on the modal dialog it
    // opens; the dialog must be gone once `whileOpen` has finished with it.
    void WithDialog(Command command, const std::function<void(QDialog*)>& whileOpen) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            whileOpen(dialog);
            ran = true;
            if (QApplication::activeModalWidget() == dialog) dialog->done(2);  // after a failure
        });
        const auto actions = window_->ActionsFor(command);
        ASSERT_FALSE(actions.empty());
        actions.front()->trigger();
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    qt_test::UrlHandlerStub browser_;
};

TEST_F(AppDialogsTest, ChoosingAHebrewFaceAndSizeWithOkRelaysTheMainView) {
    // Taken at size 12, for comparison with the layout at size 24.
    const std::uint16_t linesBefore = g_app.view->lineCount;
    WithDialog(kCmdFont, [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose Font"));
        auto* faces = qobject_cast<QListWidget*>(ControlById(dialog, dlgres::kIdFaceList));
        auto* sizes = qobject_cast<QListWidget*>(ControlById(dialog, dlgres::kIdSizeList));
        auto* b224 = qobject_cast<QRadioButton*>(ControlById(dialog, dlgres::kIdBase224));
        auto* b5D0 = qobject_cast<QRadioButton*>(ControlById(dialog, dlgres::kIdBase5D0));
        QWidget* preview = ControlById(dialog, dlgres::kIdPreview);
        ASSERT_TRUE(faces && sizes && b224 && b5D0 && preview);
        EXPECT_EQ(faces->currentItem()->text(), QStringLiteral("DejaVu Serif"));
        EXPECT_TRUE(faces->hasFocus());
        EXPECT_TRUE(b224->isChecked());
        // The preview's letters are numbered from the chosen base. The last of the 27 Hebrew
        // letters is base + 26: 224 + 26 = 250, which is 0xFA. After the switch to 1488 it is
        // 1514, which is 0x5EA, checked below.
        EXPECT_TRUE(preview->property("tavrelText").toString().contains(QChar(0x00FA)));

        const auto found = faces->findItems(QStringLiteral("Frank Ruehl CLM"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and
        // not to the list.
        QTest::mouseClick(faces->viewport(), Qt::LeftButton, Qt::NoModifier,
                          faces->visualItemRect(found.first()).center());
        EXPECT_TRUE(b5D0->isChecked()) << "a Hebrew face switches to the 1488 base";
        EXPECT_FALSE(b224->isChecked());
        EXPECT_TRUE(preview->property("tavrelText").toString().contains(QChar(0x05EA)));
        EXPECT_EQ(preview->property("tavrelFace").toString(), QStringLiteral("Frank Ruehl CLM"));

        const auto size = sizes->findItems(QStringLiteral("24"), Qt::MatchExactly);
        ASSERT_EQ(size.size(), 1);
        QTest::mouseClick(sizes->viewport(), Qt::LeftButton, Qt::NoModifier,
                          sizes->visualItemRect(size.first()).center());
        SaveArtefact(dialog, "font_dialog.png");
        QTest::keyClick(dialog, Qt::Key_Return);  // the default button: OK
    });
    EXPECT_EQ(QString::fromUtf16(g_app.font.FontName), QStringLiteral("Frank Ruehl CLM"));
    EXPECT_EQ(g_app.font.FontSize, 24);
    EXPECT_EQ(g_app.font.FontAsciiBase, 1488);
    ASSERT_NE(g_app.view, nullptr);
    // The view has a font field of its own, so the choice must reach both it and `g_app.font`.
    EXPECT_EQ(QString::fromUtf16(g_app.view->font.FontName), QStringLiteral("Frank Ruehl CLM"));
    EXPECT_GT(g_app.view->lineCount, linesBefore) << "twice the size wraps into more lines";
    SaveArtefact(window_, "font_dialog_applied.png");
}

// A preview too wide for one line wraps in the order it is read. At base 224 the first four
// letters of the string once went to the second line: its Latin letters are read from the left,
// so the first line holds the string's start; the Hebrew letters of base 5D0 are read from the
// right, so the first line holds its end.
TEST_F(AppDialogsTest, APreviewWiderThanItsBoxWrapsInReadingOrder) {
    WithDialog(kCmdFont, [&](QDialog* dialog) {
        auto* sizes = qobject_cast<QListWidget*>(ControlById(dialog, dlgres::kIdSizeList));
        auto* b5D0 = qobject_cast<QRadioButton*>(ControlById(dialog, dlgres::kIdBase5D0));
        QWidget* preview = ControlById(dialog, dlgres::kIdPreview);
        ASSERT_TRUE(sizes && b5D0 && preview);
        const auto size = sizes->findItems(QStringLiteral("32"), Qt::MatchExactly);
        ASSERT_EQ(size.size(), 1);
        QTest::mouseClick(sizes->viewport(), Qt::LeftButton, Qt::NoModifier,
                          sizes->visualItemRect(size.first()).center());
        auto drawnLines = [&] {
            preview->grab();  // paints it
            return preview->property("tavrelLines").toStringList();
        };
        const QString latin = preview->property("tavrelText").toString();
        ASSERT_EQ(latin.size(), 27);
        ASSERT_EQ(latin.front(), QChar(0x00FA));
        QStringList lines = drawnLines();
        ASSERT_GE(lines.size(), 2) << "the size makes it wrap";
        EXPECT_TRUE(lines.front().startsWith(latin.left(4))) << lines.join(" | ").toStdString();
        EXPECT_EQ(lines.join(QString()), latin) << "top to bottom, left to right";

        QTest::mouseClick(b5D0, Qt::LeftButton);
        const QString hebrew = preview->property("tavrelText").toString();
        ASSERT_EQ(hebrew.back(), QChar(0x05D0));
        lines = drawnLines();
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines.front().endsWith(QChar(0x05D0))) << "alef first, at the right";
        std::reverse(lines.begin(), lines.end());
        EXPECT_EQ(lines.join(QString()), hebrew) << "top to bottom, right to left";
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

TEST_F(AppDialogsTest, FontListsHoldEachFamilyOnceAndFitTheirContent) {
    // Dialog units follow the dialog's font while a scroll bar keeps its width: a small font
    // makes narrow lists.
    const QFont appFont = QApplication::font();
    // The first pass uses the normal font size, the second 6 points, where the lists are narrow
    // but the scroll bar is not.
    for (const qreal points : {appFont.pointSizeF(), 6.0}) {
        QFont f = appFont;
        f.setPointSizeF(points);
        // Set before the dialog opens, because its controls are laid out from the font at that
        // time.
        QApplication::setFont(f);
        WithDialog(kCmdFont, [&](QDialog* dialog) {
            auto* faces = qobject_cast<QListWidget*>(ControlById(dialog, dlgres::kIdFaceList));
            auto* sizes = qobject_cast<QListWidget*>(ControlById(dialog, dlgres::kIdSizeList));
            ASSERT_TRUE(faces && sizes);
            QStringList shown;
            for (int i = 0; i < faces->count(); ++i) shown << faces->item(i)->text();
            // Every installed family with an alphabet, once, by its plain name; no symbol faces.
            for (const QString& family : QFontDatabase::families()) {
                // Qt adds the foundry in brackets when several supply the same family, as in "Name
                // [Foundry]". Without a bracket indexOf gives -1, and left() then returns the
                // whole name.
                const QString plain = family.left(family.indexOf(QLatin1String(" [")));
                const bool symbol =
                    QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
                // Two foundries' versions of a family share one plain name, so a count of 1 also
                // shows that they were merged.
                EXPECT_EQ(shown.count(plain), symbol ? 0 : 1) << family.toStdString();
            }
            for (const QString& name : shown)
                EXPECT_FALSE(name.contains(u'[')) << name.toStdString();

            for (QListWidget* list : {faces, sizes}) {
                const int id = list->property("tavrelId").toInt();
                EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width())
                    << id << ": the longest entry shows whole, without sideways scrolling";
                EXPECT_TRUE(dialog->rect().contains(list->geometry())) << id;
                // Only direct children: their geometry is in the dialog's coordinates like the
                // list's, while deeper widgets use their own parent's.
                for (QWidget* other : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    // Hidden controls may share the space, and the list would overlap itself.
                    if (other == list || !other->isVisible()) continue;
                    EXPECT_FALSE(other->geometry().intersects(list->geometry()))
                        << id << " overlaps " << other->property("tavrelId").toInt();
                }
            }
            // A bar 16 pixels wide, for example, needs a size list of at least 48.
            const int bar = sizes->verticalScrollBar()->width();
            EXPECT_LE(3 * bar, sizes->width()) << "the scroll bar takes at most a third";
            if (points == appFont.pointSizeF()) SaveArtefact(dialog, "font_dialog_lists.png");
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    }
    // The application font outlives the case, so it is put back for those that follow.
    QApplication::setFont(appFont);
}

TEST_F(AppDialogsTest, EscapeCancelsTheFontDialogAndLeavesTheView) {
    const std::uint16_t linesBefore = g_app.view->lineCount;
    WithDialog(kCmdFont, [&](QDialog* dialog) {
        auto* b5D0 = qobject_cast<QRadioButton*>(ControlById(dialog, dlgres::kIdBase5D0));
        ASSERT_NE(b5D0, nullptr);
        // Makes a change for Escape to discard. If it were applied, the base after the dialog
        // would be 1488 and not 224.
        QTest::mouseClick(b5D0, Qt::LeftButton);
        // Tab follows the layout: face list, size list, the two bases, preview, OK, Cancel.
        ControlById(dialog, dlgres::kIdFaceList)->setFocus();
        // The key goes to the widget that holds the focus, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ControlById(dialog, dlgres::kIdSizeList));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The values from the settings file, all unchanged, and with them the line count.
    EXPECT_EQ(QString::fromUtf16(g_app.font.FontName), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(g_app.font.FontSize, 12);
    EXPECT_EQ(g_app.font.FontAsciiBase, 224);
    EXPECT_EQ(g_app.view->lineCount, linesBefore);
}

TEST_F(AppDialogsTest, AboutBoxLinkOpensTheHomePageAndEscapeCloses) {
    WithDialog(kCmdAbout, [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tavrel - 33"));
        bool version = false;
        for (QLabel* l : dialog->findChildren<QLabel*>())
            version = version || l->text() == QStringLiteral("Version 1.84a");
        EXPECT_TRUE(version);
        auto* link = qobject_cast<QPushButton*>(ControlById(dialog, dlgres::kIdLinkButton));
        ASSERT_NE(link, nullptr);
        // Sized to its text in the bold underlined font, two edge widths either side.
        QFont bold = dialog->font();
        bold.setUnderline(true);
        bold.setWeight(QFont::ExtraBold);
        // Measured here independently of the dialog, in the same font the link should use.
        const int textWidth = QFontMetrics(bold).horizontalAdvance(link->text());
        // Advances are whole pixels a character, so up to half a pixel each may differ.
        EXPECT_NEAR(link->width(), textWidth + 4, link->text().size() / 2);
        // The tolerance above could also let the plain font through, so this check rules it out.
        EXPECT_GT(link->width(), QFontMetrics(dialog->font()).horizontalAdvance(link->text()) + 4)
            << "the bold font is wider than the dialog's";
        // Sent straight to the button, so the result does not depend on where the pointer really
        // is.
        QMouseEvent move(QEvent::MouseMove, QPointF(link->rect().center()),
                         QPointF(link->mapToGlobal(link->rect().center())), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(link, &move);
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
        EXPECT_TRUE(dialog->isVisible()) << "the box stays open " << qt::DialogResult(dialog);
        // Adds the horizontal and vertical distances, leaving room for rounding when odd sizes are
        // halved.
        EXPECT_LE((dialog->frameGeometry().center() - window_->frameGeometry().center())
                      .manhattanLength(),
                  2)
            << "centred on the main window";
        SaveArtefact(dialog, "about_dialog.png");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Comparing the whole list also proves that one click opened exactly one address.
    EXPECT_EQ(browser_.Addresses(), std::vector<std::string>{"https://www.korvane.example"});
}

TEST_F(AppDialogsTest, EnterEndsTheAboutBoxEvenWithTheLinkFocused) {
    WithDialog(kCmdAbout, [&](QDialog* dialog) {
        QWidget* link = ControlById(dialog, dlgres::kIdLinkButton);
        ASSERT_NE(link, nullptr);
        link->setFocus();
        // The key is sent to the focused link itself and must still end the box with result 1,
        // instead of pressing the link.
        QTest::keyClick(link, Qt::Key_Return);
        EXPECT_EQ(qt::DialogResult(dialog), 1);
    });
    QTest::qWait(200);  // time for a handler that should not have been started
    EXPECT_TRUE(browser_.Addresses(0).empty());
}

TEST_F(AppDialogsTest, EveryDialogGivesEachControlItsOwnAccessKey) {
    for (Command command : {kCmdFont, kCmdAbout, kCmdSearch, kCmdChooseArticle}) {
        WithDialog(command, [&](QDialog* dialog) {
            EXPECT_EQ(AccessKeyFaults(dialog), std::vector<std::string>{})
                << CommandNumber(command);
            QTest::keyClick(dialog, Qt::Key_Escape);  // through the dialog's own procedure
        });
    }
    bool setupShown = false;
    qt::SetPageSetupHook([&](QDialog* box) {
        setupShown = true;
        EXPECT_EQ(AccessKeyFaults(box), std::vector<std::string>{}) << "page setup";
        box->reject();
    });
    window_->ActionsFor(kCmdPrint).front()->trigger();
    qt::SetPageSetupHook({});
    EXPECT_TRUE(setupShown);
}

TEST_F(AppDialogsTest, CheckForUpdatesHandsTheUpdateAddressToTheDesktop) {
    const auto actions = window_->ActionsFor(kCmdCheckForUpdates);
    ASSERT_FALSE(actions.empty());
    // No dialog opens here, so the action is triggered directly without WithDialog. In the query
    // the blanks of "Tavrel - 33" become plus signs.
    actions.front()->trigger();
    // Byte for byte as built: the escaped hyphen stays "%2D".
    EXPECT_EQ(browser_.Addresses(),
              std::vector<std::string>{"https://www.korvane.example/cgi-bin/upgrade"
                                       "?p=windows/Korvane/Tavrel+%2D+33&v=1.84a"});
}

}  // namespace
}  // namespace tavrel
