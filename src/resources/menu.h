// Menu 102, accelerator table 3 and the toolbar: the command surface of the main window.
//
// These tables are data only. The platform builds the menu bar, the accelerator keys and the
// toolbar from them (platform/qt), and the reader's dispatcher (app/commands.cpp) acts on the
// command numbers they send. They are inline constants so that either platform can include them
// without linking the reader's core.
//
// Menu item text: the label with its mnemonic (&), then a tab and the shortcut text when the
// item shows one ("&Choose Article\tCtrl+D"); the platform right-aligns what follows the tab.
// An item with command 0 is a separator. No item of menu 102 is ever disabled; "Re&verse" and
// "&Bookmark" carry check marks. The Go menu's "B&ack" and "&Forward" are disabled at the ends of
// the history.
#pragma once

#include <cstdint>

#include "platform/input.h"
#include "platform/window.h"

namespace tavrel {

// Command numbers, as the menu, the accelerators and the toolbar send them.
inline constexpr Command kCmdChooseArticleTool{107};  // toolbar and Ctrl+D; same as 119
inline constexpr Command kCmdThisWeek{108};
inline constexpr Command kCmdNextArticle{109};
inline constexpr Command kCmdPreviousArticle{110};
inline constexpr Command kCmdSearch{116};
inline constexpr Command kCmdSearchAgain{117};
inline constexpr Command kCmdChooseArticle{119};
inline constexpr Command kCmdReverse{122};
inline constexpr Command kCmdBookmark{123};
inline constexpr Command kCmdCheckForUpdates{129};
inline constexpr Command kCmdAbout{40004};
inline constexpr Command kCmdExit{40005};
inline constexpr Command kCmdFont{40006};
inline constexpr Command kCmdCopy{40007};
inline constexpr Command kCmdPrint{40008};
inline constexpr Command kCmdAppend{40009};
// Back and Forward through the articles visited (app/history.h); our own, beyond menu 102's.
inline constexpr Command kCmdBack{150};
inline constexpr Command kCmdForward{151};
inline constexpr Command kCmdAddNote{152};  // Ctrl+M
inline constexpr Command kCmdNotes{153};
// The View menu, our own beyond menu 102: text size, full screen and the page's colours.
inline constexpr Command kCmdTextLarger{160};
inline constexpr Command kCmdTextSmaller{161};
inline constexpr Command kCmdTextNormal{162};
inline constexpr Command kCmdFullScreen{163};
inline constexpr Command kCmdPageFollowDesktop{164};
inline constexpr Command kCmdPageLight{165};
inline constexpr Command kCmdPageDark{166};

inline constexpr int kMainMenuId = 102;
inline constexpr int kAcceleratorTableId = 3;
inline constexpr int kToolbarBitmapId = 114;
inline constexpr int kToolbarControlId = 1;
inline constexpr int kMainIconId = 101;

struct MenuItemSpec {
    const char* text;  // label, then "\t" and the shortcut text when shown; null for a separator
    Command command;   // Command{} (0) = separator
};

struct MenuPopupSpec {
    const char* label;
    const MenuItemSpec* items;
    int count;
};

inline constexpr MenuItemSpec kFileMenuItems[] = {
    {"&About", kCmdAbout},
    {"Check For &Updates", kCmdCheckForUpdates},
    {"&Choose Article\tCtrl+D", kCmdChooseArticle},
    {nullptr, Command{}},
    {"F&ont\tCtrl+F", kCmdFont},
    {"Re&verse", kCmdReverse},
    {nullptr, Command{}},
    {"&Copy\tCtrl+C", kCmdCopy},
    {"&Append to ClipBoard\tCtrl+E", kCmdAppend},
    {"&Print\tCtrl+P", kCmdPrint},
    {"E&xit\tCtrl+Q", kCmdExit},
};

inline constexpr MenuItemSpec kGoMenuItems[] = {
    {"&This Week\tCtrl+Home", kCmdThisWeek},
    {nullptr, Command{}},
    {"&Index\tCtrl+D", kCmdChooseArticle},
    {"&Bookmark", kCmdBookmark},
    {"&Previous Article", kCmdPreviousArticle},
    {"&Next Article", kCmdNextArticle},
    {"B&ack\tAlt+Left", kCmdBack},
    {"&Forward\tAlt+Right", kCmdForward},
    {nullptr, Command{}},
    {"&Search\tAlt+F3", kCmdSearch},
    {"Search A&gain\tF3", kCmdSearchAgain},
};

// The user's own notes (notes/notes.h).
inline constexpr MenuItemSpec kNotesMenuItems[] = {
    {"&Add Note\u2026\tCtrl+M", kCmdAddNote},
    {"&Notes\u2026", kCmdNotes},
};

// The View menu: the text size in steps (the same keys as in other readers), full screen, and
// whether the page follows the desktop's colours or stays light or dark. The three page items
// carry check marks, one of them set.
inline constexpr MenuItemSpec kViewMenuItems[] = {
    {"&Larger Text\tCtrl++", kCmdTextLarger},
    {"&Smaller Text\tCtrl+-", kCmdTextSmaller},
    {"&Normal Size\tCtrl+0", kCmdTextNormal},
    {nullptr, Command{}},
    {"&Full Screen\tF11", kCmdFullScreen},
    {nullptr, Command{}},
    {"Page Follows the &Desktop", kCmdPageFollowDesktop},
    {"Li&ght Page", kCmdPageLight},
    {"Dar&k Page", kCmdPageDark},
};

// Menu 102, the menu bar of the main window, left to right, then our Notes and View menus.
inline constexpr MenuPopupSpec kMainMenu[] = {
    {"&File", kFileMenuItems, static_cast<int>(sizeof kFileMenuItems / sizeof kFileMenuItems[0])},
    {"&Go", kGoMenuItems, static_cast<int>(sizeof kGoMenuItems / sizeof kGoMenuItems[0])},
    {"&Notes", kNotesMenuItems,
     static_cast<int>(sizeof kNotesMenuItems / sizeof kNotesMenuItems[0])},
    {"&View", kViewMenuItems, static_cast<int>(sizeof kViewMenuItems / sizeof kViewMenuItems[0])},
};
inline constexpr int kMainMenuCount = 4;

// Accelerator table 3, in the order stored. No entry flashes the menu. Ctrl+Q ends the program,
// as the menu says beside "E&xit".
inline constexpr Accelerator kAccelerators[] = {
    {{Key::F, Modifiers::Control}, kCmdFont},
    {{Key::F3, Modifiers::Alt}, kCmdSearch},
    {{Key::F3, Modifiers::None}, kCmdSearchAgain},
    {{Key::P, Modifiers::Control}, kCmdPrint},
    {{Key::C, Modifiers::Control}, kCmdCopy},
    {{Key::E, Modifiers::Control}, kCmdAppend},
    {{Key::D, Modifiers::Control}, kCmdChooseArticleTool},
    {{Key::Home, Modifiers::Control}, kCmdThisWeek},
    {{Key::T, Modifiers::Control}, kCmdThisWeek},
    {{Key::N, Modifiers::Control}, kCmdNextArticle},
    {{Key::W, Modifiers::Control}, kCmdSearch},
    {{Key::A, Modifiers::Control}, kCmdSearchAgain},
    {{Key::Left, Modifiers::Alt}, kCmdBack},
    {{Key::Right, Modifiers::Alt}, kCmdForward},
    {{Key::M, Modifiers::Control}, kCmdAddNote},
    {{Key::Q, Modifiers::Control}, kCmdExit},
    // Beyond table 3, on keys no entry above takes: the keys of other readers.
    {{Key::Plus, Modifiers::Control}, kCmdTextLarger},
    {{Key::Equal, Modifiers::Control}, kCmdTextLarger},
    {{Key::Minus, Modifiers::Control}, kCmdTextSmaller},
    {{Key::Digit0, Modifiers::Control}, kCmdTextNormal},
    {{Key::G, Modifiers::Control}, kCmdSearchAgain},
    {{Key::F11, Modifiers::None}, kCmdFullScreen},
};
inline constexpr int kAcceleratorCount =
    static_cast<int>(sizeof kAccelerators / sizeof kAccelerators[0]);

// The toolbar's seven push buttons, left to right: image in bitmap 114 and command. Every button
// is enabled, without text or data. Each carries its command's name, what a screen reader says
// of it, and a tooltip naming the key that does the same, so that a new user learns both from
// the 16-pixel image.
inline constexpr ToolbarButton kToolbarButtons[] = {
    {0, kCmdPreviousArticle, "Previous Article", "Previous Article (Left)"},
    {1, kCmdThisWeek, "This Week", "This Week (Ctrl+Home)"},
    {2, kCmdNextArticle, "Next Article", "Next Article (Right)"},
    {3, kCmdFont, "Font", "Font (Ctrl+F)"},
    {4, kCmdSearch, "Search", "Search (Alt+F3)"},
    {5, kCmdSearchAgain, "Search Again", "Search Again (F3)"},
    {6, kCmdChooseArticleTool, "Choose Article", "Choose Article (Ctrl+D)"},
};
inline constexpr int kToolbarButtonCount = 7;

// The item of menu 102 that sends `command`, first match in menu order, or null.
const MenuItemSpec* FindMenuItem(Command command);

}  // namespace tavrel
