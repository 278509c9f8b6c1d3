// Rendering of a TextView: rows, link boxes, the highlight, the title box, row scrolling, and the
// text-run primitives.
//
// Sections: primitives - finding the top - RenderView - RenderMark - hit test and scrolling -
// title box.
#include "view/render.h"

#include <algorithm>

#include "content/article_format.h"
#include "platform/surface.h"
#include "settings/app_state.h"
#include "view/colours.h"
#include "view/layout.h"
#include "view/link_focus.h"
#include "view/selection.h"

namespace tavrel {

// ---- primitives --------------------------------------------------------------------------------

std::int32_t DrawRun(SurfaceHandle dc, const std::uint8_t* bytes, std::int32_t count,
                     std::int32_t letterBase, bool reverse, std::int32_t x, std::int32_t y,
                     std::int32_t w, std::int32_t h) {
    // The characters sit in the shared g_convBuffer, so they must be used before the next
    // ConvertRun call. A negative count is converted as 0 and draws no characters.
    char16_t* chars =
        ConvertRun(bytes, nullptr, &g_convBuffer, count < 0 ? 0 : count, letterBase, reverse);
    if (chars == nullptr) return 0;
    std::int32_t n = 0;
    while (n < count && chars[n] != 0) ++n;
    return DrawText(dc, chars, n, Rect{x, y, x + w, y + h},
                    kDtNoPrefix | kDtSingleLine | kDtVCenter | kDtCenter);
}

std::int32_t DrawRunColored(SurfaceHandle dc, const std::uint8_t* bytes, std::int32_t count,
                            std::int32_t letterBase, bool reverse, std::int32_t x, std::int32_t y,
                            std::int32_t w, std::int32_t h, ColorRef textColour,
                            ColorRef backColour) {
    // The previous colours are put back after the run, so callers can mix coloured and plain runs
    // without saving anything themselves.
    ColorRef oldText = SetTextColor(dc, textColour);
    ColorRef oldBack = SetBkColor(dc, backColour);
    std::int32_t result = DrawRun(dc, bytes, count, letterBase, reverse, x, y, w, h);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    return result;
}

void FillViewRect(SurfaceHandle dc, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height, StockBrush brush) {
    FillRect(dc, Rect{left, top, left + width, top + height}, GetStockBrush(brush));
}

void FillWithColour(SurfaceHandle dc, const Rect& box, ColorRef colour) {
    if (colour == Rgb(255, 255, 255)) {
        FillRect(dc, box, GetStockBrush(StockBrush::White));
        return;
    }
    if (BrushHandle brush = CreateSolidBrush(colour)) {
        FillRect(dc, box, brush);
        DeleteBrush(brush);
    }
}

namespace {

// The gap row is as high as its line. This count has to agree with the one behind rowCount,
// because FindTop compares sums of it with topRow.
int RowsOf(const LineRecord& line) {
    return (line.attr & kAttrGap) ? 2 : 1;
}
bool IsHebrewLine(const LineRecord& line) {
    return (line.attr & kAttrHebrew) != 0;
}

// The letter base of this line's runs: the FontAsciiBase setting for Hebrew, else no mapping.
std::int32_t BaseOf(const LineRecord& line) {
    // The result also serves as a mark of the script: DrawMarkSegment takes a base other than
    // kNoMapping to mean a Hebrew run.
    return IsHebrewLine(line) ? g_app.font.FontAsciiBase : kNoMapping;
}
// Whether the Reverse option turns the drawn Hebrew runs end to end.
bool ReverseOn() {
    return (g_app.Flags & kFlagReverse) != 0;
}

std::int32_t Length(const std::uint8_t* p) {
    std::int32_t n = 0;
    while (p[n] != 0) ++n;
    return n;
}

// The hanging marker of a Hebrew line: it follows the line's stored characters (skip the rest of
// the word, then spaces) and runs to the item's end.
const std::uint8_t* HebrewMarker(const std::uint8_t* text, const LineRecord& line,
                                 std::int32_t& length) {
    // Example: for stored bytes "abc 1." with a line at offset 0, length 3, the scan starts at the
    // space, steps over it and returns "1." with length 2.
    const std::uint8_t* p = text + line.offset + line.length;
    while (*p != 0 && *p != ' ') ++p;
    while (*p == ' ') ++p;
    length = Length(p);
    return p;
}
// The marker of any other line: the word at its offset; `body` is where the line text starts.
const std::uint8_t* LatinMarker(const std::uint8_t* text, const LineRecord& line,
                                std::int32_t& length, const std::uint8_t*& body) {
    // Example: for "1.  Text" the marker is "1." with length 2 and `body` points at offset 4. The
    // line's length is then counted from `body`, not from its offset.
    const std::uint8_t* p = text + line.offset;
    const std::uint8_t* q = p;
    while (*q != 0 && *q != ' ') ++q;
    length = static_cast<std::int32_t>(q - p);
    while (*q == ' ') ++q;
    body = q;
    return p;
}

// Where drawing starts: the line at topRow (clamped), its y, and the height left.
struct Top {
    LineRecord* line;
    std::int32_t y;
    std::int32_t heightLeft;
};
Top FindTop(TextView* view) {
    std::uint16_t topRow = view->topRow;
    if (topRow > view->rowCount) topRow = view->maxTopRow;
    // After a layout that ran out of memory the counts are 0: draw from the top, but keep the
    // place (see kViewLayoutIncomplete).
    if (!(view->options & kViewLayoutIncomplete)) view->topRow = topRow;
    int count = 0;
    LineRecord* line = view->lines;
    LineRecord* before = nullptr;
    while (count < topRow && line->attr != 0) {
        count += RowsOf(*line);
        before = line;
        ++line;
    }
    Top top{line, view->top, view->height};
    // The top row is the gap row of the line before: start one row lower.
    if (count > topRow && before != nullptr) {
        top.y += before->height;
        top.heightLeft -= before->height;
    }
    return top;
}

// The null test also protects RenderView, which writes to linkSpots without a further check once a
// link has passed here. The rule must match the one in link_focus.cpp.
bool IsHiddenLink(const TextView* view, const LineRecord& line) {
    return view->linkSpots == nullptr ||
           (line.link == kBackLink && !(view->options & kViewShowBackLinks));
}

// One text line (caption lines included) in the font already selected.
void DrawTextLine(TextView* view, const LineRecord& line, std::int32_t y) {
    SurfaceHandle dc = view->dc;
    const std::uint8_t* text = view->text;
    const std::int32_t base = BaseOf(line);
    const bool reverse = ReverseOn();
    if (line.markerWidth == 0) {
        DrawRun(dc, text + line.offset, line.length, base, reverse, line.x, y, line.width,
                line.height);
        return;
    }
    std::int32_t markerLength = 0;
    // MeasureFit uses this both ways: the marker column's width goes in as the limit and the
    // marker's real width comes out. The length is cut likewise to what fits.
    std::int32_t markerWidth = line.markerWidth;
    if (IsHebrewLine(line)) {
        const std::uint8_t* marker = HebrewMarker(text, line, markerLength);
        MeasureFit(dc, marker, base, markerWidth, markerLength);
        // The column lies right of the text and the marker is set against its right edge. With x
        // 20, width 200, column 30 and a marker 18 wide it starts at 232 and ends at 250.
        DrawRun(dc, marker, markerLength, base, reverse,
                line.x + line.width + line.markerWidth - markerWidth, y, markerWidth, line.height);
        DrawRun(dc, text + line.offset, line.length, base, reverse, line.x, y, line.width,
                line.height);
    } else {
        const std::uint8_t* body = nullptr;
        const std::uint8_t* marker = LatinMarker(text, line, markerLength, body);
        MeasureFit(dc, marker, base, markerWidth, markerLength);
        // Here the column lies left of the text and the marker starts at the column's left edge: x
        // 50 with a column of 30 puts it at 20.
        DrawRun(dc, marker, markerLength, base, reverse, line.x - line.markerWidth, y, markerWidth,
                line.height);
        DrawRun(dc, body, line.length, base, reverse, line.x, y, line.width, line.height);
    }
}

// Font keys are compared after masking with 0x1F, so this value equals none of them and forces a
// new selection.
constexpr std::uint16_t kNoKey = 0xFFFF;

}  // namespace

// ---- RenderView --------------------------------------------------------------------------------

int RenderView(TextView* view, bool erase) {
    if (view == nullptr || view->text == nullptr || view->lines == nullptr) return -1;
    SurfaceHandle dc = view->dc;
    view->rowsShown = 0;
    Top top{view->startLine, view->top, view->height};
    if (view->startLine == nullptr) top = FindTop(view);
    LineRecord* line = top.line;
    std::int32_t y = top.y;
    std::int32_t heightLeft = top.heightLeft;

    const ColourScheme& colours = SchemeOr(view->colours);
    const ColorRef oldColour = GetTextColor(dc);
    // Text cells are filled with the background colour: the page's.
    const ColorRef oldBack = SetBkColor(dc, colours.page);
    std::uint16_t key = IsSpecialItem(line->attr) ? 1 : line->attr;
    FontHandle oldFont = SelectViewFont(view, key | kFontKeySetColour);
    key &= 0x1F;

    if (erase) {
        const std::int32_t side = ScreenPixels(dc, kLinkBoxSide);
        const std::int32_t above = ScreenPixels(dc, kLinkBoxAbove);
        const std::int32_t left = view->left - side, top = view->top - above;
        FillWithColour(dc,
                       Rect{left, top, left + view->width + 2 * side,
                            top + view->height + above + ScreenPixels(dc, kLinkBoxBelow)},
                       colours.page);
    }
    // Rules in the text colour, link boxes outlined in their own (a pen that cannot be made
    // leaves the surface's).
    BrushHandle ruleBrush = colours.text == Rgb(0, 0, 0) ? GetStockBrush(StockBrush::Black)
                                                         : CreateSolidBrush(colours.text);
    PenHandle rulePen = CreatePen(colours.text, 0);
    PenHandle boxPen = CreatePen(colours.linkBox, 0);
    int spots = 0;
    if (view->linkSpots) view->linkSpots[0].line = nullptr;
    int lastBox = -1;

    for (; line->attr != 0 && line->height <= heightLeft; ++line) {
        if (IsSpecialItem(line->attr) && line->link == 0) {
            BrushHandle oldBrush = SelectBrush(dc, ruleBrush);
            PenHandle oldPen = SelectPen(dc, rulePen);
            const std::int32_t mid = y + line->height / 2;
            Rectangle(dc, line->x, mid, line->x + line->width, mid + 1);
            SelectPen(dc, oldPen);
            SelectBrush(dc, oldBrush);
        } else if (IsSpecialItem(line->attr)) {
            if (IsHiddenLink(view, *line)) continue;  // neither drawn nor given space
            view->linkSpots[spots].line = line;
            view->linkSpots[spots].y = static_cast<std::uint16_t>(y);
            view->linkSpots[++spots].line = nullptr;
            if (line->link != lastBox) {
                // One box around every following line of the same caption that still fits.
                const LineRecord* bottom = line;
                std::int32_t bottomY = y;
                std::int32_t nextY = y + line->height * RowsOf(*line);
                std::int32_t left = heightLeft - line->height * RowsOf(*line);
                for (const LineRecord* next = line + 1;
                     next->attr != 0 && next->link == line->link && next->height <= left; ++next) {
                    bottom = next;
                    bottomY = nextY;
                    nextY += next->height * RowsOf(*next);
                    left -= next->height * RowsOf(*next);
                }
                BrushHandle oldBrush = SelectBrush(dc, GetStockBrush(StockBrush::Hollow));
                PenHandle oldPen = SelectPen(dc, boxPen);
                const std::int32_t side = ScreenPixels(dc, kLinkBoxSide);
                const std::int32_t corner = ScreenPixels(dc, 6);
                RoundRect(dc, line->x - side, y - ScreenPixels(dc, kLinkBoxAbove),
                          line->x + line->width + side,
                          bottomY + bottom->height + ScreenPixels(dc, kLinkBoxBelow), corner,
                          corner);
                SelectPen(dc, oldPen);
                SelectBrush(dc, oldBrush);
                lastBox = line->link;
            }
            SelectViewFont(view, static_cast<std::uint16_t>(((line->attr & kAttrHebrew) + 2) |
                                                            kFontKeySetColour));
            DrawTextLine(view, *line, y);
            key = kNoKey;  // the next text line selects its font again
        } else {
            if ((line->attr & 0x1F) != key) {
                key = line->attr & 0x1F;
                SelectViewFont(view, key | kFontKeySetColour);
            }
            DrawTextLine(view, *line, y);
        }
        for (int r = RowsOf(*line); r > 0; --r) {
            y += line->height;
            heightLeft -= line->height;
            ++view->rowsShown;
        }
    }

    DeletePen(boxPen);
    DeletePen(rulePen);
    DeleteBrush(ruleBrush);
    SelectFont(dc, oldFont);
    SetTextColor(dc, oldColour);
    SetBkColor(dc, oldBack);
    DrawLinkFocusRing(view);
    DrawPassages(view);
    if (view->markStart != 0 || view->markEnd != 0) return RenderMark(view);
    view->nextLine = line;
    return 0;
}

// ---- RenderMark --------------------------------------------------------------------------------

namespace {
// A highlighted run in the scheme's highlight colours, with the edge that sets it off from the
// page around it.
void DrawMarked(TextView* view, const std::uint8_t* bytes, std::int32_t count,
                std::int32_t letterBase, bool reverse, std::int32_t x, std::int32_t y,
                std::int32_t w, std::int32_t h) {
    const ColourScheme& colours = SchemeOr(view->colours);
    DrawRunColored(view->dc, bytes, count, letterBase, reverse, x, y, w, h, colours.markText,
                   colours.markGround);
    if (colours.markEdge == colours.markGround) return;
    PenHandle pen = CreatePen(colours.markEdge, 0);
    if (pen == nullptr) return;
    PenHandle oldPen = SelectPen(view->dc, pen);
    BrushHandle oldBrush = SelectBrush(view->dc, GetStockBrush(StockBrush::Hollow));
    Rectangle(view->dc, x, y, x + w, y + h);
    SelectBrush(view->dc, oldBrush);
    SelectPen(view->dc, oldPen);
    DeletePen(pen);
}

// The highlighted part of `count` characters at `run` (a pointer into `text`), converted with
// `letterBase` and `reverse`, drawn from x, blue on yellow, shifted right by the width of the
// characters drawn left of it: those before markStart, or with `reverse` in a Hebrew run those
// after the highlight.
void DrawMarkSegment(TextView* view, const std::uint8_t* text, const std::uint8_t* run,
                     std::int32_t count, std::int32_t letterBase, bool reverse, std::int32_t x,
                     std::int32_t y) {
    if (view == nullptr || run == nullptr) return;
    SurfaceHandle dc = view->dc;
    // The run's characters that are drawn, and the highlighted ones among them [begin, end).
    const std::int32_t at = static_cast<std::int32_t>(run - text);
    const std::int32_t drawn = std::min(count, Length(run));
    const std::int32_t begin = std::max(view->markStart - at, 0);
    const std::int32_t end = std::min(drawn, view->markEnd - at);
    if (end - begin <= 0) return;
    // A Hebrew run drawn with Reverse on runs back to front: what stands left of the highlight
    // is then the run's stored end, not its start.
    const bool reversed = reverse && letterBase != kNoMapping;
    const std::int32_t skipFrom = reversed ? end : 0;
    const std::int32_t skipCount = reversed ? drawn - end : begin;
    std::int32_t skip = 0;
    if (skipCount > 0) {
        // Measured as stored (Reverse off): the order does not change the width.
        char16_t* chars =
            ConvertRun(run + skipFrom, nullptr, &g_convBuffer, skipCount, letterBase, false);
        Size size;
        if (chars != nullptr && MeasureText(dc, chars, skipCount, &size)) skip = size.cx;
    }
    const std::int32_t marked = end - begin;
    char16_t* chars = ConvertRun(run + begin, nullptr, &g_convBuffer, marked, letterBase, reverse);
    Size size;
    if (chars == nullptr || !MeasureText(dc, chars, marked, &size)) return;
    DrawMarked(view, run + begin, marked, letterBase, reverse, x + skip, y, size.cx, size.cy);
}
}  // namespace

int RenderMark(TextView* view) {
    if (view == nullptr || view->text == nullptr || view->lines == nullptr) return -1;
    SurfaceHandle dc = view->dc;
    Top top = FindTop(view);
    LineRecord* line = top.line;
    std::int32_t y = top.y;
    std::int32_t heightLeft = top.heightLeft;
    std::uint16_t key = IsSpecialItem(line->attr) ? 1 : line->attr;
    FontHandle oldFont = SelectViewFont(view, key);
    key &= 0x1F;
    const std::uint8_t* text = view->text;

    for (; line->attr != 0 && line->height <= heightLeft; ++line) {
        if (IsSpecialItem(line->attr)) {
            if (line->link != 0 && IsHiddenLink(view, *line)) continue;
        } else if (view->markEnd >= line->offset &&
                   view->markStart <= line->offset + line->length) {
            if ((line->attr & 0x1F) != key) {
                key = line->attr & 0x1F;
                SelectViewFont(view, key);
            }
            const std::int32_t base = BaseOf(*line);
            const bool reverse = ReverseOn();
            if (line->markerWidth == 0) {
                DrawMarkSegment(view, text, text + line->offset, line->length, base, reverse,
                                line->x, y);
            } else if (IsHebrewLine(*line)) {
                std::int32_t markerLength = 0;
                std::int32_t markerWidth = line->markerWidth;
                const std::uint8_t* marker = HebrewMarker(text, *line, markerLength);
                MeasureFit(dc, marker, base, markerWidth, markerLength);
                DrawMarked(view, marker, markerLength, base, reverse,
                           line->x + line->width - markerWidth + line->markerWidth, y, markerWidth,
                           line->height);
                DrawMarkSegment(view, text, text + line->offset, line->length, base, reverse,
                                line->x, y);
            } else {
                std::int32_t markerLength = 0;
                const std::uint8_t* body = nullptr;
                const std::uint8_t* marker = LatinMarker(text, *line, markerLength, body);
                DrawMarkSegment(view, text, marker, markerLength, base, reverse,
                                line->x - line->markerWidth, y);
                DrawMarkSegment(view, text, body, line->length, base, reverse, line->x, y);
            }
        }
        for (int r = RowsOf(*line); r > 0; --r) {
            y += line->height;
            heightLeft -= line->height;
        }
    }
    SelectFont(dc, oldFont);
    return 0;
}

std::int32_t ScreenPixels(SurfaceHandle dc, std::int32_t n) {
    const std::int32_t dpi = GetDeviceCaps(dc, DeviceCap::LogPixelsX);
    // Sizes are given for 96 dpi: at 144 dpi, 6 becomes 9. If the device reports no resolution the
    // number is used as it is.
    return dpi > 0 ? MulDiv(n, dpi, 96) : n;
}

// ---- hit test and scrolling --------------------------------------------------------------------

std::uint16_t HitTestLink(const TextView* view, std::int32_t x, std::int32_t y) {
    if (view == nullptr || view->linkSpots == nullptr) return 0;
    // The spots come from the latest RenderView, so the answer fits what that render drew, not a
    // topRow changed since.
    for (const LinkSpot* spot = view->linkSpots; spot->line != nullptr; ++spot) {
        const LineRecord& line = *spot->line;
        // These are the margins the box is drawn with, so a click on its frame counts. Where the
        // margins of two neighbouring lines overlap, the earlier line wins.
        const std::int32_t side = ScreenPixels(view->dc, kLinkBoxSide);
        if (y >= spot->y - ScreenPixels(view->dc, kLinkBoxAbove) &&
            y <= spot->y + line.height + ScreenPixels(view->dc, kLinkBoxBelow) &&
            x >= line.x - side && x <= line.x + line.width + side)
            return line.link;
    }
    return 0;
}

int ScrollRows(TextView* view, std::int32_t delta, bool redraw, bool clamp) {
    if (view == nullptr) return -1;
    // Computed in 32 bits, so scrolling up past row 0 gives a negative number that can be caught,
    // not a wrapped 16-bit one.
    std::int32_t target = view->topRow + delta;
    if (target < 0) {
        target = 0;
    } else if (clamp || target > view->rowCount) {
        // Already at the end and not moving up: refused.
        if (target >= view->topRow && view->topRow >= view->maxTopRow) return 1;
        if (target > view->rowCount) target = view->maxTopRow;
    }
    // A result of 1 means that the view did not move, so nothing is drawn; 3 means that it moved
    // and the caller still has to draw.
    if (target == view->topRow) return 1;
    view->topRow = static_cast<std::uint16_t>(target);
    if (redraw) return RenderView(view, true);
    return 3;
}

// ---- title box ---------------------------------------------------------------------------------

void FindTitles(const std::uint8_t* text, TitleRecord* title, TitleRecord* subtitle) {
    // Both records are emptied first, so a null `bytes` tells the caller that a part is absent,
    // whichever return is taken.
    if (title) *title = TitleRecord{};
    if (subtitle) *subtitle = TitleRecord{};
    if (text == nullptr) return;
    std::size_t pos = 0;
    ArticleItem item;
    if (!NextItem(text, pos, item)) return;
    if (item.attr == 0xCC || item.attr == 0xDC) {
        // The record points into the article text and owns nothing, so it is usable only as long
        // as that text is.
        if (title) *title = {static_cast<std::int32_t>(item.length), 0, item.attr, item.text};
        if (!NextItem(text, pos, item)) return;
    }
    // `item` is the second item after a title, or still the first when there was none, so an
    // article that opens with a subtitle is handled too.
    if ((item.attr == 0xC1 || item.attr == 0xD1) && subtitle)
        *subtitle = {static_cast<std::int32_t>(item.length), 0, item.attr, item.text};
}

// n nested one-pixel rectangles in `colour`, each filled with the selected brush; the box shrinks
// by n on every side (also when the pen cannot be made and nothing is drawn).
void DrawFrame(SurfaceHandle dc, Rect& box, ColorRef colour, int n) {
    // The box is changed in place so that calls can be chained: n = 2 on a box from 10 to 50 draws
    // 10 to 50 and 11 to 49 and leaves 12 to 48 for the next frame.
    PenHandle pen = CreatePen(colour, 0);
    PenHandle oldPen = pen ? SelectPen(dc, pen) : nullptr;
    for (int i = 0; i < n; ++i) {
        if (pen) Rectangle(dc, box.left, box.top, box.right, box.bottom);
        box.left += 1;
        box.top += 1;
        box.right -= 1;
        box.bottom -= 1;
    }
    if (pen) {
        // The old pen goes back first, because a pen must not be deleted while it is selected into
        // a surface.
        SelectPen(dc, oldPen);
        DeletePen(pen);
    }
}

namespace {}  // namespace

int DrawTitleBox(TextView* view) {
    if (view == nullptr) return 0;
    TitleRecord parts[2];
    FindTitles(view->text, &parts[0], &parts[1]);
    if (parts[0].bytes == nullptr && parts[1].bytes == nullptr) return 0;
    SurfaceHandle dc = view->dc;
    FontHandle oldFont = SelectViewFont(view, 0x102);
    TextMetrics tm;
    const std::int32_t th = GetTextMetrics(dc, &tm) ? tm.tmHeight : 0;
    const int rows = (parts[0].bytes && parts[1].bytes) ? 2 : 1;

    // Each part is measured and drawn with its own letter base: a Latin subtitle under a Hebrew
    // title keeps its letters.
    auto baseOf = [](const TitleRecord& part) {
        return (part.attr & kAttrHebrew) ? g_app.font.FontAsciiBase : kNoMapping;
    };
    std::int32_t widest = 0;
    for (TitleRecord& part : parts) {
        if (part.bytes == nullptr) continue;
        part.width = view->width;
        MeasureFit(dc, part.bytes, baseOf(part), part.width, part.length);
        widest = std::max(widest, part.width);
    }
    const std::int32_t boxWidth = std::min(widest + 2 * th + 8, view->width);
    Rect box;
    box.left = view->left + (view->width - boxWidth) / 2;
    box.right = box.left + boxWidth;
    box.top = view->top + view->height - rows * th - 12;
    box.bottom = view->top + view->height - 2;

    const ColourScheme& colours = SchemeOr(view->colours);
    DrawFrame(dc, box, colours.titleFrame[0], 2);
    DrawFrame(dc, box, colours.titleFrame[1], 1);
    DrawFrame(dc, box, colours.titleFrame[2], 2);
    if (BrushHandle ground = CreateSolidBrush(colours.titleGround)) {
        FillRect(dc, box, ground);
        DeleteBrush(ground);
    }
    std::int32_t y = box.top;
    for (const TitleRecord& part : parts) {
        if (part.bytes == nullptr) continue;
        DrawRunColored(dc, part.bytes, part.length, baseOf(part), ReverseOn(),
                       box.left + (box.right - box.left - part.width) / 2, y, part.width, th,
                       colours.titleText, colours.titleGround);
        y += th;
    }
    SelectFont(dc, oldFont);
    return 1;
}

}  // namespace tavrel
