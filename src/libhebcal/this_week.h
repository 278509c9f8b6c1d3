// This Week: the article of the coming Sabbath's portion, and the choice of the current article.
//
// Ten portions, those of Numbers, have an article each. WeekArticle turns a day into the article
// of the portion read on the Sabbath that ends its week (Sunday to Saturday), under the Israel or
// the diaspora custom of this machine. SelectArticle keeps g_app.Lesson, g_app.LastPosition and
// the kFlagChosenArticle bit of g_app.Flags; it is the one place that makes an article current.
// The custom is the local time zone's standard-time name, then the "Israel" value of the maker's
// registry key.
#pragma once

#include <cstdint>

namespace tavrel {

inline constexpr std::uint16_t kArticleCount = 47;

// Article by portion number (0 Bereshit ... 53 Vezot Haberakha); 0 = the portion has none.
extern const std::uint8_t kPortionArticles[54];

// Articles of the double portions, by the first portion's number; ended by code 0.
struct DoublePortionArticle {
    std::int32_t code;
    std::uint8_t article;
};
extern const DoublePortionArticle kDoublePortionArticles[8];

// The local reading custom: the standard-time name begins with "Israel" or "Jerusalem" (letters
// A to Z in any case), or else the Israel value under "software\Korvane" is not 0.
bool LocalIsraelCustom();

// The article of the portion read on the coming Sabbath (day `today` itself when a Saturday) under
// the local custom: 1 to 47, or 0 when that portion has no article.
std::uint16_t WeekArticle(std::int32_t today);

// Makes an article current. `article` not 0: the reader's own choice; it becomes Lesson (at row 0
// when it changes) and kFlagChosenArticle is set. `article` 0: this week's article, from today's
// local date; at start-up (force clear) nothing happens while kFlagChosenArticle is set. The
// week's article becomes Lesson (at row 0 unless it already was; 1 when the week has none) and
// kFlagChosenArticle is cleared.
void SelectArticle(std::uint16_t article, bool force);

}  // namespace tavrel
