// Shared set-up of the Qt view benchmarks: an article of the shipped volume (36, the largest), a
// view on an image surface, and the same paragraphs as plain Unicode for Qt's own layout.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "content/article_format.h"
#include "content/records.h"
#include "platform/fonts.h"
#include "platform/memory.h"
#include "platform/qt/qt_surface.h"
#include "platform/surface.h"
#include "settings/app_state.h"
#include "view/layout.h"
#include "view/text_view.h"

namespace tavrel::bench {

// Bytes of an article up to its end mark.
inline std::size_t ArticleSize(const std::uint8_t* text) {
    std::size_t pos = 0;
    ArticleItem item;
    while (NextItem(text, pos, item)) {
    }
    return pos;
}

// Article `number` of the linked volume and its size up to the end mark; owned by the caller
// (RtFree). Null when it does not load.
inline std::uint8_t* ShippedArticle(int number, std::size_t* size) {
    std::uint32_t err = 0;
    std::uint8_t* t = LoadRecord(number, &err);
    *size = t ? ArticleSize(t) : 0;
    return t;
}

// An article made of the first items of `text` (its title included) up to about `budget` bytes,
// repeated `times` times: the same kind of text at a multiple of the length. Ends with the end
// mark and two zeros.
inline std::vector<std::uint8_t> RepeatedItems(const std::uint8_t* text, std::size_t budget,
                                               int times) {
    std::size_t pos = 0, end = 0;
    ArticleItem item;
    while (end < budget && NextItem(text, pos, item)) end = pos;
    std::vector<std::uint8_t> out;
    for (int k = 0; k < times; ++k) out.insert(out.end(), text, text + end);
    out.insert(out.end(), {0, 0, 0});
    return out;
}

// One paragraph for QTextLayout: the item's text in reading order, its font key and indent.
struct Paragraph {
    QString text;
    std::uint8_t attr;
    int indent;
};

// Every text item and link caption as Unicode in reading order (Hebrew items reversed back).
inline std::vector<Paragraph> Paragraphs(const std::uint8_t* text) {
    std::vector<Paragraph> out;
    std::size_t pos = 0;
    ArticleItem item;
    while (NextItem(text, pos, item)) {
        const std::uint8_t* s = item.text;
        std::size_t len = item.length;
        if (IsSpecialItem(item.attr)) {
            if (item.param == 0 || len == 0) continue;
            LinkInfo link = ParseLink(s, len);
            if (link.number == 0) continue;
            s += link.numberBytes;
            len -= link.numberBytes;
        }
        const bool hebrew = item.attr & kAttrHebrew;
        char16_t* chars = ConvertRun(s, nullptr, &g_convBuffer, static_cast<std::int32_t>(len),
                                     hebrew ? g_app.font.FontAsciiBase : kNoMapping,
                                     (g_app.Flags & kFlagReverse) != 0);
        QString q = QString::fromUtf16(chars, static_cast<qsizetype>(len));
        if (hebrew) std::reverse(q.begin(), q.end());
        out.push_back({q, item.attr, item.param & 0x3F});
    }
    return out;
}

// Qt's own layout of the paragraphs at `width` (each in the font of its key): the line count.
inline int QtLayout(const std::vector<Paragraph>& paragraphs, const std::vector<QFont>& fontsByKey,
                    int width) {
    int lines = 0;
    for (const Paragraph& p : paragraphs) {
        QTextLayout layout(p.text, fontsByKey[p.attr & 0x1F]);
        QTextOption option(Qt::AlignRight);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width - p.indent);
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

// The QFont the view would use for each of the 32 keys on a 96 DPI surface.
inline std::vector<QFont> FontsByKey(const FontSpec& fontSpec) {
    std::vector<QFont> fonts;
    SurfaceHandle dc = qt::CreateImageSurface(QSize(8, 8), 1.0, 96);
    TextView* v = CreateTextView(dc, nullptr, fontSpec, 0);
    for (int key = 0; key < 32; ++key) {
        FontHandle old = SelectViewFont(v, static_cast<std::uint16_t>(key));
        fonts.push_back(qt::QFontOf(CurrentFont(dc), 96));
        SelectFont(dc, old);
    }
    DestroyTextView(v, true);
    qt::DestroySurface(dc);
    return fonts;
}

}  // namespace tavrel::bench
