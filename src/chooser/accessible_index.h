// The index list of the Choose Section dialog as a screen reader sees it: a tree of the entries
// shown (those of a closed group are hidden), each with its title in reading order, its depth,
// whether it is a group heading and open, where it is drawn, and the current article selected.
// Acting on an entry does what a click on it does.
#pragma once

#include <string>
#include <vector>

#include "chooser/index_view.h"
#include "platform/accessibility.h"

namespace tavrel {

struct IndexEntryInfo {
    const IndexLine* first;  // the entry's first line
    const IndexLine* end;    // one past its last line
    std::u16string name;
    int level;
};

// The visible entries of `view`, in list order.
std::vector<IndexEntryInfo> VisibleIndexEntries(IndexView* view);

// The source the Choose Section dialog hands the platform, over g_chooser.
const AccessibleTreeSource* IndexAccessibleSource();

}  // namespace tavrel
