// The search box's editing rules over a plain buffer, for the Search dialog's box widget.
//
// The box holds at most 33 characters in visual order, the order of the article text the pattern
// is compared with. With Scroll Lock off it is a right-to-left field: a typed letter key becomes
// a Hebrew letter (search/key_map.h) inserted before the caret, so text runs from right to left;
// Backspace removes the character right of the caret, Delete the one left of it, Home goes to the
// right end and End to the left end. Digits are inserted as a plain field inserts them, left to
// right. With Scroll Lock on it is a plain Latin field. Selections are kept as start <= end;
// an empty selection is the caret.
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "platform/input.h"

namespace tavrel {

inline constexpr int kSearchBoxLimit = 33;
// The character Backspace types.
inline constexpr char16_t kBackspace = 0x08;

struct SearchBox {
    char16_t text[kSearchBoxLimit + 1];  // NUL-terminated
    int length;
    int selStart, selEnd;
};

// The box as the dialog opens: the pattern (g_app.SearchString) shown in the current letter base,
// letter for letter in stored order, all of it selected.
void LoadSearchBox(SearchBox& box);
// Replaces the text (cut to 33 characters) and selects all of it.
void SetSearchBoxText(SearchBox& box, const char16_t* text);

// Replaces the selection with `ch` and leaves the caret before it (right-to-left insertion).
// false, and nothing changes, when the box is full.
bool InsertBeforeCaret(SearchBox& box, char16_t ch);

// A typed character (Backspace is kBackspace) with the current letter base and Scroll Lock state.
void SearchBoxChar(SearchBox& box, char16_t ch, std::int32_t letterBase, bool scrollLock);
// A key press: Home, End, Left, Right and Delete; `shift` with Delete passes it on as a plain
// field's Delete. Other keys change nothing.
void SearchBoxKey(SearchBox& box, Key key, bool shift, bool scrollLock);
// A click on the alphabet picture's cell `cell` (search/key_map.h): its letter or the space
// inserted before the caret. Cells outside 0..27 insert nothing.
void InsertPictureCell(SearchBox& box, int cell, std::int32_t letterBase);

// Enter in the dialog: the box becomes the pattern (StorePattern). With a pattern, SearchNext runs
// with `owner`; when it finds nothing the box's text is selected for correction and false says
// the dialog stays open. true: close the dialog (a match was shown, or the pattern is empty).
bool SearchFromBox(SearchBox& box, WindowHandle owner);

}  // namespace tavrel
