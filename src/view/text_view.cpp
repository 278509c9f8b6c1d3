// TextView creation, destruction, resizing, the font cache and ScrollToOffset.
#include "view/text_view.h"

#include <cstring>

#include "platform/fonts.h"
#include "platform/memory.h"
#include "platform/surface.h"
#include "view/colours.h"
#include "view/layout.h"
#include "view/render.h"

namespace tavrel {
namespace {

// The pixel height CreateViewFont gives key `key`: -MulDiv(points, LOGPIXELSY, 72).
std::int32_t ViewFontHeight(const TextView* view, std::uint16_t key) {
    std::int32_t size = view->font.FontSize;
    std::int32_t points = size;
    if (key & 0x04) {
        points = size ? size * 5 / 4 : 20;
    } else if (key & 0x02) {
        points = size ? size * 6 / 8 : 14;
    } else if (key & kFontKeyPrint8pt) {
        points = 8;
    }
    return -MulDiv(points, GetDeviceCaps(view->dc, DeviceCap::LogPixelsY), 72);
}

// A line's rows: the line itself, and its gap row.
int RowsOf(const LineRecord& line) {
    return (line.attr & 0x80) ? 2 : 1;
}

void CreateViewFont(const TextView* view, FontNode* node) {
    node->font = CreateFont(view->font.FontName, ViewFontHeight(view, node->key),
                            (node->key & 0x08) ? kFontWeightBold : kFontWeightNormal);
}

// The colour text of font key `key` is drawn in: the scheme's large (blue) for large bold, small
// (navy) for small, else its text colour (black).
ColorRef KeyTextColour(const TextView* view, std::uint16_t key) {
    const ColourScheme& colours = SchemeOr(view->colours);
    if ((key & 0x0C) == 0x0C) return colours.large;
    if (key & 0x02) return colours.small;
    return colours.text;
}

}  // namespace

TextView* CreateTextView(SurfaceHandle dc, const Rect* rect, const FontSpec& font,
                         std::uint16_t capacity) {
    if (dc == nullptr) return nullptr;
    auto* view = static_cast<TextView*>(RtCalloc(1, sizeof(TextView)));
    if (view == nullptr) return nullptr;
    view->dc = dc;
    view->font = font;
    if (rect) {
        view->left = rect->left;
        view->top = rect->top;
        view->width = rect->right - rect->left;
        view->height = rect->bottom - rect->top;
    }
    if (capacity != 0) {
        view->lines = static_cast<LineRecord*>(
            RtCalloc(static_cast<std::size_t>(capacity) + 1, sizeof(LineRecord)));
        if (view->lines) view->lineCapacity = capacity;
    }
    return view;
}

void DestroyTextView(TextView* view, bool freeSelf) {
    if (view == nullptr) return;
    RtFree(view->text);
    view->text = nullptr;
    RtFree(view->lines);
    view->lines = nullptr;
    view->lineCapacity = 0;
    view->lineCount = 0;
    view->startLine = nullptr;
    view->nextLine = nullptr;
    RtFree(view->linkSpots);
    view->linkSpots = nullptr;
    SetViewFont(view, nullptr);
    // The cache entries go too: a print view is destroyed after every job.
    for (FontNode* node = view->fontCache; node != nullptr;) {
        FontNode* next = node->next;
        RtFree(node);
        node = next;
    }
    view->fontCache = nullptr;
    if (freeSelf) RtFree(view);
}

int ResizeTextView(TextView* view, std::int32_t width, std::int32_t height) {
    if (view == nullptr) return -1;
    if (width <= 0 || height <= 0) return -5;
    view->height = height;
    view->width = width;
    return LayoutText(view, view->text, false);
}

int SetViewFont(TextView* view, const FontSpec* font) {
    if (view == nullptr) return -1;
    if (font == nullptr) {
        for (FontNode* node = view->fontCache; node != nullptr; node = node->next) {
            DeleteFont(node->font);
            node->font = nullptr;
        }
        return 0;
    }
    view->font = *font;
    for (FontNode* node = view->fontCache; node != nullptr; node = node->next) {
        DeleteFont(node->font);
        CreateViewFont(view, node);
    }
    if (LayoutText(view, view->text, false) != 0) return 1;
    return RenderView(view, true);
}

FontHandle SelectViewFont(TextView* view, std::uint16_t request) {
    if (view == nullptr) return nullptr;
    std::uint16_t key = request & kFontKeyMask;
    FontNode* node = view->fontCache;
    while (node != nullptr && node->key != key) node = node->next;
    if (node == nullptr) {
        node = static_cast<FontNode*>(RtCalloc(1, sizeof(FontNode)));
        if (node != nullptr) {
            node->key = key;
            node->next = view->fontCache;
            view->fontCache = node;
        }
    }
    // An entry left without a font (fonts released, or creation failed) gets one now.
    if (node != nullptr && node->font == nullptr) CreateViewFont(view, node);
    if (request & kFontKeySetColour) SetTextColor(view->dc, KeyTextColour(view, key));
    // Without a font (no memory for the entry, or the font could not be made) the surface keeps
    // its font, which is what the caller selects back.
    if (node == nullptr || node->font == nullptr) return CurrentFont(view->dc);
    return SelectFont(view->dc, node->font);
}

int ScrollToOffset(TextView* view, std::uint16_t offset) {
    if (view == nullptr || view->lines == nullptr) return 0;
    int row = 0;
    for (const LineRecord* line = view->lines; line->attr != 0; ++line) {
        if (line->offset <= offset && offset <= line->offset + line->length) {
            view->topRow =
                static_cast<std::uint16_t>(row > view->maxTopRow ? view->maxTopRow : row);
            return 1;
        }
        row += RowsOf(*line);
    }
    return 0;
}

}  // namespace tavrel
