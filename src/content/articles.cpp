// The choice of the current article.
#include "content/articles.h"

#include "libhebcal/hebcal.h"
#include "libhebcal/this_week.h"
#include "settings/app_state.h"

namespace tavrel {

void SelectArticle(std::uint16_t article, bool force) {
    if (article != 0) {
        g_app.Flags |= kFlagChosenArticle;
        if (g_app.Lesson != article) {
            g_app.Lesson = article;
            g_app.LastPosition = 0;
        }
        return;
    }
    // Start-up keeps an article the reader chose, at its stored position.
    if ((g_app.Flags & kFlagChosenArticle) != 0 && !force) return;
    const std::uint16_t week = WeekArticle(GregorianToAbsolute(LocalToday()));
    if (week != g_app.Lesson) {
        g_app.LastPosition = 0;
        g_app.Lesson = week;
    }
    if (g_app.Lesson == 0 || g_app.Lesson > kArticleCount) g_app.Lesson = 1;
    g_app.Flags &= ~kFlagChosenArticle;
}

}  // namespace tavrel
