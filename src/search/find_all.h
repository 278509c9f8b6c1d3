// Find All: every match of the pattern in the volume, in one list (the Search Results dialog).
//
// FindAllMatches walks articles 1 to 47 in order and each article as Search Again walks it from
// its start: items in order, each from its last byte back, every match once, the next one from
// the byte before the last one's first byte. It reads the kept article texts and changes nothing.
// The dialog lays each article with matches out at the main view's width and font (a view of its
// own, borrowing the kept text), and shows one row per match: the line that holds the match's
// last byte as the view draws it, the matched characters marked, under a heading row with the
// article's title. Choosing a row closes the dialog and shows the match as a search hit
// (search/search.h), a switch like any other; the chosen match is remembered, and the next Find
// All with the same pattern opens on it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"
#include "platform/result_list_controls.h"

namespace tavrel {

struct TextView;

// More rows than this are not listed; the summary says the search stopped there.
inline constexpr int kFindAllLimit = 10000;

struct FoundMatch {
    std::uint16_t article;
    std::uint16_t offset;  // of the match's last byte, as FindPattern reports it
    std::uint16_t length;
    bool operator==(const FoundMatch&) const = default;
};

struct FoundMatches {
    std::vector<FoundMatch> matches;  // in search order
    int articles = 0;                 // how many articles hold them
    bool stopped = false;             // `limit` was reached with more to find
    bool noMemory = false;            // an item list could not be had (already reported)
};

// g_app.SearchString through the volume; nothing for an empty pattern.
FoundMatches FindAllMatches(int limit = kFindAllLimit);

// The list's rows for `found`: a heading per article, then its matches. `rowMatch` gets, row for
// row, the index of the match in found.matches, or -1 for a heading. Lines are laid out as in
// `like` (its surface, font and size); without it a row holds the matched bytes alone.
std::vector<ResultRow> BuildResultRows(const FoundMatches& found, const TextView* like,
                                       std::vector<int>* rowMatch);
// The summary line: "12 matches in 3 articles", or that the search stopped at the limit.
std::u16string FindAllSummary(const FoundMatches& found);

// The Search dialog's Find All with the pattern already stored: "Not Found!" (owned by `owner`)
// and false when there is nothing; otherwise true, and ShowFindAllResults can run once the
// Search dialog has gone.
bool PrepareFindAll(WindowHandle owner);
// Runs the Search Results dialog over `owner` for what PrepareFindAll found; a chosen row is
// then shown in the main window.
void ShowFindAllResults(WindowHandle owner);

DialogHandlers FindAllHandlers();
// Forgets the results and the chosen match (a new session, a test).
void ResetFindAll();

}  // namespace tavrel
