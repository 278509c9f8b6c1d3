// The main window procedure with its key, wheel and scroll-bar tables, and the window's creation.
#include "app/main_window.h"

#include "app/commands.h"
#include "content/articles.h"
#include "content/reading_order.h"
#include "platform/accessibility.h"
#include "platform/search_dialog_controls.h"  // ShiftKeyDown
#include "platform/single_instance.h"
#include "resources/menu.h"
#include "settings/app_state.h"
#include "settings/autosave.h"
#include "settings/settings_store.h"
#include "view/accessible_text.h"
#include "view/link_focus.h"
#include "view/render.h"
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

bool OnKeyDown(WindowHandle window, unsigned key) {
    // Tab and Shift+Tab move the focus ring from link to link; Space follows the focused link.
    if (key == kVkTab) {
        MoveLinkFocus(window, !ShiftKeyDown());
        return true;
    }
    if (key == kVkSpace) {
        OpenFocusedLink(window);
        return true;
    }
    if (key < kVkReturn || key > kVkDown) return false;
    TextView* view = g_app.view;
    std::int32_t rows = 0;
    switch (key) {
        case kVkReturn:
            if (g_app.SearchString[0] != 0) SearchNext(window);
            return true;
        case kVkLeft:
            StepArticle(window, -1);
            return true;
        case kVkRight:
            StepArticle(window, 1);
            return true;
        case kVkPrior:
        case kVkNext:
        case kVkEnd:
        case kVkHome:
        case kVkUp:
        case kVkDown:
            break;
        default:
            return false;
    }
    if (view == nullptr) return true;
    switch (key) {
        case kVkPrior:
            rows = -KeyPage(view);
            break;
        case kVkNext:
            rows = KeyPage(view);
            break;
        case kVkEnd:  // clamping stops it at the last page
            rows = view->maxTopRow != 0 ? view->maxTopRow : KeyPage(view);
            break;
        case kVkHome:
            rows = view->topRow != 0 ? -static_cast<std::int32_t>(view->topRow) : -KeyPage(view);
            break;
        case kVkUp:
            rows = -1;
            break;
        case kVkDown:
            rows = 1;
            break;
    }
    ScrollMain(rows);
    UpdateScrollBar(window);  // also when nothing moved
    return true;
}

void OnMouseWheel(WindowHandle window, int delta) {
    if ((delta < 0) != (g_wheelRemainder < 0)) g_wheelRemainder = 0;
    g_wheelRemainder += delta;
    // A turn toward the user (negative delta) moves forward; truncation keeps the part of a notch.
    std::int32_t rows = g_wheelRemainder / -static_cast<std::int32_t>(kWheelNotch);
    g_wheelRemainder += rows * kWheelNotch;
    ScrollMain(rows);
    UpdateScrollBar(window);
}

void OnVScroll(WindowHandle window, unsigned request, int position) {
    const TextView* view = g_app.view;
    std::int32_t rows = 0;
    if (view) {
        switch (request) {
            case kSbLineUp:
                rows = -1;
                break;
            case kSbLineDown:
                rows = 1;
                break;
            case kSbPageUp:
                rows = 1 - view->rowsShown;
                break;
            case kSbPageDown:
                rows = view->rowsShown - 1;
                break;
            case kSbThumbPosition:
            case kSbThumbTrack:
                rows = position - view->topRow;
                break;
            case kSbTop:
                rows = -static_cast<std::int32_t>(view->topRow);
                break;
            case kSbBottom:  // one row, not to the end
                rows = 1;
                break;
            default:
                break;
        }
    }
    if (rows != 0) ScrollMain(rows);
    if (rows != 0) UpdateScrollBar(window);
}

void OnSize(WindowHandle window, int width, int height) {
    ResizeMainView(window, width, height);
}

bool OnCommand(WindowHandle window, std::uint16_t command) {
    return DispatchCommand(window, command) == 0;
}

constexpr MainWindowEvents kMainWindowEvents = {OnSize, OnKeyDown, OnMouseWheel, OnVScroll,
                                                OnCommand};

}  // namespace

void ResetWheelRemainder() {
    g_wheelRemainder = 0;
}

MainWindowSpec RegisterMainClass() {
    MainWindowSpec windowClass{};
    windowClass.className = kMainClassName;
    windowClass.title = kMainClassName;
    windowClass.proc = MainWindowProc;
    windowClass.events = &kMainWindowEvents;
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
    SelectArticle(0, false);
    ResetWheelRemainder();
    WindowHandle window = CreateMainWindow(RegisterMainClass());
    if (window == nullptr) return nullptr;
    // From now on a second start finds this reader, also while the first-run dialog is open.
    ListenForOtherStarts(window, kMainClassName);
    RestoreWindowPlacement(window, showState);
    UpdateWindow(window);
    // From now on changes are kept as they happen, not only at exit.
    StartAutosave(window);
    if (g_app.font.FontName[0] == 0) {
        // First run: the font dialog, then its FontSpec, whatever the dialog returned.
        ShowFontDialog(window, &g_app.font);
        SetViewFont(g_app.view, &g_app.font);
    }
    return window;
}

LResult MainWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
        case kWmCreate:
            CreateToolbarAndView(window);
            SetAccessibleViewSource(window, MainViewAccessibleSource());
            SetAccessibleReadingOrder(
                [](char16_t* text, std::size_t length) { ToReadingOrder(text, length); });
            UpdateReverseCheck(window, kCheckSet);
            UpdateBookmarkCheck(window, kCheckSet);
            return 0;
        case kWmDestroy:
            if (g_app.view) ReleaseDC(window, g_app.view->dc);
            if (g_app.toolbarWindow) DestroyWindow(g_app.toolbarWindow);
            g_app.toolbarWindow = nullptr;
            SetAccessibleViewSource(window, nullptr);
            SaveWindowPlacement(window);
            SaveSettings();  // destroys the view and posts the quit message
            return 0;
        case kWmPaint:
            PaintView(reinterpret_cast<SurfaceHandle>(wParam), window, kPaintAll);
            return 0;
        case kWmHelp:
            ShowAboutDialog(window);
            return 0;
        case kWmLButtonDown:
            if (g_app.view) OnViewClick(window, wParam, lParam);
            return 0;
        default:  // size, keys, wheel, scroll bar and commands, typed
            return DispatchMainWindowMessage(kMainWindowEvents, window, message, wParam, lParam);
    }
}

}  // namespace tavrel
