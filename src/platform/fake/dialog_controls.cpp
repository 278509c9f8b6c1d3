// Fake controls of the Choose Font and About dialogs: lists, radio buttons, texts and fonts kept
// in memory per dialog, and the About link button as a child window of the fake window host.
#include <algorithm>
#include <map>
#include <set>

#include "platform/about_dialog_controls.h"
#include "platform/fake/fake.h"
#include "platform/fake/gdi_objects.h"
#include "platform/font_dialog_controls.h"

namespace tavrel {
namespace {

// Folds only A to Z; accented and other non-ASCII letters keep their case, so the sorting and
// prefix matching built on this are case-blind for ASCII alone. The length never changes.
std::u16string Lower(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

struct List {
    // Set by OpenFontControls and kept by FontDialogListReset, so a refilled list keeps its
    // ordering.
    bool sorted = false;
    std::vector<std::u16string> entries;
    // Index into entries, or -1 when nothing is selected.
    int selection = -1;
};
struct FontControls {
    std::map<int, List> lists;
    std::map<int, bool> checks;
    std::map<int, std::u16string> texts;
    std::map<int, FontHandle> fonts;
    int focus = 0;
};
struct Button {
    WindowHandle dialog = nullptr;
    int id = 0;
    std::u16string caption;
    FontHandle font = nullptr;
    Size size{};
    bool hand = false;
};
struct State {
    std::map<WindowHandle, FontControls> fontDialogs;
    std::map<WindowHandle, Button> buttons;  // by the button's window
    // Underlining is kept beside the font: CreateFontFrom adds the handle here, and DescribeFont
    // and IsUnderlined look it up.
    std::set<const Font*> underlined;
    // One-shot: the CreateFontFrom call that fails clears it.
    bool failFontFrom = false;
};
State& S() {
    static State s;
    return s;
}
// The first touch of a dialog creates its entry, so an unknown dialog reads as empty instead of
// failing. std::map does not move its elements, so the reference survives the adding of other
// dialogs, but not ResetDialogControls.
FontControls& F(WindowHandle dialog) {
    return S().fontDialogs[dialog];
}

}  // namespace

// ---- Choose Font controls ----------------------------------------------------------------------

void FontDialogListReset(WindowHandle dialog, int id) {
    List& l = F(dialog).lists[id];
    l.entries.clear();
    l.selection = -1;
}

int FontDialogListAdd(WindowHandle dialog, int id, const std::u16string& text) {
    List& l = F(dialog).lists[id];
    auto at = l.entries.end();
    if (l.sorted) {
        const std::u16string key = Lower(text);
        // The first entry that sorts after the new text, so equal names keep their order of
        // arrival. Adding "arial" to {"Arial", "Courier"} finds position 1. The key is folded once
        // beforehand and each entry as it is compared; the stored text keeps its case.
        at = std::upper_bound(
            l.entries.begin(), l.entries.end(), key,
            [](const std::u16string& k, const std::u16string& e) { return k < Lower(e); });
    }
    return static_cast<int>(l.entries.insert(at, text) - l.entries.begin());
}

// The first match in list order wins. An empty prefix matches entry 0 of any non-empty list;
// without a match the old selection stays. The dialog's handler is not called, unlike in
// ClickListEntry.
int FontDialogListSelectPrefix(WindowHandle dialog, int id, const std::u16string& prefix) {
    List& l = F(dialog).lists[id];
    const std::u16string p = Lower(prefix);
    for (std::size_t i = 0; i < l.entries.size(); ++i) {
        if (Lower(l.entries[i]).compare(0, p.size(), p) == 0) {
            l.selection = static_cast<int>(i);
            return l.selection;
        }
    }
    return -1;
}

int FontDialogListSelection(WindowHandle dialog, int id) {
    return F(dialog).lists[id].selection;
}

std::u16string FontDialogListText(WindowHandle dialog, int id, int index) {
    const List& l = F(dialog).lists[id];
    // Covers the -1 of an empty selection too, so a caller can pass FontDialogListSelection's
    // result straight in.
    if (index < 0 || index >= static_cast<int>(l.entries.size())) return {};
    return l.entries[static_cast<std::size_t>(index)];
}

bool FontDialogIsChecked(WindowHandle dialog, int id) {
    return F(dialog).checks[id];
}
void FontDialogSetCheck(WindowHandle dialog, int id, bool checked) {
    F(dialog).checks[id] = checked;
}
void FontDialogSetText(WindowHandle dialog, int id, const char16_t* text) {
    F(dialog).texts[id] = text ? text : u"";
}
void FontDialogSetFont(WindowHandle dialog, int id, FontHandle font) {
    F(dialog).fonts[id] = font;
}

void FontDialogFocus(WindowHandle dialog, int id) {
    FontControls& f = F(dialog);
    const int old = f.focus;
    // Focusing the same control again must not repeat the notifications.
    if (old == id) return;
    // Stored before the handlers run, so one that asks for the focus already sees the new control.
    f.focus = id;
    // Lists report losing and gaining the focus, as the platform's do.
    if (f.lists.count(old)) fake::UseControl(dialog, old);
    // An id counts as a list once it has an entry in lists, either from OpenFontControls or from a
    // first access. The loser is told before the gainer.
    if (f.lists.count(id)) fake::UseControl(dialog, id);
}

// ---- About controls ----------------------------------------------------------------------------

WindowHandle AboutControl(WindowHandle dialog, int id) {
    for (auto& [window, b] : S().buttons)
        if (b.dialog == dialog && b.id == id) return window;
    return nullptr;
}
SurfaceHandle AboutControlDC(WindowHandle control) {
    return fake::TakeControlSurface(control);
}
// Each surface from AboutControlDC has to come back through here, because the window host counts
// those still held.
void AboutReleaseControlDC(WindowHandle, SurfaceHandle surface) {
    fake::GiveBackControlSurface(surface);
}
FontHandle AboutControlFont(WindowHandle control) {
    return S().buttons[control].font;
}
void AboutSetControlFont(WindowHandle control, FontHandle font, bool) {
    S().buttons[control].font = font;
}
std::u16string AboutControlText(WindowHandle control, int limit) {
    const std::u16string& c = S().buttons[control].caption;
    // A negative limit counts as 0 and gives an empty text; a limit of 5 on "Visit us" gives
    // "Visit".
    return c.substr(0, static_cast<std::size_t>(std::max(0, limit)));
}
void AboutResizeControl(WindowHandle control, std::int32_t width, std::int32_t height) {
    S().buttons[control].size = {width, height};
}

// On a null argument the result is false and out is left untouched.
bool DescribeFont(FontHandle font, FontDescription* out) {
    if (font == nullptr || out == nullptr) return false;
    *out = {font->face, font->height, font->weight, S().underlined.count(font) > 0};
    return true;
}
FontHandle CreateFontFrom(const FontDescription& d) {
    if (S().failFontFrom) {
        // Cleared before returning, so only this one call fails and the next creates a font again.
        S().failFontFrom = false;
        return nullptr;
    }
    FontHandle f = CreateFont(d.face.c_str(), d.height, d.weight);
    if (d.underline) S().underlined.insert(f);
    return f;
}

std::int32_t EdgeWidth() {
    return fake::kEdge;
}
std::int32_t EdgeHeight() {
    return fake::kEdge;
}

void SetHandCursor(WindowHandle control) {
    S().buttons[control].hand = true;
}

namespace fake {

void OpenFontControls(WindowHandle dialog, std::vector<int> sortedLists) {
    FontControls& f = F(dialog);
    // Drops whatever an earlier dialog with the same handle left behind. This has to precede the
    // sorted flags, which it would otherwise wipe.
    f = FontControls{};
    for (int id : sortedLists) f.lists[id].sorted = true;
}
std::vector<std::u16string> ListEntries(WindowHandle dialog, int id) {
    return F(dialog).lists[id].entries;
}
int ListSelection(WindowHandle dialog, int id) {
    return F(dialog).lists[id].selection;
}
// Going from list 1 to list 2 calls the handler three times: for 1 losing the focus, for 2 gaining
// it with its old selection still in place, then for 2 with the new one. The index is stored
// unchecked.
void ClickListEntry(WindowHandle dialog, int id, int index) {
    FontDialogFocus(dialog, id);
    F(dialog).lists[id].selection = index;
    UseControl(dialog, id);
}
void ClickRadio(WindowHandle dialog, int id, std::vector<int> others) {
    FontControls& f = F(dialog);
    // The others are cleared first, so id ends up checked even if it is listed among them. The
    // handler runs only once the whole group is settled. The focus does not move.
    for (int o : others) f.checks[o] = false;
    f.checks[id] = true;
    UseControl(dialog, id);
}
bool IsControlChecked(WindowHandle dialog, int id) {
    return F(dialog).checks[id];
}
std::u16string ControlText(WindowHandle dialog, int id) {
    return F(dialog).texts[id];
}
FontHandle ControlFont(WindowHandle dialog, int id) {
    return F(dialog).fonts[id];
}
int FocusedControl(WindowHandle dialog) {
    return F(dialog).focus;
}

WindowHandle OpenAboutControls(WindowHandle dialog, int buttonId, const std::u16string& caption,
                               FontHandle buttonFont) {
    WindowHandle w = MakeChildWindow(dialog);
    Button& b = S().buttons[w];
    b = Button{dialog, buttonId, caption, buttonFont, {}, false};
    return w;
}
void HoverOver(WindowHandle control) {
    Button& b = S().buttons[control];
    // The hand appears only when something calls SetHandCursor; a true answer here just leaves the
    // cursor as it is.
    if (!HoverControl(b.dialog, b.id)) b.hand = false;  // the arrow
}
Size ControlSize(WindowHandle control) {
    return S().buttons[control].size;
}
bool HandCursorShown(WindowHandle control) {
    return S().buttons[control].hand;
}
FontHandle ButtonFont(WindowHandle control) {
    return S().buttons[control].font;
}
void FailNextFontFrom() {
    S().failFontFrom = true;
}
bool IsUnderlined(FontHandle font) {
    return S().underlined.count(font) > 0;
}
void ResetDialogControls() {
    // Also forgets the underline marks and a pending font failure. The fonts themselves are not
    // released here.
    S() = State{};
}

}  // namespace fake
}  // namespace tavrel
