// The Search dialog's procedure, the search box's handlers and the picture clicks.
#include "search/search_dialog.h"

#include "app/commands.h"
#include "platform/search_dialog_controls.h"
#include "resources/dialog_layout.h"
#include "resources/letter_picture.h"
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
};

// Bitmap 119 where the click arithmetic (PictureHitCell) puts it for these base units.
SearchPicture LetterPicture(DialogBaseUnits units) {
    const PicturePoint corner = PictureCorner(units.bx, units.by);
    return {kLetterPictureBits,   kPictureWidth, kPictureHeight,
            kLetterPictureStride, corner.x,      corner.y};
}
SearchDialogState g_dialog;

SearchBox* BoxBuffer(WindowHandle box) {
    return box && box == g_dialog.box ? &g_dialog.text : nullptr;
}

void Show() {
    if (g_dialog.box)
        ShowSearchBoxState(g_dialog.box, g_dialog.text.text, g_dialog.text.length,
                           g_dialog.text.selStart, g_dialog.text.selEnd);
}

}  // namespace

void ShowSearchDialog(WindowHandle owner) {
    DialogBoxParam(kSearchDialogId, owner, SearchDialogProc, 0);
}

const SearchBox* OpenSearchBox() {
    return g_dialog.box ? &g_dialog.text : nullptr;
}

namespace {
// The box's handlers: a typed character and an editing key edit the box buffer right to left
// (Scroll Lock off) or as a plain field (on), then the box shows the new state.
void SearchBoxTyped(WindowHandle box, char16_t ch) {
    SearchBox* buffer = BoxBuffer(box);
    if (!buffer) return;
    // The search box's own rules: mapped letters right to left, Backspace erasing the character
    // right of the caret, digits left to right; a plain field with Scroll Lock.
    SearchBoxChar(*buffer, ch, g_app.font.FontAsciiBase, ScrollLockOn());
    Show();
}

void SearchBoxKeyPressed(WindowHandle box, unsigned virtualKey) {
    SearchBox* buffer = BoxBuffer(box);
    if (!buffer) return;
    SearchBoxKey(*buffer, virtualKey, ShiftKeyDown(), ScrollLockOn());
    Show();
}

// Inserts cell `cell`'s letter (0: a space) before the caret; cells outside 0..27 do nothing.
void InsertPictureLetter(WindowHandle dialog, int cell) {
    if (!dialog || dialog != g_dialog.dialog || !g_dialog.box || cell < 0 || cell > 27) return;
    InsertPictureCell(g_dialog.text, cell, g_app.font.FontAsciiBase);
    Show();
}

// A click at (x, y) in the dialog's client area: true when it inserted a letter or a space from
// the picture, false when it missed.
bool PictureHit(WindowHandle dialog, int x, int y) {
    const int cell = PictureHitCell(x, y, g_dialog.units.bx, g_dialog.units.by);
    if (cell < 0) return false;
    InsertPictureLetter(dialog, cell);
    return true;
}
}  // namespace

std::intptr_t SearchDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
        case kWmInitDialog:
            g_dialog = SearchDialogState{};
            g_dialog.dialog = dialog;
            g_dialog.box = GetSearchBox(dialog);
            g_dialog.units = GetSearchDialogBaseUnits(dialog);
            SetSearchPicture(dialog, LetterPicture(g_dialog.units));
            LoadSearchBox(g_dialog.text);  // the pattern in stored order, all selected
            SetSearchDialogEvents(dialog, {SearchBoxTyped, SearchBoxKeyPressed, PictureHit});
            if (g_dialog.box) {
                SetSearchBoxFont(g_dialog.box, g_app.font.FontName, g_app.font.FontSize);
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
        case kWmDestroy:
            if (dialog == g_dialog.dialog) g_dialog = SearchDialogState{};
            return 1;
        default:
            return 0;
    }
}

}  // namespace tavrel
