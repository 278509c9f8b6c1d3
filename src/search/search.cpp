// Search Again through the volume, and where in the current article it starts.
#include "search/search.h"

#include "app/commands.h"
#include "content/articles.h"
#include "content/records.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "search/matcher.h"
#include "settings/app_state.h"
#include "view/accessible_text.h"
#include "view/layout.h"
#include "view/render.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {
namespace {

int RowsOf(const LineRecord& line) {
    return (line.attr & 0x80) ? 2 : 1;
}

// The offset of the current article from which SearchNext begins: after a match (markStart or
// markEnd set) the byte before the match, so Search Again goes on strictly after the match it
// showed last whatever the view shows; otherwise the last byte of the line at the top of the
// view. 0 (the whole article) when there is no laid-out line.
std::uint16_t SearchStartOffset() {
    const TextView* view = g_app.view;
    if (view == nullptr || view->lines == nullptr) return 0;
    // After a match the search goes on strictly after it in search order, whatever the view
    // shows now: from the byte before its first byte. The view cannot stand for the match: a
    // match on a link's number bytes lies in no line, and a line broken after a hyphen or a
    // wrapped Latin item puts other bytes of the item at the top. markStart is at least 2 (item
    // bytes start there), so this is never 0, the whole article.
    if (view->markStart != 0 || view->markEnd != 0)
        return static_cast<std::uint16_t>(view->markStart - 1);
    // No match yet: from the last byte of the top line, found as the render finds it.
    const LineRecord* top = view->lines;
    for (int count = 0; count < view->topRow && top->attr != 0; ++top) count += RowsOf(*top);
    const std::int32_t lastOfTop = top->offset + top->length - 1;
    return static_cast<std::uint16_t>(lastOfTop > 0 ? lastOfTop : 0);
}
}  // namespace

// Brings the match ending at `pos` (`length` bytes) to the top of the main view and highlights it.
void ShowSearchMatch(TextView* view, std::uint16_t pos, std::uint16_t length) {
    ScrollToOffset(view, pos);
    RepaintView(nullptr, kPaintEraseAll);
    view->markStart = static_cast<std::uint16_t>(pos - length + 1);
    view->markEnd = static_cast<std::uint16_t>(pos + 1);
    RenderView(view, true);
    UpdateBookmarkCheck(g_app.mainWindow, kCheckSet);
    DrawTitleBox(view);
    ReadSearchMatch(view);
}

int SearchNext(WindowHandle owner) {
    if (g_app.SearchString[0] == 0) return 0;
    TextView* view = g_app.view;
    if (view == nullptr) return 0;  // nowhere to show a match

    std::uint16_t length = 0;
    // The current article from the start offset on.
    if (view->text != nullptr) {
        const std::uint16_t pos = FindPattern(view->text, SearchStartOffset(), &length);
        if (pos != 0) {
            ShowSearchMatch(view, pos, length);
            return 1;
        }
    }

    // The following articles, 47 wrapping to 1, and back at the current one the whole of it. A
    // Lesson outside 1..47 (none yet) has every article searched once.
    const std::uint16_t cur = g_app.Lesson;
    const int home = (cur >= 1 && cur <= kArticleCount) ? cur : 0;
    for (int i = home + 1;; ++i) {
        if (i > kArticleCount) i = home == 0 ? 0 : 1;
        if (i == home) {
            std::uint16_t pos = 0;
            if (view->text != nullptr) pos = FindPattern(view->text, 0, &length);
            if (pos != 0) {
                ShowSearchMatch(view, pos, length);
                return 1;
            }
            ShowMessageBox(owner, "Not Found!", "Tavrel - 33", kMbOk);
            return 0;
        }
        // The articles' texts are kept once decoded, so a search that finds nothing costs the
        // matching alone from the second search on; only the article of a match is decoded
        // again, into a buffer the view takes over.
        std::size_t keptSize = 0;
        const std::uint8_t* kept = KeptRecordText(i, nullptr, &keptSize);
        if (kept == nullptr) continue;  // an article that cannot be loaded is passed over
        const std::uint16_t pos = FindPatternInText(kept, keptSize, 0, &length);
        if (pos == 0) continue;
        std::uint8_t* data = LoadRecord(i, nullptr);
        if (data == nullptr) continue;
        // A hit switches as any other switch does, without a way back. A text the layout
        // refuses leaves the old article as it was; this article is then passed over.
        if (SwitchArticle(static_cast<std::uint16_t>(i), data, 0, false) != 0) continue;
        ShowSearchMatch(view, pos, length);
        return 1;
    }
}

}  // namespace tavrel
