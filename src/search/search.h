// Search Again: the stored pattern searched through the volume from the current place.
//
// SearchNext drives the main view (g_app.view) and the current article; it owns nothing beyond
// one decompressed record at a time, which it frees after searching unless it holds the match, in
// which case the view takes it over. The order is: the current article from the start offset in
// search order, the following articles (47 wraps to 1), and last the current article whole. A
// match becomes the current article (the reader's choice, Flags bit 2), its line holding the
// match's last byte goes to the top, and it is highlighted (markStart/markEnd, blue on yellow)
// under the article's title box. The switch clears the link history, as every switch but a
// link's does.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace tavrel {

// 1 when a match was found and shown; 0 when the pattern is empty, there is no main view, memory
// ran out, or nothing was found anywhere ("Not Found!", caption "Tavrel - 33", owned by `owner`).
int SearchNext(WindowHandle owner);

struct TextView;
// Shows the match ending at `pos` (`length` bytes) in the main view `view` as a hit is shown: its
// line at the top, highlighted, the Bookmark mark set, the title box drawn. Search Again goes on
// from it.
void ShowSearchMatch(TextView* view, std::uint16_t pos, std::uint16_t length);

}  // namespace tavrel
