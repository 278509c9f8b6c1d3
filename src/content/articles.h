// The volume's articles and the choice of the current one.
//
// SelectArticle keeps g_app.Lesson, g_app.LastPosition and the kFlagChosenArticle bit of
// g_app.Flags; it is the one place that makes an article current. This week's article comes from
// the calendar (libhebcal/this_week.h).
#pragma once

#include <cstdint>

namespace tavrel {

// Articles are numbered 1 to kArticleCount.
inline constexpr std::uint16_t kArticleCount = 47;

// Makes an article current. `article` not 0: the reader's own choice; it becomes Lesson (at row 0
// when it changes) and kFlagChosenArticle is set. `article` 0: this week's article, from today's
// local date; at start-up (force clear) nothing happens while kFlagChosenArticle is set. The
// week's article becomes Lesson (at row 0 unless it already was; 1 when the week has none) and
// kFlagChosenArticle is cleared.
void SelectArticle(std::uint16_t article, bool force);

}  // namespace tavrel
