// The Search dialog's handlers: the search box's typing and keys, the picture clicks, Enter and
// Esc.
#include "search/search_dialog.h"

#include "app/commands.h"
#include "platform/search_dialog_controls.h"
#include "resources/dialog_layout.h"
#include "resources/letter_picture.h"
#include "search/find_all.h"
#include "search/key_map.h"
#include "search/matcher.h"
#include "settings/app_state.h"
#include "view/colours.h"

namespace tavrel {
namespace {

// What one showing of the dialog keeps. The box buffer is the box's text: the platform only draws
// it.
struct SearchDialogState {
    WindowHandle dialog = nullptr;
    WindowHandle box = nullptr;
    SearchBox text{};
    DialogBaseUnits units{};
    bool findAll = false;  // Find All ended the dialog: the results open once it has gone
};

// Bitmap 119 where the click arithmetic (PictureHitCell) puts it for these base units.
SearchPicture LetterPicture(DialogBaseUnits units) {
    const PicturePoint corner = PictureCorner(units.bx, units.by);
    // Drawn as the page is: the scheme's text colour on its ground.
    const ColourScheme& colours = ScreenColours();
    return {kLetterPictureBits, kPictureWidth, kPictureHeight, kLetterPictureStride,
            corner.x,           corner.y,      colours.text,   colours.page};
}
SearchDialogState g_dialog;

void Show() {
    if (g_dialog.box)
        ShowSearchBoxState(g_dialog.box, g_dialog.text.text, g_dialog.text.length,
                           g_dialog.text.selStart, g_dialog.text.selEnd);
}

}  // namespace

const SearchBox* OpenSearchBox() {
    return g_dialog.box ? &g_dialog.text : nullptr;
}

namespace {
SearchBox* BoxOf(WindowHandle dialog) {
    return dialog && dialog == g_dialog.dialog && g_dialog.box ? &g_dialog.text : nullptr;
}

// A typed character and an editing key edit the box buffer right to left (Scroll Lock off) or
// as a plain field (on), then the box shows the new state.
void SearchBoxTyped(WindowHandle dialog, char16_t ch) {
    SearchBox* buffer = BoxOf(dialog);
    if (!buffer) return;
    // The search box's own rules: mapped letters right to left, Backspace erasing the character
    // right of the caret, digits left to right; a plain field with Scroll Lock.
    SearchBoxChar(*buffer, ch, g_app.font.FontAsciiBase, ScrollLockOn());
    Show();
}

bool SearchBoxKeyPressed(WindowHandle dialog, KeyPress key) {
    SearchBox* buffer = BoxOf(dialog);
    if (!buffer) return false;
    switch (key.key) {
        case Key::Home:
        case Key::End:
        case Key::Left:
        case Key::Right:
        case Key::Delete:
            break;
        case Key::Backspace:
            SearchBoxTyped(dialog, kBackspace);
            return true;
        default:
            return false;  // the dialog's keys (Enter, Esc, Tab) and the rest
    }
    SearchBoxKey(*buffer, key.key, key.shift(), ScrollLockOn());
    Show();
    return true;
}

// A click in the client area: true when it inserted a letter or a space from the picture
// (cells outside 0..27 insert nothing), false when it missed.
bool PictureHit(WindowHandle dialog, Point at) {
    const int cell = PictureHitCell(at.x, at.y, g_dialog.units.bx, g_dialog.units.by);
    if (cell < 0) return false;
    if (BoxOf(dialog) && cell <= 27) {
        InsertPictureCell(g_dialog.text, cell, g_app.font.FontAsciiBase);
        Show();
    }
    return true;
}

bool SearchDialogOpened(WindowHandle dialog, void*) {
    g_dialog = SearchDialogState{};
    g_dialog.dialog = dialog;
    g_dialog.box = GetSearchBox(dialog);
    g_dialog.units = GetDialogBaseUnits(dialog);
    SetSearchPicture(dialog, LetterPicture(g_dialog.units));
    LoadSearchBox(g_dialog.text);  // the pattern in stored order, all selected
    if (g_dialog.box) {
        SetSearchBoxFont(g_dialog.box, g_app.font.FontName, g_app.font.FontSize);
        Show();
    }
    return true;  // the box takes the keyboard
}

// Enter searches with what the box holds; nothing found keeps the dialog open with the text
// selected for correction.
void SearchDialogOk(WindowHandle dialog) {
    if (SearchFromBox(g_dialog.text, dialog))
        CloseDialog(dialog, kIdOk);
    else
        Show();
}

void SearchDialogCancel(WindowHandle dialog) {
    CloseDialog(dialog, kIdCancel);
}

// Find All searches with what the box holds, as Enter does, but lists every match. An empty box
// does nothing; nothing found says so and keeps the dialog open with the text selected.
void SearchDialogControl(WindowHandle dialog, int id) {
    if (id != dlgres::kIdFindAll || BoxOf(dialog) == nullptr) return;
    if (g_dialog.text.length == 0) return;
    StorePattern(g_dialog.text.text);
    if (!PrepareFindAll(dialog)) {
        g_dialog.text.selStart = 0;
        g_dialog.text.selEnd = g_dialog.text.length;
        Show();
        return;
    }
    g_dialog.findAll = true;
    CloseDialog(dialog, kIdOk);
}

bool g_findAllNext = false;

void SearchDialogClosed(WindowHandle dialog) {
    if (dialog != g_dialog.dialog) return;
    g_findAllNext = g_dialog.findAll;
    g_dialog = SearchDialogState{};
}
}  // namespace

const DialogHandlers& SearchDialogHandlers() {
    static constexpr DialogHandlers kHandlers = {.opened = SearchDialogOpened,
                                                 .ok = SearchDialogOk,
                                                 .cancel = SearchDialogCancel,
                                                 .closed = SearchDialogClosed,
                                                 .key = SearchBoxKeyPressed,
                                                 .typed = SearchBoxTyped,
                                                 .click = PictureHit,
                                                 .control = SearchDialogControl};
    return kHandlers;
}

void ShowSearchDialog(WindowHandle owner) {
    g_findAllNext = false;
    RunDialog(dlgres::kSearchDialogLayout, owner, SearchDialogHandlers());
    // The list opens over the main window once the Search dialog has gone.
    if (g_findAllNext) {
        g_findAllNext = false;
        ShowFindAllResults(owner);
    }
}

}  // namespace tavrel
