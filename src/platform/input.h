// Input types of the seam: the keys, modifiers, scroll-bar actions and commands the reader's
// handlers receive.
//
// These are the reader's own types, not a window system's codes: each implementation turns its
// native events into them once (platform/qt from Qt keys and QScrollBar actions, platform/fake
// from what a test presses), and nothing of the reader ever sees a native number. A key the reader
// has no name for arrives as Key::None with its modifiers, so that a handler can still decline it.
#pragma once

#include <cstdint>

namespace tavrel {

// A key on the keyboard, by what it means to the reader (not by the character it types).
enum class Key : std::uint8_t {
    None,  // a key the reader has no name for
    Enter,
    Escape,
    Tab,
    Space,
    Backspace,
    Delete,
    Insert,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // Letters, for accelerators and mnemonics (the same key whatever the layout types).
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    // Keys of the text size: plus and minus (main keyboard or keypad), equal, the digit 0.
    Plus,
    Minus,
    Equal,
    Digit0,
};

// The letter key for 'A' ... 'Z' (either case); Key::None for anything else.
constexpr Key LetterKey(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return Key::None;
    return static_cast<Key>(static_cast<int>(Key::A) + (letter - 'A'));
}

// Function key F1 ... F12 for n = 1 ... 12; Key::None otherwise.
constexpr Key FunctionKey(int n) {
    if (n < 1 || n > 12) return Key::None;
    return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
}

// The modifier keys held down with a key, as a set of bits.
enum class Modifiers : std::uint8_t {
    None = 0,
    Shift = 1 << 0,
    Control = 1 << 1,
    Alt = 1 << 2,
};

constexpr Modifiers operator|(Modifiers a, Modifiers b) {
    return static_cast<Modifiers>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Modifiers operator&(Modifiers a, Modifiers b) {
    return static_cast<Modifiers>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
// True when every modifier of `wanted` is in `held`.
constexpr bool Has(Modifiers held, Modifiers wanted) {
    return (held & wanted) == wanted && wanted != Modifiers::None;
}

// A key press with the modifiers held at that moment.
struct KeyPress {
    Key key = Key::None;
    Modifiers modifiers = Modifiers::None;

    constexpr bool shift() const { return Has(modifiers, Modifiers::Shift); }
    constexpr bool control() const { return Has(modifiers, Modifiers::Control); }
    constexpr bool alt() const { return Has(modifiers, Modifiers::Alt); }
};

// The mouse's extra buttons (the thumb buttons that browsers take for back and forward).
enum class MouseButton : std::uint8_t { Back, Forward };

// What a scroll bar asks of the view it scrolls. A drag reports ThumbTrack at each move and
// ThumbPosition where it is let go; EndScroll follows every finished action.
enum class Scroll : std::uint8_t {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition,  // with the position let go at
    ThumbTrack,     // with the position dragged to
    Top,
    Bottom,
    EndScroll,
};

// A command of the menu, the accelerators and the toolbar, by its number (the reader's command
// table, resources/menu.h, names them). The numbers are also what a second start hands the
// running reader, so they keep their values.
enum class Command : std::uint16_t {};

constexpr std::uint16_t CommandNumber(Command command) {
    return static_cast<std::uint16_t>(command);
}

}  // namespace tavrel
