// Fuzz target: arbitrary bytes as article text, laid out and rendered at arbitrary sizes on the
// fake surface, then scrolled, highlighted, hit-tested and resized.
//
// Input: 16 bytes of settings, then the text.
//   0-1  width (int16, may be 0 or negative)   2-3  height (int16)
//   4    character width (0-15)                5    max character width
//   6    FontSize (0-63)                       7    options and Reverse (bit 0, bit 1)
//   8-9  topRow                                10-13 markStart, markEnd
//   14   scroll delta (int8)                   15   left/top of the text area
// The text gets three zero bytes after it, as every article the view receives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "content/article_format.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "settings/app_state.h"
#include "view/layout.h"
#include "view/render.h"
#include "view/text_view.h"

using namespace tavrel;

namespace {
std::int16_t I16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 16) return 0;
    std::size_t textSize = size - 16;
    if (textSize > 65535 - 3) textSize = 65535 - 3;  // texts are at most 65,535 bytes

    ClearAppState();
    g_app.font = {u"David CLM", data[6] & 0x3F, 1488};
    g_app.Flags = (data[7] & 2) ? kFlagReverse : 0;
    fake::ResetSurfaceFake();
    fake::SetCharWidth(data[4] & 0x0F);
    fake::SetMaxCharWidth(data[5]);

    SurfaceHandle dc = fake::CreateSurface(96);
    const std::int32_t edge = data[15];
    Rect area{edge, edge, edge + I16(data), edge + I16(data + 2)};
    TextView* view = CreateTextView(dc, &area, g_app.font, 0);
    auto* text = static_cast<std::uint8_t*>(RtAlloc(textSize + 3));
    std::memcpy(text, data + 16, textSize);
    std::memset(text + textSize, 0, 3);

    if (LayoutText(view, text, true) != 0 && view->text != text) RtFree(text);
    view->options = data[7] & 1;
    view->topRow = U16(data + 8);
    RenderView(view, true);
    view->markStart = U16(data + 10);
    view->markEnd = U16(data + 12);
    RenderView(view, false);
    ScrollRows(view, static_cast<std::int8_t>(data[14]), true, true);
    ScrollRows(view, -static_cast<std::int8_t>(data[14]), true, false);
    for (const LinkSpot* s = view->linkSpots; s && s->line; ++s)
        HitTestLink(view, s->line->x, s->y);
    HitTestLink(view, edge + 5, edge + 5);
    DrawTitleBox(view);
    ScrollToOffset(view, view->markStart);
    // Print-style continuation over the pages.
    view->markStart = view->markEnd = 0;
    view->startLine = nullptr;
    for (int page = 0; page < 4; ++page) {
        RenderView(view, false);
        if (view->rowsShown == 0) break;
        view->startLine = view->nextLine;
    }
    view->startLine = nullptr;
    ResizeTextView(view, I16(data + 2), I16(data));

    DestroyTextView(view, true);
    fake::DestroySurface(dc);
    FreeConvBuffer();
    return 0;
}
