// The keyboard focus of the Choose Section list: one entry at a time, shown with a ring (the
// view's focusEntry). Tab and Shift+Tab move it from entry to entry, scrolling as far as needed to
// show it; the list's own scrolling keys keep scrolling and the focus then stays on a shown entry;
// Space does to the focused entry what a click on it does. The dialog opens with the focus on the
// current article's entry (revealed for it), else on the first entry shown.
#pragma once

#include <vector>

#include "chooser/accessible_index.h"
#include "chooser/index_view.h"

namespace tavrel {

// The focused entry's index in VisibleIndexEntries(view), or -1.
int FocusedIndexEntry(IndexView* view);
// Focuses the visible entry `index` (-1: none) without scrolling or painting.
void SetIndexFocus(IndexView* view, int index);
// At the dialog's start: the entry of article `current` when it is shown, else the first shown.
void StartIndexFocus(IndexView* view, std::uint16_t current);
// Tab (forward) or Shift+Tab: the next (previous) visible entry, round from the last to the
// first; scrolls so that it is shown whole and repaints.
void MoveIndexFocus(IndexView* view, bool forward);
// After the list scrolled or was laid out again: a focus no longer shown goes to the nearest
// entry shown (the first below a focus scrolled off the top, the last above one off the bottom).
void KeepIndexFocusShown(IndexView* view);
// Whether entry `entry` is drawn whole from the current top line.
bool IndexEntryShown(const IndexView* view, const IndexEntryInfo& entry);
// 1 + the article number when the entry is an article (the choice), -1 when it is a group
// heading (toggled and repainted), 0 when there is no such entry.
int ActivateIndexEntry(IndexView* view, int index);

}  // namespace tavrel
