// Fake window family: windows, toolbar, menu check marks, scroll bar, dialogs and the event loop,
// all in memory and synchronous. The main window's input reaches the reader's handlers the way
// the program's windows deliver it: one handler call per input, accelerators first.
#include <deque>
#include <map>
#include <memory>

#include "platform/fake/fake.h"
#include "platform/window.h"
#include "platform/window_placement.h"

namespace tavrel {

// Plays the window system for the reader. OpenMainWindow makes a window around the program's
// handlers, and the test functions, such as Press, Drag and ResizeClient, call those handlers
// directly, so an input is finished when the call returns. A handle is a pointer to a Window that
// HostState owns. Destroying a window marks it but does not free it, so its records can be read
// until ResetWindowHost. Drawing goes to a surface made on demand, and RunEventLoop runs actions
// that tests queued.
struct Menu {
    std::map<Command, bool> checked;
    std::map<Command, bool> disabled;
};

struct Window {
    MainWindowClass windowClass{};
    // Handlers and the menu are reached through main windows only; toolbars and child windows
    // leave this false.
    bool isMain = false;
    WindowHandle parent = nullptr;
    Rect rect;  // a child's rectangle in its parent's client area
    int clientWidth = 0, clientHeight = 0;
    bool destroyed = false;
    Menu menu;
    fake::ScrollBarState scroll;
    fake::ToolbarRecord toolbar;  // for a toolbar window
    bool isToolbar = false;
    int updates = 0;
    SurfaceHandle surface = nullptr;  // the window's one drawing surface, made on first use
    bool painted = false;             // `paint` ran since the window was made
    bool fullScreen = false;
};

namespace {
struct HostState {
    // Held by pointer, so a handle stays valid when the vector grows.
    std::vector<std::unique_ptr<Window>> windows;
    int nextWidth = 640, nextHeight = 480;
    bool failNext = false;
    // Set before the `created` handler runs, so it may name a window whose creation was refused.
    WindowHandle lastMain = nullptr;
    // Surfaces taken less those given back; 0 means the two are balanced.
    int surfacesHeld = 0;
    std::vector<Accelerator> accelerators;
    std::deque<std::function<void()>> loopActions;
    bool loopRan = false;
};

HostState& S() {
    static HostState s;
    return s;
}

Window* NewWindow() {
    S().windows.push_back(std::make_unique<Window>());
    return S().windows.back().get();
}

// A main window's outer rectangle lives in the fake window-placement family: the client size
// plus the frame, caption and menu bar, at (100, 100).
void SetOuterRect(Window* w) {
    // A client of 640 by 480 gives a right edge of 740 plus the frame width and a bottom edge of
    // 580 plus the frame height.
    Rect outer{100, 100, 100 + w->clientWidth + fake::kFrameWidth,
               100 + w->clientHeight + fake::kFrameHeight};
    fake::SetWindowPlacementState(w, kSwShowNormal, outer, outer);
}

bool Alive(WindowHandle w) {
    return w != nullptr && !w->destroyed;
}

// Like the program's image behind the main window, every window has one surface, so what the
// view draws and what a paint fills land on one record of draw calls.
SurfaceHandle SurfaceFor(WindowHandle window) {
    if (!Alive(window)) return nullptr;
    // Made from the client size at the time of first use, and kept for later calls.
    if (window->surface == nullptr)
        window->surface = fake::CreateSurface(96, window->clientWidth, window->clientHeight);
    return window->surface;
}

// Null for a dead window, a child or a toolbar, which lets the input functions skip these with one
// test.
const MainWindowHandlers* HandlersOf(WindowHandle window) {
    return Alive(window) && window->isMain ? window->windowClass.handlers : nullptr;
}

void Paint(WindowHandle window) {
    const MainWindowHandlers* h = HandlersOf(window);
    if (h == nullptr || h->paint == nullptr) return;
    // Set before the handler runs, so an UpdateWindow from inside it does not paint again.
    window->painted = true;
    h->paint(window, SurfaceFor(window));
}
}  // namespace

WindowHandle OpenMainWindow(const MainWindowClass& windowClass) {
    if (S().failNext) {
        // Fails a single creation; the next one goes through.
        S().failNext = false;
        return nullptr;
    }
    Window* w = NewWindow();
    w->windowClass = windowClass;
    w->isMain = true;
    w->clientWidth = S().nextWidth;
    w->clientHeight = S().nextHeight;
    // Size, placement and `lastMain` are in place before `created` runs, so the handler can
    // already ask for them.
    SetOuterRect(w);
    S().lastMain = w;
    if (windowClass.handlers && windowClass.handlers->created &&
        !windowClass.handlers->created(w)) {
        w->destroyed = true;  // it never opened: nothing more is said to the reader
        return nullptr;
    }
    return w;
}

void DestroyWindow(WindowHandle window) {
    if (!Alive(window)) return;
    // The handler runs while the window still counts as alive, so it can still use the window's
    // surface and menu.
    if (const MainWindowHandlers* h = HandlersOf(window); h && h->destroyed) h->destroyed(window);
    window->destroyed = true;
    if (window->isToolbar) window->toolbar.destroyed = true;
    // Children follow their parent. A child already destroyed returns at the first check, so it is
    // not handled twice.
    for (auto& child : S().windows)
        if (child->parent == window) DestroyWindow(child.get());
}

void UpdateWindow(WindowHandle window) {
    if (!Alive(window)) return;
    ++window->updates;
    // Nothing here shows a window and paints it at that, as the program's first show does.
    if (!window->painted) Paint(window);
}

Rect GetClientRect(WindowHandle window) {
    if (!Alive(window)) return {};
    // A toolbar's size comes from its rectangle: from (0, 10) to (640, 38) it gives {0, 0, 640,
    // 28}.
    if (window->isToolbar)
        return {0, 0, window->rect.right - window->rect.left,
                window->rect.bottom - window->rect.top};
    return {0, 0, window->clientWidth, window->clientHeight};
}

int GetToolbarHeight(WindowHandle toolbar) {
    if (!Alive(toolbar)) return 0;
    return toolbar->rect.bottom - toolbar->rect.top;
}

void MoveToolbar(WindowHandle toolbar, int x, int y, int width, int height, bool) {
    if (!Alive(toolbar) || !toolbar->isToolbar) return;
    toolbar->rect = {x, y, x + width, y + height};
    // The record keeps its own copy of the rectangle, so both must change together.
    toolbar->toolbar.rect = toolbar->rect;
    ++toolbar->toolbar.moves;
}

SurfaceHandle WindowSurface(WindowHandle window) {
    return SurfaceFor(window);
}

void SetVerticalScrollInfo(WindowHandle window, int minimum, int maximum, int position,
                           bool redraw) {
    if (!Alive(window)) return;
    fake::ScrollBarState& s = window->scroll;
    s.minimum = minimum, s.maximum = maximum, s.position = position, s.redraw = redraw;
    // Counted even when the values are the same as before.
    ++s.updates;
}

WindowHandle CreateToolbar(WindowHandle parent, int controlId, int bitmapId,
                           const ToolbarButton* buttons, int count) {
    if (!Alive(parent)) return nullptr;
    Window* t = NewWindow();
    t->isToolbar = true;
    t->parent = parent;
    // Starts across the parent's client width at the top; MoveToolbar places it afterwards.
    t->rect = {0, 0, parent->clientWidth, fake::kDefaultToolbarHeight};
    t->toolbar.parent = parent;
    t->toolbar.controlId = controlId;
    t->toolbar.bitmapId = bitmapId;
    // A count of zero or less gives no buttons, which keeps the end pointer from falling before
    // the start.
    t->toolbar.buttons.assign(buttons, buttons + (count > 0 ? count : 0));
    t->toolbar.rect = t->rect;
    return t;
}

MenuHandle GetMenu(WindowHandle window) {
    // A menu id of 0 in the window class means a window without a menu.
    if (!Alive(window) || !window->isMain || window->windowClass.menuId == 0) return nullptr;
    return &window->menu;
}

bool IsMenuItemChecked(MenuHandle menu, Command command) {
    if (menu == nullptr) return false;
    auto it = menu->checked.find(command);
    // A command not in the map is unchecked.
    return it != menu->checked.end() && it->second;
}

void SetMenuItemChecked(MenuHandle menu, Command command, bool checked) {
    if (menu) menu->checked[command] = checked;
}

bool IsMenuItemEnabled(MenuHandle menu, Command command) {
    if (menu == nullptr) return false;
    auto it = menu->disabled.find(command);
    // The map stores disabled commands, so one that was not set counts as enabled.
    return it == menu->disabled.end() || !it->second;
}

void SetMenuItemEnabled(MenuHandle menu, Command command, bool enabled) {
    if (menu) menu->disabled[command] = !enabled;
}

int RunEventLoop(const Accelerator* accelerators, int count) {
    S().loopRan = true;
    S().accelerators.assign(accelerators, accelerators + (count > 0 ? count : 0));
    // Ends when a quit is posted or the queue runs dry, where a real loop would wait. Actions
    // behind a quit stay queued.
    while (!fake::QuitPosted() && !S().loopActions.empty()) {
        // Taken off the queue before it runs, since the action may itself queue more.
        auto action = std::move(S().loopActions.front());
        S().loopActions.pop_front();
        action();
    }
    return fake::QuitPosted() ? fake::QuitExitCode() : 0;
}

void SetFullScreen(WindowHandle window, bool fullScreen) {
    if (window) window->fullScreen = fullScreen;
}
bool IsFullScreen(WindowHandle window) {
    return window && window->fullScreen;
}

WindowHandle GetParent(WindowHandle window) {
    return window ? window->parent : nullptr;
}
namespace fake {
void SetNextClientSize(int width, int height) {
    // Stays in force for later windows too, until changed or reset.
    S().nextWidth = width, S().nextHeight = height;
}
void FailNextWindowCreation() {
    S().failNext = true;
}

void ResizeClient(WindowHandle window, int width, int height) {
    if (!Alive(window)) return;
    window->clientWidth = width, window->clientHeight = height;
    // Placement and client size are updated before `resized`, so the handler sees the new values.
    SetOuterRect(window);
    const MainWindowHandlers* h = HandlersOf(window);
    if (h == nullptr) return;
    if (h->resized) h->resized(window, width, height);
    // A size that leaves the window shown is painted, as the program paints its erased image.
    if (width != 0 || height != 0) Paint(window);
}

bool Press(WindowHandle window, Key key, Modifiers modifiers) {
    const MainWindowHandlers* h = HandlersOf(window);
    // A window without main-window handlers is taken for a dialog, and the key goes there.
    if (h == nullptr) return PressInDialog(window, {key, modifiers});
    if (key == Key::None) return false;
    const KeyPress press{key, modifiers};
    // Key and modifiers must both match, and the first match decides: its command runs and the
    // `key` handler does not see the press.
    for (const Accelerator& a : S().accelerators)
        if (a.press.key == press.key && a.press.modifiers == press.modifiers)
            return h->command && h->command(window, a.command);
    const bool used = h->key && h->key(window, press);
    // F1 asks for help in addition to the `key` handler, and only if no accelerator took it. The
    // result still tells whether `key` used the press.
    if (press.key == Key::F1 && h->help) h->help(window);
    return used;
}

void Wheel(WindowHandle window, int delta, Modifiers modifiers) {
    if (const MainWindowHandlers* h = HandlersOf(window); h && h->wheel)
        h->wheel(window, delta, modifiers);
}

void ScrollBar(WindowHandle window, Scroll action, int position) {
    if (const MainWindowHandlers* h = HandlersOf(window); h && h->scroll)
        h->scroll(window, action, position);
}

void Click(WindowHandle window, int x, int y, Modifiers modifiers) {
    const MainWindowHandlers* h = HandlersOf(window);
    if (h == nullptr) return;
    if (h->click) h->click(window, x, y, modifiers);
    // A click is a press and a release at the same point, with no drag between.
    if (h->release) h->release(window, x, y);
}

void Drag(WindowHandle window, int fromX, int fromY, int toX, int toY, Modifiers modifiers) {
    const MainWindowHandlers* h = HandlersOf(window);
    if (h == nullptr) return;
    if (h->click) h->click(window, fromX, fromY, modifiers);
    // Through the halfway point, as a real pointer passes on its way.
    if (h->drag) h->drag(window, (fromX + toX) / 2, (fromY + toY) / 2);
    if (h->drag) h->drag(window, toX, toY);
    if (h->release) h->release(window, toX, toY);
}

void PressMouseButton(WindowHandle window, MouseButton button) {
    if (const MainWindowHandlers* h = HandlersOf(window); h && h->mouseButton)
        h->mouseButton(window, button);
}

bool Choose(WindowHandle window, Command command) {
    const MainWindowHandlers* h = HandlersOf(window);
    // Goes straight to the command handler, without asking whether the menu item is enabled.
    return h && h->command && h->command(window, command);
}

void SetDesktopDarkAndTell(WindowHandle window, bool dark) {
    // Set first, so that a handler asking for the desktop's colours finds the new state.
    SetDesktopDark(dark);
    if (const MainWindowHandlers* h = HandlersOf(window); h && h->paletteChanged)
        h->paletteChanged(window);
}

void Close(WindowHandle window) {
    // Only tells the handler; the window stays until something calls DestroyWindow.
    if (const MainWindowHandlers* h = HandlersOf(window); h && h->closing) h->closing(window);
}

void Expose(WindowHandle window) {
    Paint(window);
}

void SetAccelerators(const Accelerator* accelerators, int count) {
    // Lets a test use accelerators without running the event loop, which sets the same list.
    S().accelerators.assign(accelerators, accelerators + (count > 0 ? count : 0));
}

WindowHandle LastMainWindow() {
    return S().lastMain;
}
const MainWindowClass* WindowClassOf(WindowHandle window) {
    return window ? &window->windowClass : nullptr;
}
bool IsWindowDestroyed(WindowHandle window) {
    return window == nullptr || window->destroyed;
}

const ScrollBarState& ScrollBarOf(WindowHandle window) {
    // Stands for a null window, so the returned reference has something to refer to.
    static const ScrollBarState kNone;
    return window ? window->scroll : kNone;
}

const ToolbarRecord* ToolbarOf(WindowHandle parent) {
    // A destroyed toolbar is found as well, with `destroyed` set in its record.
    for (auto& w : S().windows)
        if (w->isToolbar && w->parent == parent) return &w->toolbar;
    return nullptr;
}

int UpdateCount(WindowHandle window) {
    return window ? window->updates : 0;
}
SurfaceHandle TakeControlSurface(WindowHandle window) {
    SurfaceHandle s = SurfaceFor(window);
    // A dead window yields no surface and is not counted, which matches the null check on giving
    // back.
    if (s) ++S().surfacesHeld;
    return s;
}
void GiveBackControlSurface(SurfaceHandle surface) {
    if (surface) --S().surfacesHeld;
}
int SurfacesHeld() {
    return S().surfacesHeld;
}

const std::vector<Accelerator>& LoopAccelerators() {
    return S().accelerators;
}
void QueueLoopAction(std::function<void()> action) {
    S().loopActions.push_back(std::move(action));
}
bool MessageLoopRan() {
    return S().loopRan;
}

WindowHandle MakeChildWindow(WindowHandle parent) {
    // Not a main window and without a client size, so it has no handlers and an empty client
    // rectangle.
    Window* w = NewWindow();
    w->parent = parent;
    return w;
}

SurfaceHandle SurfaceOf(WindowHandle window) {
    return SurfaceFor(window);
}

void ResetWindowHost() {
    // Windows hold bare surface handles, so the surfaces are destroyed before the windows that
    // name them are freed. Window handles from before the reset are dangling afterwards.
    for (auto& w : S().windows)
        if (w->surface) fake::DestroySurface(w->surface);
    S() = HostState{};
}
}  // namespace fake
}  // namespace tavrel
