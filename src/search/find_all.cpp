// Find All: the matches of the whole volume, their rows, and the Search Results dialog.
#include "search/find_all.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "content/article_format.h"
#include "content/articles.h"
#include "content/reading_order.h"
#include "content/records.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "resources/dialog_layout.h"
#include "search/matcher.h"
#include "search/search.h"
#include "settings/app_state.h"
#include "view/layout.h"
#include "view/render.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

constexpr std::size_t kPatternBytes = sizeof g_app.SearchString;
constexpr std::int32_t kUnicodeBase = 0x5D0;  // what a screen reader is given, whatever is shown

std::size_t PatternLength() {
    return strnlen(g_app.SearchString, kPatternBytes - 1);
}

}  // namespace

FoundMatches FindAllMatches(int limit) {
    FoundMatches out;
    const auto* pattern = reinterpret_cast<const std::uint8_t*>(g_app.SearchString);
    const std::size_t k = PatternLength();
    if (k == 0) return out;
    for (int a = 1; a <= kArticleCount; ++a) {
        std::size_t size = 0;
        const std::uint8_t* text = KeptRecordText(a, nullptr, &size);
        if (text == nullptr) continue;  // an article that cannot be loaded is passed over
        // Most articles hold no match: the matcher's whole-text search says so at the cost of
        // a Search Again miss, without an item list.
        std::uint16_t firstLength = 0;
        if (FindPatternInText(text, size, 0, &firstLength) == 0) continue;
        bool failed = false;
        ItemNode* items = SplitParagraphs(text, &failed);
        if (failed) {
            out.noMemory = true;
            return out;
        }
        const std::size_t before = out.matches.size();
        // Each item from its last byte back; after a match, from the byte before its first byte,
        // as Search Again goes on from a match it showed.
        for (ItemNode* item = items; item != nullptr && !out.stopped; item = item->next) {
            const std::uint8_t* first = item->start + 2;
            const std::uint8_t* last = item->end - 1;
            std::uint16_t length = 0;
            while (const std::uint8_t* m = MatchBackward(first, pattern, k, last, &length)) {
                if (static_cast<int>(out.matches.size()) >= limit) {
                    out.stopped = true;
                    break;
                }
                out.matches.push_back(
                    {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(m - text), length});
                last = m - length;
            }
        }
        FreeItemList(items);
        if (out.matches.size() != before) ++out.articles;
        if (out.stopped) break;
    }
    return out;
}

namespace {

// `count` stored bytes as the view draws them, left to right.
std::u16string Drawn(const std::uint8_t* bytes, std::int32_t count, bool hebrew) {
    const bool reverse = hebrew && (g_app.Flags & kFlagReverse) != 0;
    const char16_t* chars = ConvertRun(bytes, nullptr, &g_convBuffer, count,
                                       hebrew ? g_app.font.FontAsciiBase : kNoMapping, reverse);
    return chars ? std::u16string(chars, static_cast<std::size_t>(count)) : std::u16string();
}

// `count` stored bytes in reading order, Hebrew as Unicode letters.
std::u16string Spoken(const std::uint8_t* bytes, std::int32_t count, bool hebrew) {
    const char16_t* chars =
        ConvertRun(bytes, nullptr, &g_convBuffer, count, hebrew ? kUnicodeBase : kNoMapping, false);
    if (chars == nullptr) return {};
    std::u16string s(chars, static_cast<std::size_t>(count));
    if (hebrew) ToReadingOrder(s.data(), s.size());
    return s;
}

std::u16string Number(unsigned n) {
    std::u16string s;
    do {
        s.insert(s.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n != 0);
    return s;
}

// The heading of an article: its title as drawn, and spoken.
ResultRow HeadingRow(const std::uint8_t* text, std::uint16_t article) {
    TitleRecord title{}, subtitle{};
    FindTitles(text, &title, &subtitle);
    ResultRow row{};
    row.heading = true;
    if (title.bytes != nullptr && title.length > 0) {
        const bool hebrew = (title.attr & kAttrHebrew) != 0;
        row.text = Drawn(title.bytes, title.length, hebrew);
        row.spoken = Spoken(title.bytes, title.length, hebrew);
    } else {
        row.text = row.spoken = u"Article " + Number(article);
    }
    return row;
}

// The line of `laidOut` holding byte `offset`, found as ScrollToOffset finds it; null for none
// (a match on a link's number bytes, or no layout).
const LineRecord* LineHolding(const TextView* laidOut, std::uint16_t offset) {
    if (laidOut == nullptr || laidOut->lines == nullptr) return nullptr;
    for (const LineRecord* line = laidOut->lines; line->attr != 0; ++line)
        if (line->offset <= offset && offset <= line->offset + line->length) return line;
    return nullptr;
}

// A match's row: the line that holds its last byte, the part of the match in it marked; without
// a line, the match's bytes alone.
ResultRow MatchRow(const std::uint8_t* text, const TextView* laidOut, const FoundMatch& m,
                   const std::u16string& title) {
    const int first = m.offset - m.length + 1, end = m.offset + 1;
    int from = first, count = m.length;
    bool hebrew = true;
    if (const LineRecord* line = LineHolding(laidOut, m.offset)) {
        from = line->offset;
        count = line->length;
        hebrew = (line->attr & kAttrHebrew) != 0;
    } else {
        // The item's attribute byte says how its bytes are drawn.
        std::size_t pos = 0;
        ArticleItem item{};
        while (NextItem(text, pos, item))
            if (item.text + item.length >= text + end) break;
        hebrew = (item.attr & kAttrHebrew) != 0;
    }
    ResultRow row{};
    row.text = Drawn(text + from, count, hebrew);
    int markStart = std::max(first, from) - from;
    int markEnd = std::min(end, from + count) - from;
    if (markEnd < markStart) markStart = markEnd = 0;
    if (hebrew && (g_app.Flags & kFlagReverse) != 0)
        std::tie(markStart, markEnd) = std::make_pair(count - markEnd, count - markStart);
    row.markStart = markStart;
    row.markEnd = markEnd;
    row.spoken = title + u", " + Spoken(text + from, count, hebrew);
    return row;
}

}  // namespace

std::vector<ResultRow> BuildResultRows(const FoundMatches& found, const TextView* like,
                                       std::vector<int>* rowMatch) {
    std::vector<ResultRow> rows;
    if (rowMatch) rowMatch->clear();
    TextView* scratch = nullptr;
    if (like != nullptr && like->dc != nullptr && !found.matches.empty()) {
        const Rect area{like->left, like->top, like->left + like->width, like->top + like->height};
        scratch = CreateTextView(like->dc, &area, like->font, 0);
    }
    const std::vector<FoundMatch>& matches = found.matches;
    for (std::size_t i = 0; i < matches.size();) {
        const std::uint16_t article = matches[i].article;
        const std::uint8_t* text = KeptRecordText(article, nullptr);
        std::size_t end = i;
        while (end < matches.size() && matches[end].article == article) ++end;
        if (text == nullptr) {  // gone since the search: its matches cannot be shown
            i = end;
            continue;
        }
        // The view borrows the kept text (no replace): the layout neither keeps nor frees it.
        const bool laidOut =
            scratch != nullptr && LayoutText(scratch, const_cast<std::uint8_t*>(text), false) == 0;
        rows.push_back(HeadingRow(text, article));
        if (rowMatch) rowMatch->push_back(-1);
        const std::u16string title = rows.back().spoken;
        for (; i < end; ++i) {
            rows.push_back(MatchRow(text, laidOut ? scratch : nullptr, matches[i], title));
            if (rowMatch) rowMatch->push_back(static_cast<int>(i));
        }
    }
    if (scratch) {
        scratch->text = nullptr;
        DestroyTextView(scratch, true);
    }
    return rows;
}

std::u16string FindAllSummary(const FoundMatches& found) {
    const auto matches = static_cast<unsigned>(found.matches.size());
    const auto articles = static_cast<unsigned>(found.articles);
    const std::u16string in =
        u" in " + Number(articles) + (articles == 1 ? u" article" : u" articles");
    if (found.stopped)
        return u"The first " + Number(matches) + u" matches" + in + u"; the search stopped there.";
    return Number(matches) + (matches == 1 ? u" match" : u" matches") + in;
}

// ---- the dialog ----------------------------------------------------------------------------

namespace {

struct FindAllState {
    FoundMatches found;
    std::vector<int> rowMatch;
    bool ready = false;  // PrepareFindAll found something
    bool picked = false;
    FoundMatch pick{};
    // The match chosen last, and the pattern it was found with.
    bool haveChosen = false;
    FoundMatch chosen{};
    char chosenPattern[kPatternBytes]{};
};
FindAllState g_findAll;

bool SamePatternAsChosen() {
    return g_findAll.haveChosen &&
           std::strncmp(g_findAll.chosenPattern, g_app.SearchString, kPatternBytes) == 0;
}

bool FindAllOpened(WindowHandle dialog, void*) {
    const std::vector<ResultRow> rows =
        BuildResultRows(g_findAll.found, g_app.view, &g_findAll.rowMatch);
    SetResultSummary(dialog, dlgres::kIdFindAllSummary, FindAllSummary(g_findAll.found));
    SetResultListFont(dialog, dlgres::kIdFindAllList, g_app.font.FontName, g_app.font.FontSize);
    SetResultRows(dialog, dlgres::kIdFindAllList, rows);
    // The row chosen last time, with the same pattern; else the first match.
    int start = -1;
    for (std::size_t r = 0; r < g_findAll.rowMatch.size(); ++r) {
        const int m = g_findAll.rowMatch[r];
        if (m < 0) continue;
        if (start < 0) start = static_cast<int>(r);
        if (SamePatternAsChosen() &&
            g_findAll.found.matches[static_cast<std::size_t>(m)] == g_findAll.chosen) {
            start = static_cast<int>(r);
            break;
        }
    }
    if (start >= 0) SelectResultRow(dialog, dlgres::kIdFindAllList, start);
    return false;  // the list has the keyboard
}

void FindAllOk(WindowHandle dialog) {
    const int row = SelectedResultRow(dialog, dlgres::kIdFindAllList);
    if (row < 0 || row >= static_cast<int>(g_findAll.rowMatch.size())) return;
    const int m = g_findAll.rowMatch[static_cast<std::size_t>(row)];
    if (m < 0) return;  // a heading
    g_findAll.pick = g_findAll.found.matches[static_cast<std::size_t>(m)];
    g_findAll.picked = true;
    CloseDialog(dialog, kIdOk);
}

void FindAllCancel(WindowHandle dialog) {
    CloseDialog(dialog, kIdCancel);
}

// The chosen match as Search shows a hit: its article made current when it is another (a switch
// without a back link), its line at the top, highlighted.
void ShowFoundMatch(const FoundMatch& m) {
    TextView* view = g_app.view;
    if (view == nullptr) return;
    if (m.article != g_app.Lesson || view->text == nullptr) {
        std::uint8_t* data = LoadRecord(m.article, nullptr);
        if (data == nullptr) return;
        if (SwitchArticle(m.article, data, 0, false) != 0) return;
    }
    ShowSearchMatch(view, m.offset, m.length);
}

}  // namespace

DialogHandlers FindAllHandlers() {
    DialogHandlers h;
    h.opened = FindAllOpened;
    h.ok = FindAllOk;
    h.cancel = FindAllCancel;
    return h;
}

bool PrepareFindAll(WindowHandle owner) {
    g_findAll.ready = false;
    if (g_app.SearchString[0] == 0) return false;
    g_findAll.found = FindAllMatches();
    if (g_findAll.found.noMemory) return false;  // CheckedAlloc has reported it
    if (g_findAll.found.matches.empty()) {
        ShowMessageBox(owner, "Not Found!", "Tavrel - 33", kMbOk);
        return false;
    }
    g_findAll.ready = true;
    return true;
}

void ShowFindAllResults(WindowHandle owner) {
    if (!g_findAll.ready) return;
    g_findAll.ready = false;
    g_findAll.picked = false;
    RunDialog(dlgres::kFindAllDialogLayout, owner, FindAllHandlers());
    g_findAll.found = FoundMatches{};
    g_findAll.rowMatch.clear();
    if (!g_findAll.picked) return;
    g_findAll.picked = false;
    g_findAll.haveChosen = true;
    g_findAll.chosen = g_findAll.pick;
    std::memcpy(g_findAll.chosenPattern, g_app.SearchString, kPatternBytes);
    ShowFoundMatch(g_findAll.pick);
}

void ResetFindAll() {
    g_findAll = FindAllState{};
}

}  // namespace tavrel
