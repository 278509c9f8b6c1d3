// The one table between Qt's keys and the reader's: every key the reader names has a Qt key that
// comes back as the same key, with the modifiers held; the keys Qt has twice come to one.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/qt/qt_window.h"

namespace tavrel {
namespace {

KeyPress PressOf(int qtKey, Qt::KeyboardModifiers held = Qt::NoModifier) {
    const QKeyEvent event(QEvent::KeyPress, qtKey, held);
    return qt::KeyPressOf(event);
}

TEST(WindowKeys, EveryNamedKeyGoesToQtAndBack) {
    for (int k = static_cast<int>(Key::Enter); k <= static_cast<int>(Key::Z); ++k) {
        const Key key = static_cast<Key>(k);
        const int qtKey = qt::QtKeyOf(key);
        ASSERT_NE(qtKey, 0) << k;  // an accelerator on it would be silently left out
        const KeyPress back = PressOf(qtKey, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(back.key, key) << k;
        EXPECT_EQ(back.modifiers, Modifiers::Control | Modifiers::Shift) << k;
    }
    EXPECT_EQ(qt::QtKeyOf(Key::None), 0);
}

TEST(WindowKeys, TwinQtKeysAndUnnamedOnes) {
    struct {
        const char* name;
        int qtKey;
        Qt::KeyboardModifiers held;
        KeyPress expected;
    } cases[] = {
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, {Key::Enter, Modifiers::None}},
        {"Backtab is Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, {Key::Tab, Modifiers::Shift}},
        {"Alt+F3", Qt::Key_F3, Qt::AltModifier, {Key::F3, Modifiers::Alt}},
        {"F13 has no name", Qt::Key_F13, Qt::NoModifier, {Key::None, Modifiers::None}},
        {"a digit has no name", Qt::Key_5, Qt::NoModifier, {Key::None, Modifiers::None}},
        {"a Hebrew letter has no name", 0x05D0, Qt::NoModifier, {Key::None, Modifiers::None}},
    };
    for (const auto& c : cases) {
        const KeyPress got = PressOf(c.qtKey, c.held);
        EXPECT_EQ(got.key, c.expected.key) << c.name;
        EXPECT_EQ(got.modifiers, c.expected.modifiers) << c.name;
    }
}

}  // namespace
}  // namespace tavrel
