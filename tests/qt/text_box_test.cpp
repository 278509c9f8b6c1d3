// The note dialog's text boxes on Qt: text arrives as the desktop types it (the input method's
// committed text, Hebrew included), Enter makes a new line, Ctrl+Enter is OK, the passage box
// takes no typing, and what the reader set and reads back is the box's text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/dialog.h"
#include "platform/text_box_controls.h"
#include "resources/dialog_layout.h"

namespace tavrel {
namespace {

QPlainTextEdit* Box(QWidget* dialog, int id) {
    for (auto* w : dialog->findChildren<QPlainTextEdit*>())
        if (w->property("tavrelId").toInt() == id) return w;
    return nullptr;
}

std::u16string g_kept;

// Runs the Add Note layout with handlers that fill the boxes and keep the note box's text on
// OK; `act` runs once the dialog is up.
int RunNoteDialog(std::function<void(QDialog*)> act) {
    g_kept.clear();
    DialogHandlers h;
    h.opened = [](WindowHandle d, void*) {
        TextBoxSetText(d, dlgres::kIdNotePassage, u"\u05D0\u05D1\u05D2 passage");
        TextBoxSetText(d, dlgres::kIdNoteText, u"start");
        TextBoxFocus(d, dlgres::kIdNoteText);
        return false;
    };
    h.ok = [](WindowHandle d) {
        g_kept = TextBoxText(d, dlgres::kIdNoteText);
        CloseDialog(d, kIdOk);
    };
    h.cancel = [](WindowHandle d) { CloseDialog(d, kIdCancel); };
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
        if (QApplication::activeModalWidget() == dialog) dialog->reject();  // after a failure
    });
    return RunDialog(dlgres::kAddNoteLayout, nullptr, h);
}

TEST(TextBox, TheInputMethodsTextEnterAndCtrlEnter) {
    const int answer = RunNoteDialog([](QDialog* dialog) {
        QPlainTextEdit* note = Box(dialog, dlgres::kIdNoteText);
        QPlainTextEdit* passage = Box(dialog, dlgres::kIdNotePassage);
        ASSERT_NE(note, nullptr);
        ASSERT_NE(passage, nullptr);
        EXPECT_EQ(passage->toPlainText(), QString::fromUtf16(u"\u05D0\u05D1\u05D2 passage"));
        EXPECT_TRUE(passage->isReadOnly());
        EXPECT_EQ(note->textCursor().position(), 5) << "the caret after the text set";
        // What an input method commits (a Hebrew word composed, then Latin keys).
        QInputMethodEvent composed;
        composed.setCommitString(QString::fromUtf16(u" \u05E9\u05DC\u05D5\u05DD"));
        QApplication::sendEvent(note, &composed);
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, "two");
        QTest::keyClicks(passage, "x");  // read-only: nothing
        QTest::keyClick(note, Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(answer, kIdOk);
    EXPECT_EQ(g_kept, u"start \u05E9\u05DC\u05D5\u05DD\ntwo");
}

TEST(TextBox, EscapeIsCancelAndKeepsNothing) {
    const int answer = RunNoteDialog([](QDialog* dialog) {
        QTest::keyClicks(Box(dialog, dlgres::kIdNoteText), "lost");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(answer, kIdCancel);
    EXPECT_TRUE(g_kept.empty());
}

}  // namespace
}  // namespace tavrel
