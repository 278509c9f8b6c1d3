// Fuzz target: outside bytes as a whole record, walked as an article and as the index.
//   The input, unchanged, is installed as article record 1001 and as the index record 32767 in
//   the fake record store; nothing is appended to it. Whatever LoadRecord hands out goes through
//   the readers that walk a loaded text: the item walker, the clipboard's measure and extraction,
//   the search's paragraph split and matcher, the layout and a render; the index walker, its
//   measure, the bookmark section, the merge and LoadIndexData. Every item and entry must lie
//   inside the text LoadRecord returned (the sanitizers watch every read past the buffer).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "content/article_format.h"
#include "content/index_data.h"
#include "content/records.h"
#include "export/clipboard.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "search/matcher.h"
#include "settings/app_state.h"
#include "view/layout.h"
#include "view/render.h"
#include "view/text_view.h"

using namespace tavrel;

namespace {

// The text length T of a record that loaded: header (6 bytes), P, then T.
std::size_t TextLength(const std::uint8_t* record) {
    return static_cast<std::size_t>((record[8] << 8) | record[9]);
}

void WalkArticle(std::uint8_t* text, std::size_t t) {
    ArticleItem item;
    for (std::size_t pos = 0; NextItem(text, pos, item);) {
        if (pos > t || item.text + item.length >= text + t) __builtin_trap();
    }
    IsAcceptableText(text);

    ArticleTextSums sums{};
    MeasureArticleText(text, &sums);
    const std::size_t units = ArticleTextCapacity(sums) + 1;
    std::vector<char16_t> plain(units);
    if (ExtractArticleText(text, plain.data(), units * 2, (g_app.Flags & kFlagReverse) != 0) != 0)
        __builtin_trap();

    ItemNode* items = SplitParagraphs(text);
    FreeItemList(items);
    std::uint16_t length = 0;
    std::strcpy(g_app.SearchString, "a*b");
    FindPattern(text, 0, &length);

    fake::ResetSurfaceFake();
    fake::SetCharWidth(7);
    SurfaceHandle dc = fake::CreateSurface(96);
    Rect area{0, 0, 300, 200};
    TextView* view = CreateTextView(dc, &area, g_app.font, 0);
    if (LayoutText(view, text, false) == 0) RenderView(view, true);
    view->text = nullptr;  // borrowed: the caller frees it
    DestroyTextView(view, true);
    fake::DestroySurface(dc);
}

void WalkIndex(std::uint8_t* index, std::size_t t) {
    IndexEntry e;
    std::vector<std::uint16_t> bookmarks;
    for (std::size_t pos = 0; NextIndexEntry(index, pos, e);) {
        if (pos > t || e.title + e.titleLength >= index + t) __builtin_trap();
        if (bookmarks.size() < 3) bookmarks.push_back(e.id & kIndexNumberMask);
    }
    if (MeasureIndexEntries(index) + kIndexEndMarkerSize > t) __builtin_trap();  // marker inside
    bookmarks.push_back(0);
    std::uint8_t* section = BuildBookmarkSection(bookmarks.data(), index);
    std::uint8_t* merged = MergeIndexData(section, index);  // frees both
    for (std::size_t pos = 0; NextIndexEntry(merged, pos, e);) {
    }
    RtFree(merged);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClearAppState();
    g_app.font = {u"David CLM", 12, 1488};
    const std::vector<std::uint8_t> record(data, data + size);
    fake::ClearRecords();
    fake::PutRecord(1001, record);
    fake::PutRecord(32767, record);

    std::uint32_t err = 0;
    if (std::uint8_t* text = LoadRecord(1, &err)) {
        WalkArticle(text, TextLength(data));
        RtFree(text);
    }
    if (std::uint8_t* index = LoadRecord(kIndexRecordNumber, &err)) {
        WalkIndex(index, TextLength(data));
    }
    // The chooser's own load, with a bookmark that may or may not be in the index.
    std::uint16_t marks[] = {1, 0};
    g_app.bookmarks = marks;
    g_app.bookmarkCount = 1;
    RtFree(LoadIndexData());
    g_app.bookmarks = nullptr;
    g_app.bookmarkCount = 0;

    fake::ResetMessageBoxes();  // the buffer error's boxes would pile up otherwise
    FreeConvBuffer();
    return 0;
}
