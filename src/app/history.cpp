// The history list's steps and the main window's Back and Forward.
#include "app/history.h"

#include <algorithm>

#include "platform/window.h"
#include "resources/menu.h"
#include "settings/app_state.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {

void HistoryRecord(History& h, HistoryPlace from, HistoryPlace to) {
    // An empty list first gets slot 0, so that `from` has a place to go; otherwise `from`
    // overwrites the current place and so refreshes its row.
    if (h.count == 0) h.count = 1, h.current = 0;
    h.places[h.current] = from;
    h.count = h.current + 1;  // the places ahead are dropped
    // Stepping on from index 100 makes count 101, which leaves no slot for `to`. Shifting
    // everything down by one drops the oldest place, count falls to 100 and `to` lands in slot
    // 100.
    if (h.count == kHistorySteps + 1) {
        std::copy(h.places + 1, h.places + h.count, h.places);
        --h.count;
    }
    h.places[h.count++] = to;
    h.current = h.count - 1;
}

bool HistoryCanGo(const History& h, int delta) {
    const int target = h.current + delta;
    return h.count > 0 && delta != 0 && target >= 0 && target < h.count;
}

HistoryPlace HistoryTarget(const History& h, int delta) {
    return HistoryCanGo(h, delta) ? h.places[h.current + delta] : HistoryPlace{0, 0};
}

void HistoryMoved(History& h, int delta, std::uint16_t shownRow) {
    if (!HistoryCanGo(h, delta)) return;
    // The row must be written before `current` moves, or it would land on the target instead of
    // the place being left.
    h.places[h.current].topRow = shownRow;
    h.current += delta;
}

namespace {
History g_history;
bool g_stepping = false;  // Back or Forward is switching: that switch is not a new place
}  // namespace

const History& MainHistory() {
    return g_history;
}

void ResetHistory() {
    g_history = History{};
    g_stepping = false;
    UpdateHistoryMenu(g_app.mainWindow);
}

void RecordArticleSwitch(HistoryPlace from, HistoryPlace to) {
    // Recording a Back step would cut off the places ahead, and Forward would have nowhere to go.
    if (g_stepping) return;
    HistoryRecord(g_history, from, to);
    UpdateHistoryMenu(g_app.mainWindow);
}

int StepHistory(WindowHandle window, int delta) {
    const HistoryPlace target = HistoryTarget(g_history, delta);
    if (target.article == 0) return 1;
    // Read before the switch, because afterwards the view's top row belongs to the target article.
    const std::uint16_t shownRow = g_app.view ? g_app.view->topRow : 0;
    g_stepping = true;
    const int failed = GoToArticle(window, target.article, target.topRow, false);
    g_stepping = false;
    // `current` has not moved yet, so a failed switch leaves the list as it was.
    if (failed != 0) return 1;
    HistoryMoved(g_history, delta, shownRow);
    UpdateHistoryMenu(window);
    return 0;
}

void UpdateHistoryMenu(WindowHandle window) {
    MenuHandle menu = window ? GetMenu(window) : nullptr;
    if (menu == nullptr) return;
    SetMenuItemEnabled(menu, kCmdBack, HistoryCanGo(g_history, -1));
    SetMenuItemEnabled(menu, kCmdForward, HistoryCanGo(g_history, 1));
}

}  // namespace tavrel
