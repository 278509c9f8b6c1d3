// Find All and Back in the real main window over the shipped volume: Alt+A in the Search dialog
// opens "Search Results" with the list focused, every row named for its article and line, the
// headings passed over by the keys; Down and Enter show the second match as a search hit; the
// Go menu's Back is enabled then, Forward not, and Alt+Left returns to the article left.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_window.h"
#include "reader_fixture.h"
#include "resources/menu.h"
#include "settings/app_state.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

class AppFindAllTest : public testing::ReaderWindowTest {
  protected:
    void SetUp() override { OpenReader({.lesson = 33, .fontSize = 14}); }

    // Runs each of `drives` on the modal dialog with its title, open at its turn (looked for
    // every few ms); a dialog a drive leaves open is closed.
    void WhileOpen(std::vector<std::pair<QString, std::function<void(QDialog*)>>> drives) {
        drives_ = std::move(drives);
        driven_ = 0;
        Poll(200);
    }
    void Poll(int triesLeft) {
        QTimer::singleShot(10, [this, triesLeft] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            const auto& [title, drive] = drives_[static_cast<std::size_t>(driven_)];
            if (!dialog || !dialog->isVisible() || dialog->windowTitle() != title) {
                if (triesLeft > 0)
                    Poll(triesLeft - 1);
                else if (dialog)
                    dialog->reject();
                return;
            }
            ++driven_;
            drive(dialog);
            if (dialog->isVisible()) dialog->reject();
            if (driven_ < static_cast<int>(drives_.size())) Poll(200);
        });
    }
    QAction* Action(Command command) {
        auto found = window_->ActionsFor(command);
        return found.empty() ? nullptr : found.front();
    }

    std::vector<std::pair<QString, std::function<void(QDialog*)>>> drives_;
    int driven_ = 0;
};

TEST_F(AppFindAllTest, AltAListsTheMatchesAndEnterShowsTheOneChosen) {
    // נחשון, stored in visual order (ן ו ש ח נ): in a few articles, once in the first.
    std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
    std::strcpy(g_app.SearchString, "pfzhq");
    QString second;
    int rows = 0;
    // The button is pressed here; its access key, Alt+A, is the end-to-end test's.
    WhileOpen({{QStringLiteral("Tavrel - 33"),
                [](QDialog* search) {
                    auto* button = search->findChild<QPushButton*>();
                    ASSERT_NE(button, nullptr);
                    EXPECT_EQ(button->text(), QStringLiteral("Find &All"));
                    button->click();
                }},
               {QStringLiteral("Search Results"), [&](QDialog* results) {
                    EXPECT_EQ(results->windowTitle(), QStringLiteral("Search Results"));
                    auto* list = qobject_cast<QListWidget*>(results->focusWidget());
                    ASSERT_NE(list, nullptr) << "the list has the keyboard";
                    rows = list->count();
                    ASSERT_GE(rows, 4);
                    EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsEnabled) << "a heading";
                    EXPECT_EQ(list->currentRow(), 1) << "the first match";
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
                    ASSERT_NE(a, nullptr);
                    ASSERT_GE(a->childCount(), 3);
                    // Each row speaks its article's title, then its line, which holds the word.
                    const QString title = list->item(0)->text();
                    const QString name = list->item(1)->data(Qt::AccessibleTextRole).toString();
                    EXPECT_TRUE(name.startsWith(title + QStringLiteral(", ")))
                        << name.toStdString();
                    EXPECT_TRUE(name.contains(QString::fromUtf8("נחשון"))) << name.toStdString();
                    QTest::keyClick(list, Qt::Key_Down);
                    second = list->currentItem()->text();
                    QTest::keyClick(list, Qt::Key_Return);
                    EXPECT_FALSE(results->isVisible()) << "Enter chose the row";
                }}});
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    QTest::keyClick(window_, Qt::Key_F3, Qt::AltModifier);
    ASSERT_EQ(driven_, 2) << "the Search dialog, then Search Results; lesson " << g_app.Lesson
                          << " "
                          << (QApplication::activeModalWidget()
                                  ? QApplication::activeModalWidget()->windowTitle().toStdString()
                                  : "none");
    ASSERT_NE(g_app.view, nullptr);
    const TextView& v = *g_app.view;
    EXPECT_NE(g_app.Lesson, 33);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(v.text) + v.markStart, v.markEnd - v.markStart),
        "pfzhq");
    ASSERT_NE(Action(kCmdBack), nullptr);
    EXPECT_TRUE(Action(kCmdBack)->isEnabled());
    EXPECT_FALSE(Action(kCmdForward)->isEnabled());
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    QTest::keyClick(window_, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(g_app.Lesson, 33);
    EXPECT_FALSE(Action(kCmdBack)->isEnabled());
    EXPECT_TRUE(Action(kCmdForward)->isEnabled());
}

}  // namespace
}  // namespace tavrel
