// Fake window host: windows, toolbar, menu check marks, scroll bar, dialogs and the message loop,
// all in memory and synchronous.
#include <deque>
#include <map>
#include <memory>

#include "platform/fake/fake.h"
#include "platform/window_host.h"

namespace tavrel {

// Simulates a desktop by keeping every window in one HostState, reached through S(), and calling
// window procedures directly, so a message is fully handled before the call that sent it returns.
// Destroying a window only flags it: the entry stays in the list, so its records can still be read
// until ResetWindowHost clears everything. The window and drawing functions act on that state, and
// most do nothing for a null or destroyed handle. The functions in namespace fake work on the same
// state from a test's side, preparing sizes, failures and loop actions beforehand and reading back
// records and counters afterwards.
struct Menu {
    std::map<unsigned, bool> checked;
};

struct Window {
    MainWindowSpec windowClass{};
    bool isMain = false;
    WindowHandle parent = nullptr;
    // Used for toolbars; a main window's size is in clientWidth and clientHeight instead.
    Rect rect;  // a child's rectangle in its parent's client area
    int clientWidth = 0, clientHeight = 0;
    bool destroyed = false;
    Menu menu;
    fake::ScrollBarState scroll;
    fake::ToolbarRecord toolbar;  // for a toolbar window
    bool isToolbar = false;
    int updates = 0;
    SurfaceHandle surface = nullptr;  // the window's one drawing surface, made on first use
};

namespace {
struct HostState {
    // Held by pointer because a WindowHandle is the address of the Window itself, which must not
    // move when the vector grows.
    std::vector<std::unique_ptr<Window>> windows;
    int nextWidth = 640, nextHeight = 480;
    bool failNext = false;
    int toolbarHeight = fake::kDefaultToolbarHeight;
    WindowHandle lastMain = nullptr;
    WindowHandle foreground = nullptr;
    std::vector<WindowHandle> foregroundRequests;
    std::map<unsigned, int> defaultProcessed;
    // Surfaces taken minus surfaces given back, so balanced callers leave it at 0.
    int surfacesHeld = 0;
    int beginPaints = 0;
    std::vector<Accelerator> accelerators;
    std::deque<std::function<void()>> loopActions;
    bool loopRan = false;
};

HostState& S() {
    // Built on first call, so it is ready even when used from another file's static
    // initialisation.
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
    // With the default 640 x 480 client area, the right edge is 740 + kFrameWidth and the bottom
    // edge 580 + kFrameHeight.
    Rect outer{100, 100, 100 + w->clientWidth + fake::kFrameWidth,
               100 + w->clientHeight + fake::kFrameHeight};
    fake::SetWindowPlacementState(w, kSwShowNormal, outer, outer);
}

bool Alive(WindowHandle w) {
    return w != nullptr && !w->destroyed;
}

// Like the program's image behind the main window, every window has one surface: GetDC and
// BeginPaint hand out that same surface, so what the view draws and what a paint fills land on
// one record of draw calls.
SurfaceHandle TakeSurface(WindowHandle window) {
    if (!Alive(window)) return nullptr;
    if (window->surface == nullptr)
        window->surface = fake::CreateSurface(96, window->clientWidth, window->clientHeight);
    // Counted only once the window has passed the Alive check; a null result is not counted, which
    // matches GiveSurface ignoring null.
    ++S().surfacesHeld;
    return window->surface;
}

void GiveSurface(SurfaceHandle surface) {
    if (surface) --S().surfacesHeld;
}
}  // namespace

WindowHandle CreateMainWindow(const MainWindowSpec& windowClass) {
    if (S().failNext) {
        // The failure is used up by one call: the next creation succeeds unless it is requested
        // again.
        S().failNext = false;
        return nullptr;
    }
    Window* w = NewWindow();
    w->windowClass = windowClass;
    w->isMain = true;
    w->clientWidth = S().nextWidth;
    w->clientHeight = S().nextHeight;
    SetOuterRect(w);
    // Set before kWmCreate goes out, as are the size and placement, so the procedure can already
    // query its window while handling that message.
    S().lastMain = w;
    // A result of -1 refuses creation. The window is then destroyed the usual way, kWmDestroy
    // included, and lastMain keeps pointing at the destroyed entry.
    if (windowClass.proc && windowClass.proc(w, kWmCreate, 0, 0) == -1) {
        DestroyWindow(w);
        return nullptr;
    }
    return w;
}

LResult DefWindowProc(WindowHandle window, unsigned message, WParam, LParam) {
    ++S().defaultProcessed[message];
    // A procedure that handles kWmClose without passing it on here keeps its window open.
    if (message == kWmClose) DestroyWindow(window);
    return 0;
}

LResult SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    if (!Alive(window) || window->windowClass.proc == nullptr) return 0;
    return window->windowClass.proc(window, message, wParam, lParam);
}

void DestroyWindow(WindowHandle window) {
    if (!Alive(window)) return;
    // Sent while the window still counts as alive, so the handler can use its menu, surface and
    // children; the children are destroyed afterwards.
    if (window->windowClass.proc) window->windowClass.proc(window, kWmDestroy, 0, 0);
    window->destroyed = true;
    // The toolbar record carries its own flag because ToolbarOf hands out the record, not the
    // window.
    if (window->isToolbar) window->toolbar.destroyed = true;
    for (auto& child : S().windows)
        if (child->parent == window) DestroyWindow(child.get());
}

void UpdateWindow(WindowHandle window) {
    if (!Alive(window)) return;
    ++window->updates;
    SendMessage(window, kWmPaint, 0, 0);
}

Rect GetClientRect(WindowHandle window) {
    if (!Alive(window)) return {};
    // Moves the rectangle to the origin: a toolbar placed at (0, 5), 640 wide and 28 high, has
    // rect {0, 5, 640, 33} and client area {0, 0, 640, 28}.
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
    // The record holds a copy of the rectangle, so both must change together.
    toolbar->toolbar.rect = toolbar->rect;
    ++toolbar->toolbar.moves;
}

SurfaceHandle GetDC(WindowHandle window) {
    return TakeSurface(window);
}
void ReleaseDC(WindowHandle, SurfaceHandle surface) {
    GiveSurface(surface);
}

SurfaceHandle BeginPaint(WindowHandle window) {
    // Counts calls, including those that get no surface because the window is gone.
    ++S().beginPaints;
    return TakeSurface(window);
}
void EndPaint(WindowHandle, SurfaceHandle surface) {
    GiveSurface(surface);
}

void SetVerticalScrollInfo(WindowHandle window, int minimum, int maximum, int position,
                           bool redraw) {
    if (!Alive(window)) return;
    fake::ScrollBarState& s = window->scroll;
    s.minimum = minimum, s.maximum = maximum, s.position = position, s.redraw = redraw;
    ++s.updates;
}

WindowHandle CreateToolbar(WindowHandle parent, int controlId, int bitmapId,
                           const ToolbarButton* buttons, int count) {
    if (!Alive(parent)) return nullptr;
    Window* t = NewWindow();
    t->isToolbar = true;
    t->parent = parent;
    t->rect = {0, 0, parent->clientWidth, S().toolbarHeight};
    t->toolbar.parent = parent;
    t->toolbar.controlId = controlId;
    t->toolbar.bitmapId = bitmapId;
    // A zero or negative count gives an empty list.
    t->toolbar.buttons.assign(buttons, buttons + (count > 0 ? count : 0));
    t->toolbar.rect = t->rect;
    return t;
}

MenuHandle GetMenu(WindowHandle window) {
    // Only a live main window whose spec names a menu has one. The handle points into the Window,
    // so it lasts as long as that entry.
    if (!Alive(window) || !window->isMain || window->windowClass.menuId == 0) return nullptr;
    return &window->menu;
}

bool IsMenuItemChecked(MenuHandle menu, unsigned command) {
    if (menu == nullptr) return false;
    // Looks up with find so that asking about a command adds no entry; a command never set reads
    // as unchecked.
    auto it = menu->checked.find(command);
    return it != menu->checked.end() && it->second;
}

void SetMenuItemChecked(MenuHandle menu, unsigned command, bool checked) {
    if (menu) menu->checked[command] = checked;
}

int RunMessageLoop(const Accelerator* accelerators, int count) {
    S().loopRan = true;
    S().accelerators.assign(accelerators, accelerators + (count > 0 ? count : 0));
    // Ends when a quit is posted or the queue runs dry. If the first of two actions posts a quit,
    // the second stays queued and the quit's exit code is returned; an empty queue without a quit
    // returns 0.
    while (!fake::QuitPosted() && !S().loopActions.empty()) {
        auto action = std::move(S().loopActions.front());
        // Removed before it runs, so an action may queue further ones, which this same loop then
        // reaches.
        S().loopActions.pop_front();
        action();
    }
    return fake::QuitPosted() ? fake::QuitExitCode() : 0;
}

WindowHandle GetForegroundWindow() {
    return S().foreground;
}
WindowHandle GetParent(WindowHandle window) {
    return window ? window->parent : nullptr;
}
void SetForegroundWindow(WindowHandle window) {
    S().foregroundRequests.push_back(window);
    S().foreground = window;
}

namespace fake {
void SetNextClientSize(int width, int height) {
    S().nextWidth = width, S().nextHeight = height;
}
void FailNextWindowCreation() {
    S().failNext = true;
}
void SetToolbarHeight(int height) {
    S().toolbarHeight = height;
}

void ResizeClient(WindowHandle window, int width, int height) {
    if (!Alive(window)) return;
    window->clientWidth = width, window->clientHeight = height;
    // Size and placement are updated before kWmSize is sent, so the handler sees the new values
    // when it queries the window.
    SetOuterRect(window);
    SendMessage(window, kWmSize, 0,
                MakeLParam(static_cast<unsigned>(width), static_cast<unsigned>(height)));
}

WindowHandle LastMainWindow() {
    return S().lastMain;
}
const MainWindowSpec* WindowSpecOf(WindowHandle window) {
    return window ? &window->windowClass : nullptr;
}
bool IsWindowDestroyed(WindowHandle window) {
    return window == nullptr || window->destroyed;
}

const ScrollBarState& ScrollBarOf(WindowHandle window) {
    // Static, so the reference returned for a null window stays valid.
    static const ScrollBarState kNone;
    return window ? window->scroll : kNone;
}

const ToolbarRecord* ToolbarOf(WindowHandle parent) {
    // Finds the first toolbar created for the parent, destroyed or not, so its record remains
    // readable after the parent is gone.
    for (auto& w : S().windows)
        if (w->isToolbar && w->parent == parent) return &w->toolbar;
    return nullptr;
}

int DefaultProcessed(unsigned message) {
    auto it = S().defaultProcessed.find(message);
    return it == S().defaultProcessed.end() ? 0 : it->second;
}
int UpdateCount(WindowHandle window) {
    return window ? window->updates : 0;
}
int SurfacesHeld() {
    return S().surfacesHeld;
}
int BeginPaintCount() {
    return S().beginPaints;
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

void SetForeground(WindowHandle window) {
    // Unlike SetForegroundWindow, this leaves no entry in foregroundRequests, so a test's own
    // setup is not mistaken for a request.
    S().foreground = window;
}
WindowHandle MakeChildWindow(WindowHandle parent) {
    Window* w = NewWindow();
    w->parent = parent;
    return w;
}
const std::vector<WindowHandle>& ForegroundRequests() {
    return S().foregroundRequests;
}

SurfaceHandle SurfaceOf(WindowHandle window) {
    // Taken and given back at once, leaving the held count unchanged; the surface is created here
    // if nothing has drawn yet, and a destroyed window yields null.
    SurfaceHandle s = TakeSurface(window);
    GiveSurface(s);
    return s;
}

void ResetWindowHost() {
    // A Window does not free its surface, so surfaces are destroyed before the state is replaced.
    // After that every window, menu and toolbar pointer handed out earlier is invalid.
    for (auto& w : S().windows)
        if (w->surface) fake::DestroySurface(w->surface);
    S() = HostState{};
}
}  // namespace fake
}  // namespace tavrel
