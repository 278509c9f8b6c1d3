// The index list as an accessible tree; see accessible_index.h.
#include "chooser/accessible_index.h"

#include <algorithm>

#include "chooser/choose_dialog.h"
#include "chooser/index_focus.h"
#include "content/article_format.h"
#include "content/index_data.h"
#include "content/reading_order.h"
#include "platform/dialog.h"
#include "platform/message_box.h"

namespace tavrel {
namespace {

// The bytes from the lowest offset to the highest end among the entry's lines, which need not be
// stored in text order. Bytes 0x61 to 0x7B become Hebrew letters: 0x61 gives U+05D0 and 0x7B gives
// 0x5D0 + 0x1A = U+05EA. Other bytes pass unchanged, and the result is then put into reading
// order.
std::u16string Title(const IndexView* view, const IndexLine* first, const IndexLine* end) {
    std::size_t from = first->offset, to = first->offset + first->length;
    for (const IndexLine* p = first; p < end; ++p) {
        from = std::min<std::size_t>(from, p->offset);
        to = std::max<std::size_t>(to, p->offset + p->length);
    }
    std::u16string s;
    for (std::size_t i = from; i < to; ++i) {
        const std::uint8_t b = view->text[i];
        s.push_back(b >= 0x61 && b <= 0x7B ? static_cast<char16_t>(0x5D0 + (b - 0x61))
                                           : static_cast<char16_t>(b));
    }
    ToReadingOrder(s.data(), s.size());
    return s;
}

bool IsVisible(const IndexLine& line) {
    return (line.kind & kIndexVisible) != 0;
}

// The list as Entries last built it. Its pointers lead into the view's own lines, so they hold
// only as long as those lines do.
std::vector<IndexEntryInfo> g_entries;

const std::vector<IndexEntryInfo>& Entries() {
    g_entries = VisibleIndexEntries(g_chooser.view);
    return g_entries;
}

// A hash that changes with scrolling, resizing and the top two bits of a line's kind. Focus, the
// chosen article and bookmarks do not enter into it.
std::uint32_t Generation() {
    const IndexView* v = g_chooser.view;
    if (v == nullptr) return 0;
    std::uint32_t g = v->visibleCount;
    g = g * 65599u + v->topLine;
    g = g * 65599u + static_cast<std::uint32_t>(v->height);
    for (const IndexLine* p = v->lines; p && p->kind != 0; ++p) g = g * 31u + (p->kind & 0xC0);
    return g;
}

int Count() {
    return static_cast<int>(Entries().size());
}

// The bookmark list ends at a 0; a null list holds none.
bool Bookmarked(std::uint16_t number) {
    for (const std::uint16_t* b = g_app.bookmarks; b != nullptr && *b != 0; ++b)
        if (*b == number) return true;
    return false;
}

bool Item(int index, AccessibleTreeItem* info) {
    const auto& e = Entries();
    if (index < 0 || index >= static_cast<int>(e.size())) return false;
    const IndexEntryInfo& entry = e[static_cast<std::size_t>(index)];
    Rect box;
    const bool group = (entry.first->id & kIndexGroup) != 0;
    const bool article = (entry.first->id & kIndexArticle) != 0;
    info->name = entry.name;
    info->level = entry.level;
    info->group = group;
    info->expanded = group && (entry.first->kind & kIndexExpanded) != 0;
    // ItemRect finds g_entries filled here and does not rebuild it, which keeps the reference
    // `entry` valid for the lines below.
    info->shown = g_chooser.view != nullptr && IndexAccessibleSource()->itemRect(index, &box);
    info->selected = article && (entry.first->id & kIndexNumberMask) == g_chooser.choice;
    info->bookmarked = article && Bookmarked(entry.first->id & kIndexNumberMask);
    info->focused = index == FocusedIndexEntry(g_chooser.view);
    return true;
}

// Joins the boxes of those lines of the entry that are drawn, so an entry cut off at the top or
// bottom still gets a box for the rest. Returns false, with box untouched, when none is drawn.
bool ItemRect(int index, Rect* box) {
    IndexView* v = g_chooser.view;
    const auto& e = g_entries.empty() ? Entries() : g_entries;
    if (v == nullptr || index < 0 || index >= static_cast<int>(e.size())) return false;
    const IndexEntryInfo& entry = e[static_cast<std::size_t>(index)];
    // The paint's walk: from the first line shown while the lines fit.
    const IndexLine* p = v->lines;
    // topLine counts visible lines only, so hidden ones are stepped over without being counted.
    for (std::uint16_t passed = 0; passed < v->topLine && p->kind != 0; ++p)
        if (IsVisible(*p)) ++passed;
    std::int32_t y = v->top, room = v->height;
    bool any = false;
    for (; p->kind != 0 && room >= p->height; ++p) {
        if (!IsVisible(*p)) continue;
        if (p >= entry.first && p < entry.end) {
            // The text, a gap of 4 pixels and the icon to its right.
            const Rect line{p->x, y, p->x + p->width + 4 + kIconSize, y + p->height};
            // The first drawn line sets the top; y only grows after that, so later lines need to
            // move only the other three sides.
            if (!any) *box = line;
            box->left = std::min(box->left, line.left);
            box->right = std::max(box->right, line.right);
            box->bottom = line.bottom;
            any = true;
        }
        y += p->height;
        room -= p->height;
    }
    return any;
}

void Activate(int index) {
    ActivateChooserEntry(index);
}

int Focused() {
    return FocusedIndexEntry(g_chooser.view);
}

// Filled by position, so the order must match the members of AccessibleTreeSource.
const AccessibleTreeSource kSource = {Generation, Count, Item, ItemRect, Activate, Focused};

}  // namespace

std::vector<IndexEntryInfo> VisibleIndexEntries(IndexView* view) {
    std::vector<IndexEntryInfo> out;
    if (view == nullptr || view->lines == nullptr || view->text == nullptr) return out;
    for (const IndexLine* p = view->lines; p->kind != 0;) {
        // Neighbouring lines with the same id form one entry, and its first line decides whether
        // the entry counts as visible.
        const IndexLine* end = p + 1;
        while (end->kind != 0 && end->id == p->id) ++end;
        if (IsVisible(*p)) {
            // The indent is measured from the list's right edge, since the text runs right to
            // left. A line ending at that edge is level 1, one ending kIndentPerLevel short of it
            // is level 2; the max keeps a line that reaches past the edge at level 1.
            const std::int32_t indent = view->left + view->width - p->x - p->width;
            out.push_back({p, end, Title(view, p, end), 1 + std::max(0, indent) / kIndentPerLevel});
        }
        p = end;
    }
    return out;
}

const AccessibleTreeSource* IndexAccessibleSource() {
    return &kSource;
}

}  // namespace tavrel
