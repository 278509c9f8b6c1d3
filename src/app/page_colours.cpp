// The page-colour commands and the desktop's palette changes.
#include "app/page_colours.h"

#include "resources/menu.h"
#include "settings/app_state.h"
#include "view/colours.h"
#include "view/render.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {

void UpdatePageColoursChecks(WindowHandle mainWindow) {
    MenuHandle menu = GetMenu(mainWindow);
    const std::uint32_t choice = g_app.PageColours;
    // Any stored value other than light or dark counts as following the desktop, so one item is
    // still checked for an unexpected number.
    SetMenuItemChecked(menu, kCmdPageFollowDesktop, choice != kPageLight && choice != kPageDark);
    SetMenuItemChecked(menu, kCmdPageLight, choice == kPageLight);
    SetMenuItemChecked(menu, kCmdPageDark, choice == kPageDark);
}

void ApplyScreenColours(WindowHandle mainWindow) {
    TextView* view = g_app.view;
    if (view == nullptr) return;
    const ColourScheme* colours = &ScreenColours();
    // Schemes are compared by address, and the view keeps the pointer, so a scheme must outlive
    // its use here. An unchanged scheme costs no repaint.
    if (view->colours == colours) return;
    view->colours = colours;
    // The whole client area is filled before the article is drawn over it, since the page colour
    // also shows beside the toolbar.
    FillWithColour(WindowSurface(mainWindow), GetClientRect(mainWindow), colours->page);
    RepaintView(mainWindow, kPaintEraseAll);
}

void ChoosePageColours(WindowHandle mainWindow, std::uint32_t choice) {
    g_app.PageColours = choice;
    UpdatePageColoursChecks(mainWindow);
    ApplyScreenColours(mainWindow);
}

}  // namespace tavrel
