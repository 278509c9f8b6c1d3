// History: Back and Forward through the articles visited in this session, each with its place.
//
// A list of places (article and top row), oldest first, and the one being shown. Every switch of
// the main view (a link, the back link, Next and Previous, This Week, the index, a search hit, a
// Find All row, a second start's This Week) records the place it left and the article it
// reached; a switch after going back drops the places ahead, as a browser does. Back and Forward
// switch without recording and without a back link. The list is separate from the back link's
// one step (PreviousLesson, PreviousPosition), which keeps its own meaning, and is not stored.
//
// The list itself is plain data with pure steps (tested as such); the functions at the end drive
// it for the main window: the switch, the Go menu's "Back" and "Forward" items, enabled only
// when there is somewhere to go.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace tavrel {

// At most this many Back steps: the list holds one place more, the one shown.
inline constexpr int kHistorySteps = 100;

struct HistoryPlace {
    std::uint16_t article;
    std::uint16_t topRow;
    bool operator==(const HistoryPlace&) const = default;
};

struct History {
    HistoryPlace places[kHistorySteps + 1];
    int count = 0;    // 0: nothing recorded yet (the first switch records where it started)
    int current = 0;  // the place shown, when count > 0
};

// A switch from `from` (the article left, at the row it showed) to `to` (at its first row): the
// places after the current one are dropped, `from` updates the current place (or starts the list),
// `to` becomes the new current place. The oldest place goes when the list is full.
void HistoryRecord(History& history, HistoryPlace from, HistoryPlace to);
// Where Back (delta -1) or Forward (+1) goes from the place shown, now at `shownRow`: the target
// place, or nothing (article 0) at the ends. Only HistoryMoved commits the step.
HistoryPlace HistoryTarget(const History& history, int delta);
// The step to HistoryTarget was made: the place left keeps `shownRow`, the target is current.
void HistoryMoved(History& history, int delta, std::uint16_t shownRow);
bool HistoryCanGo(const History& history, int delta);

// ---- the main window's history --------------------------------------------------------------

// Forgets every place (a new main window starts with none) and updates the Go menu.
void ResetHistory();
// Called by the view's one switch after it succeeded; ignored while Back or Forward switches.
void RecordArticleSwitch(HistoryPlace from, HistoryPlace to);
// Back (delta -1) and Forward (+1): the switch to the place recorded, as any switch is shown
// (repaint, scroll bar, Bookmark mark, the title announced). 0, or 1 when there is nowhere to go
// or the article cannot be loaded (the list then stays where it was).
int StepHistory(WindowHandle window, int delta);
// "Back" and "Forward" in the Go menu enabled as far as there is somewhere to go.
void UpdateHistoryMenu(WindowHandle window);
// The main window's list, for tests.
const History& MainHistory();

}  // namespace tavrel
