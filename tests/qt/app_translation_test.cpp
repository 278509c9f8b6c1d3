// The Hebrew interface: every text the reader shows has a translation, and under Hebrew the menus
// and dialogs read right to left while the text view and the toolbar keep their layout; English
// stays the default with the texts exactly as they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_translate.h"
#include "platform/qt/qt_window.h"
#include "reader_fixture.h"
#include "resources/dialog_layout.h"
#include "resources/menu.h"

namespace tavrel::testing {
namespace {

struct Text {
    const char* context;
    std::string text;
    std::string where;
};

std::string Utf8(const char16_t* text) {
    return text ? QString::fromUtf16(text).toStdString() : std::string();
}

// Every dialog layout of the reader.
const dlgres::DialogLayout* const kLayouts[] = {
    &dlgres::kFontDialogLayout,   &dlgres::kAboutDialogLayout,   &dlgres::kSearchDialogLayout,
    &dlgres::kChooseDialogLayout, &dlgres::kAddNoteLayout,       &dlgres::kEditNoteLayout,
    &dlgres::kNotesListLayout,    &dlgres::kFindAllDialogLayout, &dlgres::kPageSetupDialogLayout};

// The literal texts of the reader's message boxes, read from its sources: each string literal
// (or named text constant) among a ShowMessageBox call's arguments.
std::vector<Text> MessageTexts() {
    std::map<std::string, std::string> constants;    // kName -> its text, from any source
    std::vector<std::pair<QString, QString>> calls;  // file, the call's arguments
    const QRegularExpression constant(
        QStringLiteral(R"re(\b(k\w+)(?:\[\])?\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);)re"));
    const QRegularExpression call(QStringLiteral(R"(ShowMessageBox\s*\(((?:[^;])*?)\);)"));
    QDirIterator files(QStringLiteral(TAVREL_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QStringLiteral("/platform/"))) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto m = constant.globalMatch(source); m.hasNext();) {
            const auto hit = m.next();
            constants[hit.captured(1).toStdString()] = hit.captured(2).toStdString();
        }
        for (auto m = call.globalMatch(source); m.hasNext();)
            calls.emplace_back(QFileInfo(path).fileName(), m.next().captured(1));
    }
    // The C++ text of adjacent literals, escapes resolved.
    const auto unquote = [](const std::string& literals) {
        std::string out;
        bool in = false;
        for (std::size_t i = 0; i < literals.size(); ++i) {
            const char c = literals[i];
            if (c == '"') {
                in = !in;
            } else if (in && c == '\\' && i + 1 < literals.size()) {
                const char e = literals[++i];
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else if (in) {
                out += c;
            }
        }
        return out;
    };
    std::vector<Text> texts;
    const QRegularExpression argument(
        QStringLiteral(R"re(((?:"(?:[^"\\]|\\.)*"\s*)+)|\b(k\w+)\b)re"));
    for (const auto& [file, args] : calls)
        for (auto m = argument.globalMatch(args); m.hasNext();) {
            const auto hit = m.next();
            // A literal joined to other text (+, or a choice with ?:) is part of a text made at
            // run time, which is looked up whole and so shown as it is made (English): only
            // whole texts count.
            const QString before = args.left(hit.capturedStart()).trimmed();
            const QString after = args.mid(hit.capturedEnd()).trimmed();
            if (before.endsWith(u'+') || before.endsWith(u'?') || before.endsWith(u':') ||
                after.startsWith(u'+') || after.startsWith(u':'))
                continue;
            std::string literal = hit.captured(1).toStdString();
            if (literal.empty()) {
                const auto named = constants.find(hit.captured(2).toStdString());
                if (named == constants.end()) continue;  // a style or an answer, not a text
                literal = named->second;
            }
            texts.push_back({qt::kMessageContext, unquote(literal), file.toStdString()});
        }
    return texts;
}

// The page-setup dialog's texts: each PrintingText("...") of the printing module.
std::vector<Text> PrintingTexts() {
    std::vector<Text> texts;
    QFile file(QStringLiteral(TAVREL_SOURCE_DIR "/src/platform/qt/print/printing.cpp"));
    if (!file.open(QIODevice::ReadOnly)) return texts;
    const QString source = QString::fromUtf8(file.readAll());
    const QRegularExpression text(QStringLiteral(R"re(PrintingText\("((?:[^"\\]|\\.)*)"\))re"));
    for (auto m = text.globalMatch(source); m.hasNext();)
        texts.push_back({qt::kPrintingContext, m.next().captured(1).toStdString(), "printing"});
    return texts;
}

// Every text of the menu, the toolbar, the dialog layouts the message boxes and the page setup.
std::vector<Text> InterfaceTexts() {
    std::vector<Text> texts;
    for (const MenuPopupSpec& popup : kMainMenu) {
        texts.push_back({qt::kMenuContext, popup.label, "menu"});
        for (int i = 0; i < popup.count; ++i)
            if (popup.items[i].text)
                texts.push_back({qt::kMenuContext, popup.items[i].text, "menu"});
    }
    for (const ToolbarButton& b : kToolbarButtons) {
        texts.push_back({qt::kToolbarContext, b.name, "toolbar"});
        texts.push_back({qt::kToolbarContext, b.tooltip, "toolbar"});
    }
    for (const dlgres::DialogLayout* layout : kLayouts) {
        const std::string where = "dialog " + std::to_string(layout->id);
        texts.push_back({qt::kDialogContext, Utf8(layout->caption), where});
        for (int i = 0; i < layout->count; ++i) {
            const dlgres::ControlLayout& c = layout->controls[i];
            if (c.kind == dlgres::ControlKind::OwnerButton) continue;  // an address, kept as it is
            texts.push_back({qt::kDialogContext, Utf8(c.text), where});
        }
    }
    for (Text& t : MessageTexts()) texts.push_back(std::move(t));
    for (Text& t : PrintingTexts()) texts.push_back(std::move(t));
    std::erase_if(texts, [](const Text& t) { return t.text.empty(); });
    return texts;
}

class TranslationTest : public ReaderWindowTest {
  protected:
    void TearDown() override {
        ReaderWindowTest::TearDown();
        qt::UnloadTranslations();
    }
};

// When this fails, add each text it names to translations/tavrel-33_he.ts (Qt Linguist opens
// it), in the context it gives.
TEST(TranslationCatalogue, TheCheckKnowsEveryDialogLayout) {
    QFile file(QStringLiteral(TAVREL_SOURCE_DIR "/src/resources/dialog_layout.h"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(file.readAll());
    const auto defined =
        source.count(QRegularExpression(QStringLiteral(R"(constexpr DialogLayout k\w+\s*=)")));
    EXPECT_EQ(defined, static_cast<qsizetype>(std::size(kLayouts)))
        << "a dialog layout is missing from kLayouts in this test";
}

TEST_F(TranslationTest, EveryInterfaceTextHasAHebrewTranslation) {
    ASSERT_TRUE(qt::LoadTranslationsFor(QStringLiteral("he_IL")));
    const std::vector<Text> texts = InterfaceTexts();
    // The walk found the menu, the toolbar, the dialogs and the messages.
    EXPECT_GT(texts.size(), 60u);
    const auto messages = std::count_if(texts.begin(), texts.end(), [](const Text& t) {
        return std::string(t.context) == qt::kMessageContext;
    });
    EXPECT_GE(messages, 10);
    EXPECT_GE(std::count_if(texts.begin(), texts.end(),
                            [](const Text& t) { return t.where == "printing"; }),
              10);
    std::string missing;
    for (const Text& t : texts)
        if (!qt::HasTranslation(t.context, t.text))
            missing += "  context \"" + std::string(t.context) + "\": \"" +
                       QString::fromStdString(t.text)
                           .replace(u'\n', QStringLiteral("\\n"))
                           .replace(u'\t', QStringLiteral("\\t"))
                           .toStdString() +
                       "\" (" + t.where + ")\n";
    EXPECT_TRUE(missing.empty()) << "texts without a Hebrew translation:\n" << missing;
}

TEST_F(TranslationTest, WithoutAHebrewLocaleTheTextsAreTheEnglishOnes) {
    EXPECT_FALSE(qt::LoadTranslationsFor(QStringLiteral("en_US")));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    OpenReader({});
    const QList<QAction*> menus = window_->menuBar()->actions();
    ASSERT_EQ(menus.size(), kMainMenuCount);
    for (int p = 0; p < kMainMenuCount; ++p) {
        EXPECT_EQ(menus[p]->text(), QString::fromUtf8(kMainMenu[p].label));
        const QList<QAction*> items = menus[p]->menu()->actions();
        for (int i = 0; i < kMainMenu[p].count; ++i) {
            if (kMainMenu[p].items[i].text == nullptr) continue;
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(kMainMenu[p].items[i].text));
        }
    }
    auto* next = window_->findChild<QToolButton*>(QStringLiteral("toolbutton2"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->toolTip(), QStringLiteral("Next Article (Right)"));
}

// The menu bar's titles stand at its right end under Hebrew, at its left under English: where
// its text pixels are in a picture of it.
int TextPixelsLeftOfMiddle(QWidget* bar, int* total) {
    const QImage image = bar->grab().toImage();
    int left = 0;
    *total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                ++*total;
                if (x < image.width() / 2) ++left;
            }
    return left;
}

TEST_F(TranslationTest, UnderHebrewTheMenusReadFromTheRightAndTheViewAndToolbarStayPut) {
    ASSERT_TRUE(qt::LoadTranslationsFor(QStringLiteral("he_IL")));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    OpenReader({.width = 640, .height = 480});
    QMenuBar* bar = window_->menuBar();
    EXPECT_EQ(bar->actions().front()->text(), QStringLiteral("&קובץ"));
    EXPECT_EQ(bar->actions().front()->menu()->actions().front()->text(), QStringLiteral("&אודות"));
    int total = 0;
    EXPECT_EQ(TextPixelsLeftOfMiddle(bar, &total), 0);
    EXPECT_GT(total, 20);
    // The toolbar's first button is still Previous Article at the left, named in Hebrew.
    QWidget* toolbar = qt::WidgetOf(g_app.toolbarWindow);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->layoutDirection(), Qt::LeftToRight);
    auto* previous = toolbar->findChild<QToolButton*>(QStringLiteral("toolbutton0"));
    auto* next = toolbar->findChild<QToolButton*>(QStringLiteral("toolbutton2"));
    ASSERT_TRUE(previous && next);
    EXPECT_LT(previous->x(), next->x());
    EXPECT_EQ(previous->accessibleName(), QStringLiteral("המאמר הקודם"));
    EXPECT_EQ(next->toolTip(), QStringLiteral("המאמר הבא (חץ ימינה)"));
    EXPECT_EQ(window_->view()->layoutDirection(), Qt::LeftToRight);
    const QString artefacts = QStringLiteral(TAVREL_ARTEFACT_DIR);
    QDir().mkpath(artefacts);
    window_->grab().save(artefacts + QStringLiteral("/qt_hebrew_main_window.png"));
}

TEST_F(TranslationTest, UnderHebrewTheFontDialogIsMirroredAndInHebrew) {
    ASSERT_TRUE(qt::LoadTranslationsFor(QStringLiteral("he_IL")));
    OpenReader({});
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("בחירת גופן"));
        QPushButton *ok = nullptr, *cancel = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("אישור")) ok = b;
            if (b->text() == QStringLiteral("ביטול")) cancel = b;
        }
        ASSERT_TRUE(ok && cancel);
        // Laid out left to right, OK is at the left; read from the right, it comes first.
        EXPECT_GT(ok->x(), cancel->x());
        EXPECT_GT(ok->x() + ok->width(), dialog->width() * 3 / 4);
        ran = true;
        dialog->done(kIdCancel);
    });
    const auto actions = window_->ActionsFor(kCmdFont);
    ASSERT_FALSE(actions.empty());
    actions.front()->trigger();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tavrel::testing
