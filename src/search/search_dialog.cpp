// The Search dialog's procedure, the search box's procedure and the picture clicks.
#include "search/search_dialog.h"

#include "app/commands.h"
#include "platform/search_dialog_controls.h"
#include "resources/search_dialog.h"
#include "search/key_map.h"
#include "settings/app_state.h"

namespace tavrel {
namespace {

// What one showing of the dialog keeps. The box buffer is the box's text: the platform only draws
// it.
struct SearchDialogState {
    WindowHandle dialog = nullptr;
    WindowHandle box = nullptr;
    SearchBox text{};
    DialogBaseUnits units{};
    bool subclassed = false;
};
SearchDialogState g_dialog;

SearchBox* BoxBuffer(WindowHandle box) {
    return box && box == g_dialog.box ? &g_dialog.text : nullptr;
}

void Show() {
    if (g_dialog.box) ShowSearchBoxState(g_dialog.box, g_dialog.text);
}

}  // namespace

void ShowSearchDialog(WindowHandle owner) {
    DialogBoxParam(kSearchDialogResource, owner, SearchDialogProc, 0);
}

const SearchBox* OpenSearchBox() {
    return g_dialog.box ? &g_dialog.text : nullptr;
}

void SubclassSearchEdit(WindowHandle box) {
    if (!box || (g_dialog.subclassed && box == g_dialog.box)) return;
    SetSearchBoxProc(box, HebrewEditProc);
    g_dialog.subclassed = true;
}

int InsertMappedKey(WindowHandle box, char16_t ch) {
    SearchBox* buffer = BoxBuffer(box);
    const std::optional<char16_t> mapped = MapTypedKey(ch, g_app.font.FontAsciiBase);
    if (!mapped) return 1;
    if (buffer) {
        InsertBeforeCaret(*buffer, *mapped);
        Show();
    }
    return 0;
}

LResult HebrewEditProc(WindowHandle box, unsigned message, WParam wParam, LParam) {
    SearchBox* buffer = BoxBuffer(box);
    if (!buffer) return 0;
    const bool scrollLock = ScrollLockOn();
    switch (message) {
        case kWmChar:
            // The search box's own rules: mapped letters right to left, Backspace erasing the
            // character right of the caret, digits left to right; a plain field with Scroll Lock.
            SearchBoxChar(*buffer, static_cast<char16_t>(wParam), g_app.font.FontAsciiBase,
                          scrollLock);
            Show();
            return 0;
        case kWmKeyDown:
            SearchBoxKey(*buffer, static_cast<unsigned>(wParam), ShiftKeyDown(), scrollLock);
            Show();
            return 1;
        default:
            return 0;
    }
}

void InsertPictureLetter(WindowHandle dialog, int cell) {
    if (!dialog || dialog != g_dialog.dialog || !g_dialog.box || cell < 0 || cell > 27) return;
    InsertPictureCell(g_dialog.text, cell, g_app.font.FontAsciiBase);
    Show();
}

int PictureHit(WindowHandle dialog, int x, int y) {
    const int cell = PictureHitCell(x, y, g_dialog.units.bx, g_dialog.units.by);
    if (cell < 0) return 1;
    InsertPictureLetter(dialog, cell);
    return 0;
}

std::intptr_t SearchDialogProc(WindowHandle dialog, unsigned message, WParam wParam,
                               LParam lParam) {
    switch (message) {
        case kWmInitDialog:
            g_dialog = SearchDialogState{};
            g_dialog.dialog = dialog;
            g_dialog.box = GetSearchBox(dialog);
            g_dialog.units = GetSearchDialogBaseUnits(dialog);
            LoadSearchBox(g_dialog.text);  // the pattern in stored order, all selected
            if (g_dialog.box) {
                SetSearchBoxFont(g_dialog.box, g_app.font);
                SubclassSearchEdit(g_dialog.box);
                Show();
            }
            return 1;  // the box takes the focus
        case kWmCommand:
            switch (wParam & 0xFFFF) {
                case kIdOk:
                    if (SearchFromBox(g_dialog.text, dialog))
                        EndDialog(dialog, kIdOk);
                    else
                        Show();  // nothing found: the text selected for correction
                    return 1;
                case kIdCancel:
                    EndDialog(dialog, kIdCancel);
                    return 1;
                default:
                    return 0;
            }
        case kWmLButtonDown:
            return PictureHit(dialog, static_cast<int>(lParam & 0xFFFF),
                              static_cast<int>((lParam >> 16) & 0xFFFF));
        case kWmDestroy:
            if (dialog == g_dialog.dialog) g_dialog = SearchDialogState{};
            return 1;
        default:
            return 0;
    }
}

}  // namespace tavrel
