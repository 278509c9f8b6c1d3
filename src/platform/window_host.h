// Window-host family: the main window, its toolbar and menu, painting surfaces, the scroll bar
// and the message loop (modal dialogs: platform/dialog.h), in the shape of a message-driven
// window system.
//
// The reader's window logic is a window procedure: the host turns what happens to a window
// (creation, paint, clicks, close, destruction) into a message with the window system's numbers and
// calls the procedure; the procedure, not the host, decides. What the procedure does not handle
// goes to DefWindowProc. The main window's input (size, keys, wheel, scroll bar, commands from the
// menu, toolbar and accelerators) reaches the reader as typed events (MainWindowEvents); sent as a
// message it comes to the same events. Coordinates are client coordinates in logical pixels.
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "platform/input.h"

namespace tavrel {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using WindowProc = LResult (*)(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// Messages, with what their parameters carry.
inline constexpr unsigned kWmCreate = 0x0001;   // sent inside CreateMainWindow, before it returns
inline constexpr unsigned kWmDestroy = 0x0002;  // sent by DestroyWindow
inline constexpr unsigned kWmSize = 0x0005;   // lParam: client width (low 16) and height (high 16)
inline constexpr unsigned kWmPaint = 0x000F;  // wParam: a surface to paint on, or 0 (BeginPaint)
inline constexpr unsigned kWmClose = 0x0010;  // the user closes the window; default: DestroyWindow
inline constexpr unsigned kWmHelp = 0x0053;   // F1
inline constexpr unsigned kWmKeyDown = 0x0100;      // wParam: virtual key
inline constexpr unsigned kWmCommand = 0x0111;      // wParam low 16: command number
inline constexpr unsigned kWmVScroll = 0x0115;      // wParam: request (low 16), position (high 16)
inline constexpr unsigned kWmLButtonDown = 0x0201;  // lParam: x (low 16), y (high 16)
inline constexpr unsigned kWmMouseWheel = 0x020A;   // wParam high 16: signed delta, 120 a notch

// Virtual keys the reader looks at.
inline constexpr unsigned kVkReturn = 13, kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36,
                          kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkF1 = 0x70,
                          kVkF3 = 0x72;

// Scroll-bar requests.
inline constexpr unsigned kSbLineUp = 0, kSbLineDown = 1, kSbPageUp = 2, kSbPageDown = 3,
                          kSbThumbPosition = 4, kSbThumbTrack = 5, kSbTop = 6, kSbBottom = 7,
                          kSbEndScroll = 8;

inline WParam MakeWParam(unsigned low, unsigned high) {
    return static_cast<WParam>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
inline LParam MakeLParam(unsigned low, unsigned high) {
    return static_cast<LParam>(
        static_cast<std::uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}

// Show states. The main window's outer rectangle and its placement are in
// platform/window_placement.h (GetWindowOuterRect, ...).
inline constexpr int kSwShowNormal = 1, kSwShowMinimized = 2, kSwShowMaximized = 3;

// The main window's input with its parameters unpacked. A host with these calls them directly;
// a message sent with SendMessage reaches them through DispatchMainWindowMessage.
struct MainWindowEvents {
    void (*size)(WindowHandle window, int width, int height);  // the new client size
    bool (*key)(WindowHandle window, unsigned virtualKey);     // false: not one of the reader's
    void (*wheel)(WindowHandle window, int delta);             // 120 a notch, < 0 toward the user
    void (*scroll)(WindowHandle window, unsigned request, int position);  // a kSb request
    bool (*command)(WindowHandle window, std::uint16_t command);  // false: default processing
};

// The window procedure's side of the events above: kWmSize, kWmKeyDown, kWmMouseWheel, kWmVScroll
// and kWmCommand unpacked and handed to `events`, answering as a window procedure would (a scroll
// request and an unhandled command then go to DefWindowProc); every other message goes to
// DefWindowProc.
LResult DispatchMainWindowMessage(const MainWindowEvents& events, WindowHandle window,
                                  unsigned message, WParam wParam, LParam lParam);

struct MainWindowSpec {
    const char* className;  // also what the single-instance check looks for
    const char* title;
    WindowProc proc;                           // creation, destruction, paint, help, clicks, close
    const MainWindowEvents* events = nullptr;  // input, when the procedure hands it on typed
    int iconId;                                // icon resource (101)
    int menuId;                                // menu resource (102)
    bool verticalScrollBar;                    // a vertical scroll bar outside the client area
    bool scrollBarLeft;                        // ... on the left side
};

// Creates the main window (hidden), sends it WM_CREATE and returns it, or null when creation
// fails (WM_CREATE returned -1 or the host could not make it).
WindowHandle CreateMainWindow(const MainWindowSpec& windowClass);
LResult DefWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
LResult SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// Sends WM_DESTROY to the window's procedure, then removes the window (and its children).
void DestroyWindow(WindowHandle window);
// Paints now what is pending (sends WM_PAINT when the window needs it).
void UpdateWindow(WindowHandle window);

// Client area (0, 0, width, height), excluding the menu bar and the scroll bar.
Rect GetClientRect(WindowHandle window);
// A surface on the window for measuring and drawing; drawing on it shows at once.
SurfaceHandle GetDC(WindowHandle window);
void ReleaseDC(WindowHandle window, SurfaceHandle surface);
SurfaceHandle BeginPaint(WindowHandle window);
void EndPaint(WindowHandle window, SurfaceHandle surface);
void SetVerticalScrollInfo(WindowHandle window, int minimum, int maximum, int position,
                           bool redraw);

// Toolbar: a row of 16x16 push buttons at the top of the parent's client area, images from a
// bitmap strip resource; a press sends WM_COMMAND with the button's command to the parent.
struct ToolbarButton {
    int image;
    std::uint16_t command;
    const char* name = nullptr;  // the button's accessible name
};
WindowHandle CreateToolbar(WindowHandle parent, int controlId, int bitmapId,
                           const ToolbarButton* buttons, int count);
// The toolbar's height in pixels (its window rectangle's bottom - top); 0 for null.
int GetToolbarHeight(WindowHandle toolbar);
// Moves and sizes the toolbar inside its parent's client area, repainting it when asked (the
// viewport keeps it across the top at the text area's width).
void MoveToolbar(WindowHandle toolbar, int x, int y, int width, int height, bool repaint);

// Menus: the main window's menu bar built from the menu resource named in its window class.
struct Menu;
using MenuHandle = Menu*;
MenuHandle GetMenu(WindowHandle window);
bool IsMenuItemChecked(MenuHandle menu, unsigned command);
void SetMenuItemChecked(MenuHandle menu, unsigned command, bool checked);

// Accelerators: virtual-key entries (FVIRTKEY, FNOINVERT) with modifier bits.
inline constexpr std::uint8_t kAccelShift = 0x04, kAccelControl = 0x08, kAccelAlt = 0x10;
struct Accelerator {
    std::uint8_t modifiers;
    std::uint16_t key;  // virtual key, e.g. 'F', kVkF3, kVkHome
    std::uint16_t command;
};
// Runs the message loop until PostQuitMessage; accelerators turn into WM_COMMAND for the window
// whose message it was (never while a modal dialog is open). Returns the quit message's code.
int RunMessageLoop(const Accelerator* accelerators, int count);

// Which window is in front, the window's parent or owner (null at the top), bringing one forward.
WindowHandle GetForegroundWindow();
WindowHandle GetParent(WindowHandle window);
void SetForegroundWindow(WindowHandle window);

}  // namespace tavrel
