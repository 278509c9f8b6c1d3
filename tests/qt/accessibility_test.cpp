// The accessibility side's idle check on Qt: it looks at the reader's sources only while an
// assistive technology listens.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include "platform/accessibility.h"
#include "platform/qt/qt_window.h"

namespace tavrel {
namespace {

int g_looks = 0;  // how often the tree's generation was asked for

const AccessibleTreeSource kCountingTree = {
    [] {
        ++g_looks;
        return std::uint32_t{1};
    },
    [] { return 0; },
    [](int, AccessibleTreeItem*) { return false; },
    [](int, Rect*) { return false; },
    [](int) {},
    [] { return -1; },
};

// Runs the event loop for a while, letting it wait for events (which processEvents never does).
void Idle() {
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(QtAccessibility, TheIdleCheckRunsOnlyWhileAnAssistiveTechnologyListens) {
    const bool wasActive = QAccessible::isActive();
    QAccessible::setActive(false);
    QDialog dialog;
    SetAccessibleTreeSource(qt::HandleOf(&dialog), &kCountingTree);
    g_looks = 0;
    Idle();
    EXPECT_EQ(g_looks, 0) << "nobody listens: the sources are left alone";

    QAccessible::setActive(true);
    Idle();
    EXPECT_GT(g_looks, 1) << "a listener: the tree is looked at whenever the loop waits";

    QAccessible::setActive(false);
    const int looks = g_looks;
    Idle();
    EXPECT_EQ(g_looks, looks) << "the last listener went";

    SetAccessibleTreeSource(qt::HandleOf(&dialog), nullptr);
    QAccessible::setActive(wasActive);
}

}  // namespace
}  // namespace tavrel
