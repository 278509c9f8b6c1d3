// The search box's editing rules.
#include "search/search_box.h"

#include <cstring>

#include "content/article_format.h"
#include "search/key_map.h"
#include "search/matcher.h"
#include "search/search.h"
#include "settings/app_state.h"

namespace tavrel {
namespace {

// Clamps `at` to 0..length, so callers may pass one step too far: Left at position 0 asks for -1
// and stays at 0. Setting both ends drops the selection.
void Caret(SearchBox& box, int at) {
    if (at < 0) at = 0;
    if (at > box.length) at = box.length;
    box.selStart = box.selEnd = at;
}

// Removes the selected characters; the caret stands where they were.
void DeleteSelection(SearchBox& box) {
    // With "ABCDE" and the selection 1..3, the three units "DE" and the NUL move down to 1,
    // leaving "ADE" and a length of 3. An empty selection changes nothing.
    const int removed = box.selEnd - box.selStart;
    std::memmove(box.text + box.selStart, box.text + box.selEnd,
                 (box.length - box.selEnd + 1) * sizeof(char16_t));
    box.length -= removed;
    box.selEnd = box.selStart;
}

// InsertBeforeCaret's left-to-right twin: the caret ends after `ch`.
bool InsertAfterCaret(SearchBox& box, char16_t ch) {
    // The selected characters are about to go, so they don't count: a full box of 33 with one
    // selected still takes a character. The test comes before the deletion so that a refusal
    // leaves the box untouched.
    if (box.length - (box.selEnd - box.selStart) + 1 > kSearchBoxLimit) return false;
    DeleteSelection(box);
    // The tail moves up with its NUL, which keeps the text terminated; the ranges overlap, hence
    // memmove. "AB" with the caret at 1 becomes "AXB" for an X.
    std::memmove(box.text + box.selStart + 1, box.text + box.selStart,
                 (box.length - box.selStart + 1) * sizeof(char16_t));
    box.text[box.selStart] = ch;
    ++box.length;
    Caret(box, box.selStart + 1);
    return true;
}

// A plain field's Backspace and Delete: the selection, else the character left or right of the
// caret.
void PlainErase(SearchBox& box, bool left) {
    // An empty selection is widened by one character, so one deletion serves both cases; an
    // existing selection goes whichever way `left` points. The two guards keep the widened range
    // inside the text.
    if (box.selStart == box.selEnd) {
        if (left && box.selStart == 0) return;
        if (!left && box.selEnd >= box.length) return;
        if (left)
            --box.selStart;
        else
            ++box.selEnd;
    }
    DeleteSelection(box);
}

// Control characters other than Backspace are dropped, so they never enter the text.
void PlainChar(SearchBox& box, char16_t ch) {
    if (ch == kBackspace)
        PlainErase(box, true);
    else if (ch >= 0x20)
        InsertAfterCaret(box, ch);
}

}  // namespace

void SetSearchBoxText(SearchBox& box, const char16_t* text) {
    int n = 0;
    // Stops at 33 units at the latest, which leaves the buffer's last place for the NUL. A null
    // `text` gives an empty box.
    for (; text != nullptr && text[n] != 0 && n < kSearchBoxLimit; ++n) box.text[n] = text[n];
    box.text[n] = 0;
    box.length = n;
    box.selStart = 0;
    box.selEnd = n;
}

void LoadSearchBox(SearchBox& box) {
    const auto* pattern = reinterpret_cast<const std::uint8_t*>(g_app.SearchString);
    const auto count = static_cast<std::int32_t>(strnlen(g_app.SearchString, kSearchBoxLimit));
    // Stored order, whatever the Reverse option says.
    const char16_t* shown =
        ConvertRun(pattern, nullptr, &g_convBuffer, count, g_app.font.FontAsciiBase, false);
    SetSearchBoxText(box, shown);
}

bool InsertBeforeCaret(SearchBox& box, char16_t ch) {
    if (!InsertAfterCaret(box, ch)) return false;
    // The insertion left the caret after `ch`; stepping back puts the next letter to its left.
    // Typing A then B into an empty box stores "BA", caret at 0.
    Caret(box, box.selStart - 1);
    return true;
}

void SearchBoxChar(SearchBox& box, char16_t ch, std::int32_t letterBase, bool scrollLock) {
    if (scrollLock) return PlainChar(box, ch);
    if (std::optional<char16_t> mapped = MapTypedKey(ch, letterBase)) {
        InsertBeforeCaret(box, *mapped);
        return;
    }
    // Letters are inserted to the right of the caret, so the one typed last is the one erased
    // here.
    if (ch == kBackspace) return PlainErase(box, false);  // the character right of the caret
    PlainChar(box, ch);                                   // digits, control characters
}

void SearchBoxKey(SearchBox& box, Key key, bool shift, bool scrollLock) {
    // The else-if chain swaps Home and End just once. Left and Right need no swap, as the buffer
    // is in visual order.
    if (!scrollLock) {
        if (key == Key::Home)
            key = Key::End;
        else if (key == Key::End)
            key = Key::Home;
        else if (key == Key::Delete && !shift)
            return PlainErase(box, true);  // left of the caret
    }
    switch (key) {
        case Key::Home:
            return Caret(box, 0);
        case Key::End:
            return Caret(box, box.length);
        case Key::Left:
            // A selection collapses to its edge on the arrow's side without a further step: from
            // 2..5, Left goes to 2 and Right to 5.
            return Caret(box, box.selStart == box.selEnd ? box.selStart - 1 : box.selStart);
        case Key::Right:
            return Caret(box, box.selStart == box.selEnd ? box.selEnd + 1 : box.selEnd);
        case Key::Delete:
            return PlainErase(box, false);
        default:
            return;
    }
}

void InsertPictureCell(SearchBox& box, int cell, std::int32_t letterBase) {
    const char16_t ch = PictureCellCharacter(cell, letterBase);
    if (ch != 0) InsertBeforeCaret(box, ch);
}

bool SearchFromBox(SearchBox& box, WindowHandle owner) {
    StorePattern(box.text);
    // SearchNext also returns 0 for an empty pattern, so that case is tested first and closes the
    // dialog. The new pattern stays stored even when the search finds nothing.
    if (g_app.SearchString[0] != 0 && SearchNext(owner) == 0) {
        box.selStart = 0;
        box.selEnd = box.length;
        return false;
    }
    return true;
}

}  // namespace tavrel
