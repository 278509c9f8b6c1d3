// The message-box family on QMessageBox: what each way of ending a box answers, and a box wide
// enough for its caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/message_box.h"

namespace tavrel {
namespace {

// Shows a box and runs `whileOpen` on it once it is up; the box's answer.
int WithBox(const char* text, const char* caption, unsigned style,
            const std::function<void(QMessageBox*)>& whileOpen) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        whileOpen(box);
        ran = true;
        if (QApplication::activeModalWidget() == box) box->done(0);  // after a failure
    });
    const int answer = ShowMessageBox(nullptr, text, caption, style);
    EXPECT_TRUE(ran);
    return answer;
}

// Only a button is an answer. A close request (the window manager's close box, the session's
// end) is none, also for a box whose buttons have no Cancel to stand for it.
TEST(MessageBoxQt, OnlyAButtonOrEscapeAnswersACloseRequestIsNoAnswer) {
    struct Case {
        const char* name;
        unsigned style;
        std::function<void(QMessageBox*)> act;
        int answer;
    } cases[] = {
        {"Yes", kMbYesNoCancel, [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); },
         kIdYes},
        {"No", kMbYesNoCancel, [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, kIdNo},
        {"Cancel", kMbYesNoCancel, [](QMessageBox* b) { b->button(QMessageBox::Cancel)->click(); },
         kIdCancel},
        {"Esc", kMbYesNoCancel, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); },
         kIdCancel},
        {"close request", kMbYesNoCancel, [](QMessageBox* b) { b->close(); }, kIdNoAnswer},
        {"close request, no Cancel button", kMbYesNo,
         [](QMessageBox* b) {
             b->close();  // refused by a box without an escape button: ended as a shutdown does
             if (b->isVisible()) b->done(QDialog::Rejected);
         },
         kIdNoAnswer},
        {"OK", kMbOk, [](QMessageBox* b) { b->button(QMessageBox::Ok)->click(); }, kIdOk},
        {"OK box closed", kMbOk, [](QMessageBox* b) { b->close(); }, kIdNoAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithBox("Remove Bookmark?", "Bookmark", c.style, c.act), c.answer);
    }
}

// "Not Found!" under "Tavrel - 33" came out 112 px wide, and the title bar showed "...". The
// caption in a bold title font, beside the window's icon and its buttons (squares as tall as the
// title bar), fits the box.
TEST(MessageBoxQt, EveryBoxIsAtLeastAsWideAsItsCaption) {
    for (const char* caption : {"Tavrel - 33", "Error", "Error Printing"}) {
        SCOPED_TRACE(caption);
        WithBox("Not Found!", caption, kMbOk, [&](QMessageBox* box) {
            QFont bold = box->font();
            bold.setBold(true);
            const int bar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            const int captionRoom =
                QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(caption)) + 3 * bar;
            EXPECT_GE(box->width(), captionRoom);
            EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
            box->button(QMessageBox::Ok)->click();
        });
    }
}

}  // namespace
}  // namespace tavrel
