// Line layout of an article into the view's line table; MeasureFit.
//
// Sections: MeasureFit - line table growth - ComputeMaxTopRow - LayoutText (item walk, run
// breaking).
#include "view/layout.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "content/article_format.h"
#include "platform/memory.h"
#include "platform/surface.h"
#include "settings/app_state.h"

namespace tavrel {
namespace {
// The first piece MeasureFit converts: about what the room holds at 8 pixels a character (one
// piece for most lines of the view's fonts, a single character for a sliver of a window); each
// further piece is twice the one before.
std::int32_t FirstMeasurePiece(std::int32_t room) {
    return room / 8 + 1;
}
// A line of at most this many characters marks a sliver of a view (LayoutRun).
constexpr std::int32_t kNarrowLine = 4;
}  // namespace

// ---- MeasureFit --------------------------------------------------------------------------------

void MeasureFit(SurfaceHandle dc, const std::uint8_t* bytes, std::int32_t letterBase,
                std::int32_t& extent, std::int32_t& count) {
    const std::int32_t offered = count < 0 ? 0 : count;
    const std::int32_t room = extent < 0 ? 0 : extent;
    // Only what a line can hold is converted: the run is taken in pieces that double in size,
    // each measured against the room the pieces before it left, until one does not fit whole.
    // Widths add up character by character, so the fit is the one of the whole run, and the
    // work is linear in the fit rather than in the characters offered.
    std::int32_t fit = 0;
    std::int32_t width = 0;
    for (std::int32_t piece = FirstMeasurePiece(room); fit < offered;
         piece = piece < offered / 2 ? piece * 2 : offered) {
        const std::int32_t asked = std::min(piece, offered - fit);
        char16_t* chars = ConvertRun(bytes + fit, nullptr, &g_convBuffer, asked, letterBase, false);
        if (chars == nullptr) {  // no memory for the conversion: nothing fits
            fit = width = 0;
            break;
        }
        // A run cut short by a NUL offers only what was converted.
        std::int32_t n = 0;
        while (n < asked && chars[n] != 0) ++n;
        std::int32_t got = 0;
        Size all;
        if (!MeasureTextFit(dc, chars, n, room - width, &got, &all)) got = 0, all = {};
        got = std::clamp(got, 0, n);
        if (got < n) {
            Size part;
            if (got > 0 && MeasureText(dc, chars, got, &part)) width += part.cx;
            fit += got;
            break;
        }
        fit += n;
        width += all.cx;
        if (n < asked) break;
    }
    count = fit;
    extent = width;
}

// ---- line table --------------------------------------------------------------------------------

namespace {
// Room for lineCapacity + 1 entries: the extra one holds the all-zero end entry.
bool EnsureLineTable(TextView* view) {
    if (view->lines != nullptr && view->lineCapacity != 0) return true;
    RtFree(view->lines);
    view->lineCapacity = 0;
    view->lines = static_cast<LineRecord*>(RtCalloc(kLineTableStep + 1, sizeof(LineRecord)));
    if (view->lines == nullptr) return false;
    view->lineCapacity = kLineTableStep;
    return true;
}
}  // namespace

int GrowLineTable(TextView* view, std::uint16_t index) {
    if (view == nullptr || view->lines == nullptr) return -2;
    if (index < view->lineCapacity) return 0;
    // Line indexes are 16-bit: a table cannot hold more than 65,535 lines.
    std::size_t capacity =
        std::min<std::size_t>(std::size_t{view->lineCapacity} + kLineTableStep, 0xFFFF);
    auto* grown = capacity > view->lineCapacity
                      ? static_cast<LineRecord*>(RtCalloc(capacity + 1, sizeof(LineRecord)))
                      : nullptr;
    if (grown == nullptr) {
        view->lines[index] = LineRecord{};
        return -2;
    }
    std::memcpy(grown, view->lines, sizeof(LineRecord) * view->lineCapacity);
    RtFree(view->lines);
    view->lines = grown;
    view->lineCapacity = static_cast<std::uint16_t>(capacity);
    return 0;
}

// ---- ComputeMaxTopRow --------------------------------------------------------------------------

namespace {
// The largest top row with which the last rows still fill the text area; stored in maxTopRow.
// -1 when nothing is laid out.
int ComputeMaxTopRow(TextView* view) {
    if (view == nullptr || view->lines == nullptr || view->rowCount == 0 || view->lineCount == 0)
        return -1;
    std::int32_t heightLeft = view->height;
    int lastPageRows = 0;  // rows of the lines, from the last, that fill the text area
    for (int i = view->lineCount - 1; i >= 0; --i) {
        const LineRecord& line = view->lines[i];
        if (line.height > heightLeft) break;
        heightLeft -= line.height;
        if (line.attr & 0x80) {
            heightLeft -= line.height;
            ++lastPageRows;
        }
        ++lastPageRows;
    }
    // A gap row that did not fit was counted: the last page starts one row lower.
    if (heightLeft < 0) --lastPageRows;
    int maxTop = view->rowCount - lastPageRows;
    if (maxTop < 0) maxTop = 0;
    view->maxTopRow = static_cast<std::uint16_t>(maxTop);
    return maxTop;
}
}  // namespace

// ---- LayoutText --------------------------------------------------------------------------------

namespace {

struct LayoutState {
    TextView* view;
    const std::uint8_t* text;
    std::uint16_t key;        // current font key (ItemAttr, or the link caption's key)
    std::int32_t lineHeight;  // tmHeight of the current font
    std::uint16_t indent;     // current indent
    std::uint16_t index;      // next line entry
    std::int32_t gapRows;
    std::int32_t linkLines;
    std::uint16_t selected = 1;  // key of the font selected for measuring
    // Widths of single characters by byte, for narrow lines (LayoutRun), in the font `oneKey`
    // (a font key, plus 0x8000 for the Hebrew letter base); -1: not measured yet.
    std::uint16_t oneKey = 0xFFFF;
    std::array<std::int32_t, 256> oneWidth{};
};

void SelectKey(LayoutState& st, std::uint16_t fontKey) {
    SelectViewFont(st.view, fontKey);
    st.selected = fontKey & kFontKeyMask;
    TextMetrics tm;
    st.lineHeight = GetTextMetrics(st.view->dc, &tm) ? tm.tmHeight : 0;
}

std::uint16_t U16(std::int64_t v) {
    return static_cast<std::uint16_t>(v);
}

// Lays out one run of `len` bytes at `run`: a text item's text or a link's caption. `markerLevel`
// is the item's marker level (0: no hanging marker), `link` the caption's link number (0 for
// text). Returns 0 or 0xFFFE.
//
// Each line takes what MeasureFit says fits the room; when that ends inside a word, the line backs
// up to the last space, or to just after the last hyphen. Spaces between lines belong to neither.
// Example, a room of ten characters and the run "see the hyphen-ated word": the first ten
// characters "see the hy" end inside a word, so the line backs up to the space and takes "see the"
// (7); the next ten, "hyphen-ate", back up to the hyphen and take "hyphen-" (7); "ated word" (9)
// fits whole and ends the run. With a marker level, the first line's room also loses the marker
// (its first word and the spaces after it), which hangs left of the line's indent.
int LayoutRun(LayoutState& st, std::uint8_t attr, const std::uint8_t* run, std::int32_t len,
              int markerLevel, std::uint16_t link) {
    TextView* view = st.view;
    const bool hebrew = (st.key & kAttrHebrew) != 0;
    const std::int32_t letterBase = hebrew ? g_app.font.FontAsciiBase : kNoMapping;
    std::int32_t markerWidth = 0;  // room the hanging marker takes on the run's first line
    if (markerLevel != 0) {
        st.indent &= 0x3F;
        TextMetrics tm;
        if (!GetTextMetrics(view->dc, &tm)) tm = {};
        markerWidth = (markerLevel + 1) * tm.tmMaxCharWidth / 2;
    }

    // Hebrew is broken in reading order: `chars` is then a reversed copy of the run.
    const std::uint8_t* chars = run;
    std::uint8_t* copy = nullptr;
    const auto runOffset = static_cast<std::int64_t>(run - st.text);
    if (hebrew) {
        copy = static_cast<std::uint8_t*>(RtAlloc(static_cast<std::size_t>(len) + 1));
        if (copy == nullptr) return kLayoutNoMemory;
        for (std::int32_t i = 0; i < len; ++i) copy[i] = run[len - 1 - i];
        copy[len] = 0;
        chars = copy;
    }
    if (st.indent >= view->width) st.indent = 0;

    // The width of the single character at `at` in this run's font and letter base, measured
    // once per layout; -1 when it cannot be converted.
    auto WidthOfOne = [&](const std::uint8_t* at) {
        const std::uint16_t key = st.selected | (hebrew ? 0x8000 : 0);
        if (st.oneKey != key) {
            st.oneWidth.fill(-1);
            st.oneKey = key;
        }
        std::int32_t& w = st.oneWidth[*at];
        if (w < 0) {
            std::int32_t extent = 0x7FFFFFFF, one = 1;
            MeasureFit(view->dc, at, letterBase, extent, one);
            if (one != 1) return std::int32_t{-1};  // no memory to convert it: not kept
            w = extent;
        }
        return w;
    };

    int result = 0;
    std::int32_t pos = 0;  // next character of `chars` to place
    bool narrow = false;   // the line before held at most kNarrowLine characters
    while (pos < len) {
        while (pos < len && chars[pos] == ' ') ++pos;
        if (pos >= len) break;
        if (GrowLineTable(view, st.index) != 0) {
            result = kLayoutNoMemory;
            break;
        }
        // The room for the line's text; once measured, the width of what the line takes.
        std::int32_t lineWidth = view->width - st.indent;
        const std::int32_t lineStart = pos;  // the marker's first character when there is one
        if (markerWidth != 0) {
            std::int32_t q = pos;
            while (q < len && chars[q] != ' ') ++q;
            while (q < len && chars[q] == ' ') ++q;
            pos = q;
            lineWidth = std::max(lineWidth - markerWidth, 0);
        }
        const std::int32_t offered = len - pos;
        // MeasureFit converts only what fits, so offering the whole rest stays linear. In a
        // sliver of a view (the line before held at most kNarrowLine characters) the fit is
        // summed from the widths of single characters instead, each measured once a layout:
        // widths add up character by character, so the fit is the same, without a measurement
        // for every line.
        std::int32_t fit = offered;  // characters the line takes
        bool fitted = false;
        if (narrow) {
            std::int32_t w = 0, k = 0;
            bool known = true;
            for (; k < offered && k <= kNarrowLine; ++k) {
                const std::int32_t c = WidthOfOne(chars + pos + k);
                if (c < 0) {
                    known = false;
                    break;
                }
                if (w + c > lineWidth) break;
                w += c;
            }
            if (known && k <= kNarrowLine) {
                fit = k;
                lineWidth = w;
                fitted = true;
            }
        }
        if (!fitted) MeasureFit(view->dc, chars + pos, letterBase, lineWidth, fit);
        narrow = fit <= kNarrowLine;
        if (fit == 0 && offered > 0) {
            // Not even one character fits: the line takes one, so the layout always ends.
            fit = 1;
            lineWidth = std::max(WidthOfOne(chars + pos), 0);
        } else if (pos + fit < len && chars[pos + fit] != ' ' && fit > 1) {
            // The break falls inside a word: back up to a space, or just after a hyphen. Position
            // 0 is never a break.
            for (std::int32_t k = fit - 1; k >= 1; --k) {
                if (chars[pos + k] == ' ' || chars[pos + k] == '-') {
                    fit = chars[pos + k] == '-' ? k + 1 : k;
                    lineWidth = 0x7FFFFFFF;
                    std::int32_t kept = fit;
                    MeasureFit(view->dc, chars + pos, letterBase, lineWidth, kept);
                    break;
                }
            }
        }

        LineRecord& line = view->lines[st.index];
        line.length = U16(fit);
        line.width = U16(lineWidth);
        line.height = U16(st.lineHeight);
        line.markerWidth = U16(markerWidth);
        line.link = link;
        // A Hebrew line's characters [pos, pos + fit) of the reversed copy are stored mirrored.
        line.offset = hebrew ? U16(runOffset + len - pos - fit) : U16(runOffset + lineStart);
        const std::int32_t lineIndent =
            markerWidth + st.indent;  // the text's distance from the edge
        switch (attr & kAttrAlignMask) {
            case kAttrAlignRight:
                line.x = U16(std::int64_t{view->left} + view->width - lineWidth - lineIndent);
                break;
            case kAttrAlignCentre:
                line.x = U16(std::int64_t{view->left} + st.indent +
                             (std::int64_t{view->width} - lineIndent - lineWidth) / 2);
                break;
            default:
                line.x = U16(std::int64_t{view->left} + lineIndent);
                break;
        }
        // The lines after the marker's line start where its text started.
        st.indent = U16(lineIndent);
        markerWidth = 0;
        pos += fit;
        // Spaces left after the last line belong to no line: that line still ends the item.
        std::int32_t rest = pos;
        while (rest < len && chars[rest] == ' ') ++rest;
        if (rest >= len) {
            line.attr = attr;
            if (st.key & kAttrGap) ++st.gapRows;
        } else {
            line.attr = attr & 0x7F;
        }
        if (link != 0) ++st.linkLines;
        ++st.index;
    }
    RtFree(copy);
    return result;
}

}  // namespace

int LayoutText(TextView* view, std::uint8_t* text, bool replace) {
    if (view == nullptr) return -1;
    view->markStart = view->markEnd = 0;
    view->rowCount = view->maxTopRow = 0;
    if (text == nullptr) {
        if (replace) {
            RtFree(view->text);
            view->text = nullptr;
        }
        return kLayoutNoText;
    }
    if (!IsAcceptableText(text)) return kLayoutRefused;
    // Offsets in the line table are 16-bit: a longer text would wrap them and lay out short. Within
    // the limit every count fits too: each line holds at least one byte of its item's text (a rule
    // its item's three bytes) and a gap row follows at most one line per item, so lines and rows
    // stay below 65,535.
    if (!FitsArticleTextMax(text)) return kLayoutRefused;
    if (replace) {
        // The view owns the new text from here on, whatever happens next, so it never keeps a
        // pointer to the text it just freed.
        if (view->text != text) RtFree(view->text);
        view->text = text;
    }
    if (!EnsureLineTable(view)) {
        view->options |= kViewLayoutIncomplete;
        return kLayoutNoMemory;
    }
    // Lines of the previous layout are about to be rewritten: no render may start from them.
    view->startLine = nullptr;
    view->nextLine = nullptr;
    view->lineCount = 0;
    view->lines[0] = LineRecord{};

    LayoutState st{view, text, 1, 0, 0, 0, 0, 0};
    FontHandle previousFont = SelectViewFont(view, 1);
    {
        TextMetrics tm;
        st.lineHeight = GetTextMetrics(view->dc, &tm) ? tm.tmHeight : 0;
    }

    int result = 0;
    std::uint8_t previousParam = 0;
    std::size_t pos = 0;
    ArticleItem item;
    while (result == 0 && NextItem(text, pos, item)) {
        const std::uint8_t param = item.param;  // indent and marker level, or the rule width
        int markerLevel = param >> 6;
        const std::uint8_t* s = item.text;
        const auto len = static_cast<std::int32_t>(item.length);

        if (IsSpecialItem(item.attr)) {
            if (param == 0) continue;  // ignored: as if it were absent
            if (len == 0) {
                // A horizontal rule.
                st.indent = param;
                if (GrowLineTable(view, st.index) != 0) {
                    result = kLayoutNoMemory;
                    break;
                }
                std::int64_t ruleWidth =
                    param <= 160 ? param : std::int64_t{param - 160} * view->width * 2 / 100;
                ruleWidth =
                    std::max<std::int64_t>(0, std::min<std::int64_t>(ruleWidth, view->width));
                LineRecord& line = view->lines[st.index];
                line = LineRecord{};
                line.offset = U16(s - text);
                line.width = U16(ruleWidth);
                line.height = U16(st.lineHeight);
                line.attr = item.attr;
                switch (item.attr & kAttrAlignMask) {
                    case kAttrAlignRight:
                        line.x = U16(std::int64_t{view->left} + view->width - ruleWidth);
                        break;
                    case kAttrAlignCentre:
                        line.x = U16(std::int64_t{view->left} + (view->width - ruleWidth) / 2);
                        break;
                    default:
                        line.x = U16(view->left);
                        break;
                }
                if (item.attr & kAttrGap) ++st.gapRows;
                ++st.index;
                previousParam = param;
                continue;
            }
            // A link: number, then caption in the small regular font.
            LinkInfo link = ParseLink(s, item.length);
            if (link.number == 0) continue;
            st.indent = 0;
            const std::uint16_t captionKey = (item.attr & kAttrHebrew) + 2;
            if ((st.key & 0x1F) != captionKey) SelectKey(st, captionKey);
            st.key = (item.attr & 0xFA) | 2;
            result = LayoutRun(st, item.attr, s + link.numberBytes,
                               len - static_cast<std::int32_t>(link.numberBytes), 0, link.number);
            previousParam = param;
            continue;
        }

        // A text item.
        if (markerLevel != 0 && s[0] == ' ' && st.index > 0) {
            // Continuation of a marked paragraph: no marker, the indentation carries over.
            st.indent = U16(st.indent + (param & 0x3F) - (previousParam & 0x3F));
            markerLevel = 0;
        } else {
            st.indent = param;
        }
        if ((item.attr & 0x1F) != (st.key & 0x1F)) SelectKey(st, item.attr);
        st.key = item.attr;
        result = LayoutRun(st, item.attr, s, len, markerLevel, 0);
        previousParam = param;
    }

    if (result != 0) {
        // Out of memory: the table ends at the entry that could not be had.
        view->lines[std::min(st.index, view->lineCapacity)] = LineRecord{};
        view->lineCount = st.index;
        // The spots were sized and drawn for the previous lines: none until a layout succeeds.
        RtFree(view->linkSpots);
        view->linkSpots = nullptr;
        view->options |= kViewLayoutIncomplete;
        SelectFont(view->dc, previousFont);
        return result;
    }
    view->options &= ~kViewLayoutIncomplete;

    view->lines[st.index] = LineRecord{};
    view->lineCount = st.index;
    std::int32_t rows = st.index + st.gapRows;
    if (st.index > 0 && (view->lines[st.index - 1].attr & kAttrGap)) {
        view->lines[st.index - 1].attr &= 0x7F;
        --rows;
    }
    view->rowCount = U16(std::min(rows, 0xFFFF));
    view->text = text;
    ComputeMaxTopRow(view);
    RtFree(view->linkSpots);
    view->linkSpots = nullptr;
    if (st.linkLines > 0) {
        view->linkSpots = static_cast<LinkSpot*>(
            RtCalloc(static_cast<std::size_t>(st.linkLines) + 1, sizeof(LinkSpot)));
    }
    SelectFont(view->dc, previousFont);
    return 0;
}

}  // namespace tavrel
