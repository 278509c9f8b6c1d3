// Test controls of the fake window host: windows with a settable client size, a recorded scroll
// bar, menu check marks, a recorded toolbar, scripted modal dialogs and a settable foreground.
//
// The fake runs everything synchronously: CreateMainWindow sends WM_CREATE before it returns,
// DestroyWindow sends WM_DESTROY, ResizeClient sends WM_SIZE. Windows stay allocated until
// ResetWindowHost, so a test may still look at a destroyed one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window_host.h"

namespace tavrel::fake {

// What the non-client part adds to the client size in a main window's outer rectangle (kept in
// the fake window-placement family, so GetWindowOuterRect answers it).
inline constexpr int kFrameWidth = 16;   // left + right border
inline constexpr int kFrameHeight = 60;  // caption, menu bar and bottom border
inline constexpr int kDefaultToolbarHeight = 28;

struct ScrollBarState {
    int minimum = 0, maximum = 0, position = 0;
    bool redraw = false;
    int updates = 0;  // SetVerticalScrollInfo calls
};

struct ToolbarRecord {
    WindowHandle parent = nullptr;
    int controlId = 0, bitmapId = 0;
    std::vector<ToolbarButton> buttons;
    Rect rect;  // in the parent's client area, as last moved
    int moves = 0;
    bool destroyed = false;
};

struct DialogCall {
    int dialogId;
    WindowHandle owner;
    DialogProc proc;
    LParam param;
};

// Client size given to the next main window (default 640 x 480).
void SetNextClientSize(int width, int height);
// The next CreateMainWindow fails (returns null without sending WM_CREATE).
void FailNextWindowCreation();
// Height of toolbars created from now on (default kDefaultToolbarHeight).
void SetToolbarHeight(int height);

// Sets the client size and sends WM_SIZE with it, as a resize by the user would.
void ResizeClient(WindowHandle window, int width, int height);
// The last main window made by CreateMainWindow (null before the first).
WindowHandle LastMainWindow();
const MainWindowSpec* WindowSpecOf(WindowHandle window);
bool IsWindowDestroyed(WindowHandle window);

const ScrollBarState& ScrollBarOf(WindowHandle window);
// The toolbar made for `parent`, or null.
const ToolbarRecord* ToolbarOf(WindowHandle parent);
// Calls of DefWindowProc with this message, over all windows.
int DefaultProcessed(unsigned message);
// UpdateWindow calls on the window.
int UpdateCount(WindowHandle window);
// GetDC/BeginPaint hand-outs not yet given back (ReleaseDC/EndPaint).
int SurfacesHeld();
int BeginPaintCount();

// Dialogs: results are taken in order for the dialog id, each optionally with an action run
// while the dialog is "open" (with the dialog's owner); without a queued result the dialog
// returns 0 (cancelled).
void QueueDialogResult(int dialogId, std::intptr_t result, std::function<void()> whileOpen = {});
const std::vector<DialogCall>& DialogCalls();
// EndDialog calls, in order.
struct EndDialogCall {
    WindowHandle dialog;
    std::intptr_t result;
};
const std::vector<EndDialogCall>& EndDialogCalls();

// Accelerators the last RunMessageLoop was given.
const std::vector<Accelerator>& LoopAccelerators();
// Actions RunMessageLoop performs in order (each as if a message arrived) until the quit message
// is posted or they run out; it then returns the quit code (0 when none was posted).
void QueueLoopAction(std::function<void()> action);
bool MessageLoopRan();

void SetForeground(WindowHandle window);
// Makes `child` a window whose parent is `parent` (for GetParent), e.g. a dialog of the reader.
WindowHandle MakeChildWindow(WindowHandle parent);
const std::vector<WindowHandle>& ForegroundRequests();

// The window's one surface (what GetDC and BeginPaint hand out), made on first use.
SurfaceHandle SurfaceOf(WindowHandle window);

void ResetWindowHost();

}  // namespace tavrel::fake
