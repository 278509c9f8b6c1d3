// This Week: the article of the coming Sabbath's portion.
//
// Ten portions, those of Numbers, have an article each. WeekArticle turns a day into the article
// of the portion read on the Sabbath that ends its week (Sunday to Saturday), under the Israel or
// the diaspora custom of this machine (content/articles.h makes it current). The custom is the
// local time zone's standard-time name, then the "Israel" value of the maker's registry key.
#pragma once

#include <cstdint>

namespace tavrel {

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

}  // namespace tavrel
