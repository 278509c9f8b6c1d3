// The main window's handlers with their key, wheel and scroll-bar tables, and the window's
// creation.
#include "app/main_window.h"

#include "app/commands.h"
#include "app/history.h"
#include "app/page_colours.h"
#include "app/pointer.h"
#include "app/zoom.h"
#include "content/articles.h"
#include "content/reading_order.h"
#include "notes/notes.h"
#include "platform/accessibility.h"
#include "platform/single_instance.h"
#include "resources/menu.h"
#include "settings/app_state.h"
#include "settings/autosave.h"
#include "settings/settings_store.h"
#include "view/accessible_text.h"
#include "view/colours.h"
#include "view/link_focus.h"
#include "view/render.h"
#include "view/selection.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

// Wheel deltas not yet worth a row: a touchpad sends small deltas that only make a notch
// together. The sign is the direction; a turn the other way starts again from 0.
std::int32_t g_wheelRemainder = 0;

void ScrollMain(std::int32_t rows) {
    if (g_app.view) ScrollRows(g_app.view, rows, true, true);
}

std::int32_t KeyPage(const TextView* view) {
    return PageRows(view, (g_app.Flags & kFlagKeyPageMask) >> 20);
}

bool OnKeyDown(WindowHandle window, KeyPress press) {
    const Key key = press.key;
    // Tab and Shift+Tab move the focus ring from link to link; Space follows the focused link.
    if (key == Key::Tab) {
        MoveLinkFocus(window, !press.shift());
        return true;
    }
    if (key == Key::Space) {
        OpenFocusedLink(window);
        return true;
    }
    TextView* view = g_app.view;
    std::int32_t rows = 0;
    switch (key) {
        case Key::Escape:  // the reader's key only while there is a selection to drop
            if (!ClearSelection()) return false;
            RenderView(view, true);
            return true;
        case Key::Enter:
            if (g_app.SearchString[0] != 0) SearchNext(window);
            return true;
        case Key::Left:
        case Key::Right:
            // With Alt these are Back and Forward (accelerators); never a step as well.
            if (press.alt()) return false;
            StepArticle(window, key == Key::Left ? -1 : 1);
            return true;
        case Key::PageUp:
        case Key::PageDown:
        case Key::End:
        case Key::Home:
        case Key::Up:
        case Key::Down:
            break;
        default:
            return false;
    }
    if (view == nullptr) return true;
    switch (key) {
        case Key::PageUp:
            rows = -KeyPage(view);
            break;
        case Key::PageDown:
            rows = KeyPage(view);
            break;
        case Key::End:  // clamping stops it at the last page
            rows = view->maxTopRow != 0 ? view->maxTopRow : KeyPage(view);
            break;
        case Key::Home:
            rows = view->topRow != 0 ? -static_cast<std::int32_t>(view->topRow) : -KeyPage(view);
            break;
        case Key::Up:
            rows = -1;
            break;
        case Key::Down:
            rows = 1;
            break;
        default:
            break;
    }
    const int line = ReadingLine(view);
    ScrollMain(rows);
    // Up and Down also step the line a screen reader reads, where the view cannot scroll too.
    if (key == Key::Up || key == Key::Down) StepReadingLine(view, line, key == Key::Down ? 1 : -1);
    UpdateScrollBar(window);  // also when nothing moved
    return true;
}

void OnMouseWheel(WindowHandle window, int delta, Modifiers modifiers) {
    // Ctrl+wheel changes the text size, as in other readers; the wheel alone scrolls.
    if (Has(modifiers, Modifiers::Control)) {
        ZoomWheel(window, delta);
        return;
    }
    if ((delta < 0) != (g_wheelRemainder < 0)) g_wheelRemainder = 0;
    g_wheelRemainder += delta;
    // A turn toward the user (negative delta) moves forward; truncation keeps the part of a notch.
    std::int32_t rows = g_wheelRemainder / -kWheelNotch;
    g_wheelRemainder += rows * kWheelNotch;
    ScrollMain(rows);
    UpdateScrollBar(window);
}

void OnVScroll(WindowHandle window, Scroll action, int position) {
    const TextView* view = g_app.view;
    std::int32_t rows = 0;
    if (view) {
        switch (action) {
            case Scroll::LineUp:
                rows = -1;
                break;
            case Scroll::LineDown:
                rows = 1;
                break;
            case Scroll::PageUp:
                rows = 1 - view->rowsShown;
                break;
            case Scroll::PageDown:
                rows = view->rowsShown - 1;
                break;
            case Scroll::ThumbPosition:
            case Scroll::ThumbTrack:
                rows = position - view->topRow;
                break;
            case Scroll::Top:
                rows = -static_cast<std::int32_t>(view->topRow);
                break;
            case Scroll::Bottom:  // one row, not to the end
                rows = 1;
                break;
            case Scroll::EndScroll:
                break;
        }
    }
    if (rows != 0) ScrollMain(rows);
    if (rows != 0) UpdateScrollBar(window);
}

void OnSize(WindowHandle window, int width, int height) {
    ResizeMainView(window, width, height);
}

bool OnCommand(WindowHandle window, Command command) {
    return DispatchCommand(window, command) == 0;
}

bool OnCreate(WindowHandle window) {
    CreateToolbarAndView(window);
    SetNoteMarkHandler(OpenNote);
    SetAccessibleViewSource(window, MainViewAccessibleSource());
    SetAccessibleReadingOrder(
        [](char16_t* text, std::size_t length) { ToReadingOrder(text, length); });
    UpdateReverseCheck(window, kCheckSet);
    UpdateBookmarkCheck(window, kCheckSet);
    UpdatePageColoursChecks(window);
    ResetHistory();  // this window's session starts with nowhere to go back to
    return true;
}

// The close box, and the session's end: the same shutdown as Exit.
void OnClose(WindowHandle window) {
    DestroyWindow(window);
}

void OnDestroy(WindowHandle window) {
    if (g_app.toolbarWindow) DestroyWindow(g_app.toolbarWindow);
    g_app.toolbarWindow = nullptr;
    SetAccessibleViewSource(window, nullptr);
    StopNotes();
    SaveWindowPlacement(window);
    SaveSettings();  // destroys the view and posts the quit message
}

void OnPaint(WindowHandle window, SurfaceHandle surface) {
    // The platform erased the surface white; a page of another colour is laid first, also
    // beside and under the toolbar.
    const ColorRef page = SchemeOr(g_app.view ? g_app.view->colours : nullptr).page;
    if (page != Rgb(255, 255, 255)) FillWithColour(surface, GetClientRect(window), page);
    PaintView(surface, window, kPaintAll);
}

void OnHelp(WindowHandle window) {
    ShowAboutDialog(window);
}

void OnMouseButton(WindowHandle window, MouseButton button) {
    StepHistory(window, button == MouseButton::Back ? -1 : 1);
}

void OnLButtonDown(WindowHandle window, int x, int y, Modifiers modifiers) {
    PointerDown(window, x, y, modifiers);
}

// The desktop's palette changed (a dark theme turned on or off): the page follows it when the
// user left it to the desktop.
void OnPaletteChanged(WindowHandle window) {
    ApplyScreenColours(window);
}

}  // namespace

const MainWindowHandlers kMainWindowHandlers = {
    .created = OnCreate,
    .closing = OnClose,
    .destroyed = OnDestroy,
    .resized = OnSize,
    .paint = OnPaint,
    .key = OnKeyDown,
    .wheel = OnMouseWheel,
    .scroll = OnVScroll,
    .click = OnLButtonDown,
    .drag = PointerDrag,
    .release = PointerUp,
    .command = OnCommand,
    .help = OnHelp,
    .mouseButton = OnMouseButton,
    .paletteChanged = OnPaletteChanged,
};

void ResetWheelRemainder() {
    g_wheelRemainder = 0;
    ResetZoomWheel();
}

MainWindowClass RegisterMainClass() {
    MainWindowClass windowClass{};
    windowClass.className = kMainClassName;
    windowClass.title = kMainClassName;
    windowClass.handlers = &kMainWindowHandlers;
    windowClass.iconId = kMainIconId;
    windowClass.menuId = kMainMenuId;
    windowClass.verticalScrollBar = (g_app.Flags & (kFlagScrollBar | kFlagScrollBarLeft)) != 0;
    windowClass.scrollBarLeft = (g_app.Flags & kFlagScrollBarLeft) != 0;
    return windowClass;
}

// The single-instance rule. The name is claimed before anything is read, so that of two starts
// at the same moment one runs and the other hands over. True when this start goes on.
static bool TakeSingleInstance() {
    // Two rounds: an owner that ended before it answered leaves the name to the next claim.
    for (int round = 0; round < 2; ++round) {
        if (ClaimSingleInstance(kMainClassName) != InstanceClaim::kTaken) return true;
        switch (FindRunningReader(kMainClassName, kMainClassName)) {
            case RunningReader::kNone:
                continue;
            case RunningReader::kMainInForeground:
                SendCommandToRunningReader(kCmdThisWeek);
                return false;
            case RunningReader::kInBackground:
                BringRunningReaderForward();
                return false;
            case RunningReader::kOwnWindowInFront:  // one of its dialogs is in use: leave it alone
                return false;
        }
    }
    // The owner holds the name and never answers: a second reader would undo its changes.
    return false;
}

WindowHandle CreateMainWindow(int showState) {
    if (!TakeSingleInstance()) return nullptr;

    LoadSettings();
    RememberNormalFontSize(g_app.font.FontSize);
    SelectArticle(0, false);
    ResetWheelRemainder();
    WindowHandle window = OpenMainWindow(RegisterMainClass());
    if (window == nullptr) return nullptr;
    // From now on a second start finds this reader, also while the first-run dialog is open.
    ListenForOtherStarts(window, kMainClassName);
    RestoreWindowPlacement(window, showState);
    UpdateWindow(window);
    // Once the window shows: a notes file that cannot be used says so over it.
    StartNotes(window);
    if (!PassageMarks().empty()) RenderView(g_app.view, true);
    // From now on changes are kept as they happen, not only at exit.
    StartAutosave(window);
    if (g_app.font.FontName[0] == 0) {
        // First run: the font dialog, then its FontSpec, whatever the dialog returned.
        ShowFontDialog(window, &g_app.font);
        RememberNormalFontSize(g_app.font.FontSize);
        SetViewFont(g_app.view, &g_app.font);
    }
    return window;
}

}  // namespace tavrel
