// Result-list family: what the Search Results dialog's handlers need from its window.
//
// The dialog (layout resources/dialog_layout.h) holds a one-line summary and the list. The list
// keeps no text of its own making: the reader hands it every row as drawn (stored order, drawn
// left to right with no bidi, in the font it is given), the characters to mark in it, and what a
// screen reader says of it. Heading rows stand for an article and cannot be chosen. The list's
// keys and the mouse move the selection as in any list; Enter, Space and a double click on a row
// are the dialog's ok handler, Esc its cancel handler.
#pragma once

#include <string>
#include <vector>

#include "platform/handles.h"

namespace tavrel {

struct ResultRow {
    std::u16string text;     // as drawn, left to right
    int markStart, markEnd;  // the marked characters of `text`, end exclusive; equal: none
    std::u16string spoken;   // the row's accessible name, in reading order
    bool heading;            // an article's title: shown, never selected
};

void SetResultRows(WindowHandle dialog, int id, const std::vector<ResultRow>& rows);
// The rows' face and height: a positive CreateFont height (the cell height in pixels), as the
// search box takes it.
void SetResultListFont(WindowHandle dialog, int id, const char16_t* face, int cellHeight);
// Selects row `row` (not a heading), brings it into sight and gives the list the keyboard.
void SelectResultRow(WindowHandle dialog, int id, int row);
// The selected row, or -1.
int SelectedResultRow(WindowHandle dialog, int id);
// The text of a static control of the dialog (the summary).
void SetResultSummary(WindowHandle dialog, int id, const std::u16string& text);

}  // namespace tavrel
