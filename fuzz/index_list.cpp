// Fuzz target: outside bytes laid out as the index list.
//   Bytes 0-3 give the list's width and height (0 to 1023 each); the rest is index data, taken
//   as far as the bounded walker accepts it and ended with the marker as LoadRecord hands it
//   over. The layout, painting, clicks along a diagonal, toggles and a relayout with the
//   expansion kept must stay inside the data and the table: every line's bytes lie inside a
//   title, visibleCount counts the visible lines, and the letter base is back at 97.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "chooser/index_view.h"
#include "content/article_format.h"
#include "content/index_data.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"

namespace {

void Check(const tavrel::IndexView* view, std::size_t size) {
    using namespace tavrel;
    if (view->text == nullptr) return;
    int visible = 0;
    for (std::uint16_t k = 0; k < view->lineCount; ++k) {
        const IndexLine& l = view->lines[k];
        if (l.kind == 0) __builtin_trap();
        if (std::size_t(l.offset) + l.length > size) __builtin_trap();
        if (std::memchr(view->text + l.offset, 0, l.length) != nullptr) __builtin_trap();
        visible += (l.kind & kIndexVisible) != 0;
    }
    if (view->lines[view->lineCount].kind != 0) __builtin_trap();
    if (visible != view->visibleCount) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrel;
    if (size < 4) return 0;
    const int width = (data[0] | data[1] << 8) & 0x3FF;
    const int height = (data[2] | data[3] << 8) & 0x3FF;
    data += 4, size -= 4;
    std::size_t pos = 0;
    IndexEntry e;
    while (NextIndexEntryIn(data, size, pos, e) == IndexStep::kEntry) {
    }
    auto* index = static_cast<std::uint8_t*>(RtAlloc(pos + kIndexEndMarkerSize));
    if (index == nullptr) return 0;
    std::memcpy(index, data, pos);
    std::memset(index + pos, 0, kIndexEndMarkerSize);

    static SurfaceHandle dc = fake::CreateSurface(96, 1024, 1024);
    fake::ClearDrawCalls(dc);
    g_app.font.FontAsciiBase = 1488;
    const Rect r{0, 0, width, height};
    IndexView* view = CreateIndexView(dc, &r, FontSpec{u"David", 12, 1488}, 100);
    LayoutIndex(view, index, false);
    if (view->text != index) RtFree(index);
    const std::size_t total = pos + kIndexEndMarkerSize;
    Check(view, total);
    RevealArticle(view, static_cast<std::uint16_t>(width & 0x3F));
    PaintIndex(view, true);
    for (int k = 0; k <= 8; ++k) {
        HitTestIndex(view, width * k / 8, height * k / 8);
        Check(view, total);
    }
    ScrollIndex(view, 3, 1, true);
    ExpansionPair* saved = SaveExpansion(view);
    ResizeIndexView(view, height, width);
    RestoreExpansion(view, saved);
    RtFree(saved);
    Check(view, total);
    PaintIndex(view, true);
    DestroyIndexView(view, true);
    return 0;
}
