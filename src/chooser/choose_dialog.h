// The Choose Section dialog (resource 118): a modal, resizable window whose client area is the
// index list (chooser/index_view.h) beside a vertical scroll bar. A click on an article entry
// chooses it, a click on a group heading expands or collapses the group, Enter keeps the current
// article and Esc (or the close box) cancels.
//
// One showing at a time (the dialog is modal): ChooseArticle clears the chooser state, runs the
// dialog and returns its choice. Each showing builds its IndexView from freshly loaded index data
// and destroys it, the data and the surface when the dialog goes.
#pragma once

#include <cstdint>

#include "chooser/index_view.h"
#include "platform/dialog.h"
#include "settings/app_state.h"

namespace tavrel {

struct ChooserState {
    std::uint16_t choice;  // the current article, 0 on Cancel, or the clicked article
    WindowHandle dialog;
    SurfaceHandle dc;
    Rect listRect;  // the client rectangle less the scroll bar's width on the right
    IndexView* view;
    FontSpec font;
};

// The one chooser state (for the dialog's handlers and tests).
extern ChooserState g_chooser;

// Sets the dialog's scroll bar from the list's top line and last useful top line.
void UpdateChooserScrollBar();
// What a click on visible entry `entry` does (an article is chosen and the dialog ends, a group
// opens or closes): Space on the focused entry, or an assistive program's action.
void ActivateChooserEntry(int entry);

// The dialog's handlers: the list laid out and placed over the owner when it opens, its keys,
// scroll bar, clicks and size; Enter keeps the current article, Esc cancels.
const DialogHandlers& ChooseArticleHandlers();

}  // namespace tavrel
