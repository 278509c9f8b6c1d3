// The keyboard focus of the Choose Section list; see index_focus.h.
#include "chooser/index_focus.h"

#include "content/index_data.h"

namespace tavrel {
namespace {

// The focus is stored as this number plus one, so 1 means lines[0] and 0 means no focus. Unlike a
// place among the visible entries, it does not shift when a group above opens or closes.
int LineIndex(const IndexView* view, const IndexLine* line) {
    return static_cast<int>(line - view->lines);
}

// The visible lines before `line` (where it stands in the scrolled list).
int VisibleBefore(const IndexView* view, const IndexLine* line) {
    // Counted in visible lines, the same unit as topLine, so the two can be compared.
    int n = 0;
    for (const IndexLine* p = view->lines; p < line && p->kind != 0; ++p)
        if (p->kind & kIndexVisible) ++n;
    return n;
}

}  // namespace

// True only when the entry fits whole. With a height of 50 and lines of 20, two lines fit; an
// entry ending on the third is not shown.
bool IndexEntryShown(const IndexView* view, const IndexEntryInfo& entry) {
    if (view == nullptr || view->lines == nullptr) return false;
    // The paint's walk: from the first line shown while the lines fit.
    const IndexLine* p = view->lines;
    for (std::uint16_t passed = 0; passed < view->topLine && p->kind != 0; ++p)
        if (p->kind & kIndexVisible) ++passed;
    while (p->kind != 0 && !(p->kind & kIndexVisible)) ++p;
    // The first drawn line already lies past the entry's start, so the entry is cut off at the top
    // or wholly above.
    if (p > entry.first) return false;
    std::int32_t room = view->height;
    for (; p->kind != 0 && room >= p->height; ++p) {
        if (!(p->kind & kIndexVisible)) continue;
        room -= p->height;
        if (p + 1 == entry.end) return true;
    }
    return false;
}

// Turns the stored line number back into a place among the visible entries; -1 also when the
// focused entry is now hidden in a closed group.
int FocusedIndexEntry(IndexView* view) {
    if (view == nullptr || view->focusEntry <= 0) return -1;
    const std::vector<IndexEntryInfo> entries = VisibleIndexEntries(view);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (LineIndex(view, entries[i].first) + 1 == view->focusEntry) return static_cast<int>(i);
    return -1;
}

void SetIndexFocus(IndexView* view, int index) {
    if (view == nullptr) return;
    const std::vector<IndexEntryInfo> entries = VisibleIndexEntries(view);
    view->focusEntry = index >= 0 && index < static_cast<int>(entries.size())
                           ? LineIndex(view, entries[static_cast<std::size_t>(index)].first) + 1
                           : 0;
}

// Prefers the current article if it shows whole, otherwise takes the first entry that does; with
// none, the focus is cleared.
void StartIndexFocus(IndexView* view, std::uint16_t current) {
    if (view == nullptr) return;
    const std::vector<IndexEntryInfo> entries = VisibleIndexEntries(view);
    int first = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!IndexEntryShown(view, entries[i])) continue;
        if (first < 0) first = static_cast<int>(i);
        const std::uint16_t id = entries[i].first->id;
        if ((id & kIndexArticle) && (id & kIndexNumberMask) == current) {
            SetIndexFocus(view, static_cast<int>(i));
            return;
        }
    }
    SetIndexFocus(view, first);
}

void MoveIndexFocus(IndexView* view, bool forward) {
    if (view == nullptr) return;
    const std::vector<IndexEntryInfo> entries = VisibleIndexEntries(view);
    const int n = static_cast<int>(entries.size());
    if (n == 0) return;
    const int at = FocusedIndexEntry(view);
    // Wraps at both ends. Adding n - 1 steps back without going negative: from 0 of 5 entries, (0
    // + 4) % 5 = 4. Without a focus, forward starts at the first entry and backward at the last.
    const int next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
    SetIndexFocus(view, next);
    const IndexEntryInfo& entry = entries[static_cast<std::size_t>(next)];
    // Scroll a line at a time toward the entry until it shows whole (or the list ends).
    const int top = VisibleBefore(view, entry.first);
    // An entry taller than the list never shows whole, so the guard limits the scrolling to
    // visibleCount + 1 turns.
    for (int guard = 0; guard <= view->visibleCount && !IndexEntryShown(view, entry); ++guard) {
        const std::uint16_t before = view->topLine;
        ScrollIndex(view, top < view->topLine ? -1 : 1, 0, true);
        if (view->topLine == before) break;
    }
    PaintIndex(view, true);
}

// Moves a focus that is no longer shown whole to the nearest end of what is. With entries 4 to 9
// shown, a focus on 2 goes to 4 and one on 12 goes to 9; a lost focus goes to 4. It does not draw,
// so callers paint afterwards.
void KeepIndexFocusShown(IndexView* view) {
    if (view == nullptr) return;
    const std::vector<IndexEntryInfo> entries = VisibleIndexEntries(view);
    const int at = FocusedIndexEntry(view);
    if (at >= 0 && IndexEntryShown(view, entries[static_cast<std::size_t>(at)])) return;
    int firstShown = -1, lastShown = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (IndexEntryShown(view, entries[i])) {
            if (firstShown < 0) firstShown = static_cast<int>(i);
            lastShown = static_cast<int>(i);
        }
    SetIndexFocus(view, at >= 0 && at > lastShown ? lastShown : firstShown);
}

// Returns the article number plus one, so that even number 0 differs from 0 for "nothing done";
// the caller subtracts it again. -1 means a group was opened or closed.
int ActivateIndexEntry(IndexView* view, int index) {
    const std::vector<IndexEntryInfo> entries = VisibleIndexEntries(view);
    if (view == nullptr || index < 0 || index >= static_cast<int>(entries.size())) return 0;
    IndexLine* first = const_cast<IndexLine*>(entries[static_cast<std::size_t>(index)].first);
    if (first->id & kIndexArticle) return 1 + (first->id & kIndexNumberMask);
    if (!(first->id & kIndexGroup)) return 0;
    // Toggling moves the entries below the heading, so the focus is checked after it and before
    // the paint.
    ToggleGroup(view, first);
    KeepIndexFocusShown(view);
    PaintIndex(view, true);
    return -1;
}

}  // namespace tavrel
