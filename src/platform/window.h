// Window family: the reader's main window, its toolbar, menu check marks and scroll bar, and the
// event loop that runs it.
//
// The reader opens its main window with a table of typed handlers and the platform calls them as
// things happen to the window: created, resized, painted, a key, the wheel, the scroll bar, a
// click, a command from the menu, an accelerator or the toolbar, help, closing and destroyed.
// There is one way in for each: the program's platform and the test fake call the same handlers,
// and a handler, not the platform, decides what the input means. Beyond the handlers the window
// offers a few services: its one drawing surface, painting now, the scroll range, the toolbar,
// menu check marks, running the loop. Coordinates are client coordinates in logical pixels.
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "platform/input.h"

namespace tavrel {

// What the main window tells the reader. Every handler is called with the window it concerns.
struct MainWindowHandlers {
    // Inside OpenMainWindow, before it returns: false gives up, and the window is not opened.
    bool (*created)(WindowHandle window);
    // The user (or the session's end) closes the window; the reader decides, DestroyWindow ends it.
    void (*closing)(WindowHandle window);
    // Inside DestroyWindow, while the window and its children still stand.
    void (*destroyed)(WindowHandle window);
    // The client area's new size (0 by 0 when the window is minimised).
    void (*resized)(WindowHandle window, int width, int height);
    // The window's surface needs painting: at the first show and after every size change that
    // leaves it shown (the surface is then erased white first), and on UpdateWindow.
    void (*paint)(WindowHandle window, SurfaceHandle surface);
    // A key pressed in the window that no accelerator took; false: not one of the reader's.
    bool (*key)(WindowHandle window, KeyPress press);
    // The wheel turned: kWheelNotch a notch, negative toward the user, with these modifiers held.
    void (*wheel)(WindowHandle window, int delta, Modifiers modifiers);
    // The scroll bar asks for `action`; `position` is the thumb's for ThumbTrack and ThumbPosition.
    // The bar itself stays where SetVerticalScrollInfo last put it.
    void (*scroll)(WindowHandle window, Scroll action, int position);
    // The left button went down at (x, y) in the client area, with these modifiers held.
    void (*click)(WindowHandle window, int x, int y, Modifiers modifiers);
    // The pointer moved to (x, y) while the left button that went down in the client area is
    // held (it may leave the client area: coordinates then fall outside it).
    void (*drag)(WindowHandle window, int x, int y);
    // That left button came up at (x, y).
    void (*release)(WindowHandle window, int x, int y);
    // A command from the menu, an accelerator, the toolbar or a second start; false: unknown.
    bool (*command)(WindowHandle window, Command command);
    // F1: help was asked for (after the key handler saw the key).
    void (*help)(WindowHandle window);
    // The mouse's back or forward button went down over the client area.
    void (*mouseButton)(WindowHandle window, MouseButton button) = nullptr;
    // The desktop's palette changed (DesktopIsDark may answer otherwise now).
    void (*paletteChanged)(WindowHandle window) = nullptr;
};

// Wheel deltas come in notches of this size.
inline constexpr int kWheelNotch = 120;

struct MainWindowClass {
    const char* className;  // also what the single-instance check looks for
    const char* title;
    const MainWindowHandlers* handlers;  // must outlive the window
    int iconId;                          // icon resource (101)
    int menuId;                          // menu resource (102)
    bool verticalScrollBar;              // a vertical scroll bar outside the client area
    bool scrollBarLeft;                  // ... on the left side
};

// Opens the main window (hidden), calls `created` and gives the window, or null when it could not
// be made or `created` gave up.
WindowHandle OpenMainWindow(const MainWindowClass& windowClass);
// Calls `destroyed`, then removes the window and its children. Nothing is called on it after.
void DestroyWindow(WindowHandle window);
// Brings the window's picture up to date now: `paint` runs when the surface has not been painted
// since the window was made (the first show and every size change paint it), then it is shown.
void UpdateWindow(WindowHandle window);

// Client area (0, 0, width, height), excluding the menu bar and the scroll bar.
Rect GetClientRect(WindowHandle window);
// The window's one drawing surface, the same for its whole life (fonts and colours selected into
// it stay). What is drawn on it shows at once; it goes with the window.
SurfaceHandle WindowSurface(WindowHandle window);
// The vertical scroll bar's range and thumb (nothing without a bar).
void SetVerticalScrollInfo(WindowHandle window, int minimum, int maximum, int position,
                           bool redraw);

// Toolbar: a row of 16x16 push buttons at the top of the parent's client area, images from a
// bitmap strip resource; a press sends the button's command to the parent's `command` handler.
struct ToolbarButton {
    int image;
    Command command;
    const char* name = nullptr;     // the button's accessible name
    const char* tooltip = nullptr;  // shown while the mouse rests on it: the name and its key
};
WindowHandle CreateToolbar(WindowHandle parent, int controlId, int bitmapId,
                           const ToolbarButton* buttons, int count);
// The toolbar's height in pixels; 0 for null.
int GetToolbarHeight(WindowHandle toolbar);
// Moves and sizes the toolbar inside its parent's client area, repainting it when asked.
void MoveToolbar(WindowHandle toolbar, int x, int y, int width, int height, bool repaint);

// Menus: the main window's menu bar built from the menu resource named in its class. Only
// SetMenuItemChecked changes a check mark (choosing the item does not). Every item is enabled
// until SetMenuItemEnabled says otherwise; a disabled item cannot be chosen.
struct Menu;
using MenuHandle = Menu*;
MenuHandle GetMenu(WindowHandle window);
bool IsMenuItemChecked(MenuHandle menu, Command command);
void SetMenuItemChecked(MenuHandle menu, Command command, bool checked);
bool IsMenuItemEnabled(MenuHandle menu, Command command);
void SetMenuItemEnabled(MenuHandle menu, Command command, bool enabled);

// One accelerator: the key with exactly these modifiers sends `command` to the main window's
// `command` handler instead of `key` (never while a modal dialog is open).
struct Accelerator {
    KeyPress press;
    Command command;
};

// Runs the event loop until PostQuitMessage (platform/message_loop.h), with `accelerators` bound
// on every main window. Returns the quit code.
int RunEventLoop(const Accelerator* accelerators, int count);

// Full screen: the window covers its screen without frame (true), or is back as it was (false).
void SetFullScreen(WindowHandle window, bool fullScreen);
bool IsFullScreen(WindowHandle window);

// The window's parent or owner (null at the top).
WindowHandle GetParent(WindowHandle window);

}  // namespace tavrel
