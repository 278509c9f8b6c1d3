// Copy and Append as Unicode text; see clipboard.h.
#include "export/clipboard.h"

#include <cstring>
#include <vector>

#include "content/article_format.h"
#include "content/reading_order.h"
#include "export/rtf_writer.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "settings/app_state.h"
#include "settings/checked_alloc.h"
#include "view/selection.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

// The one report of a text that did not fit its buffer; the sizing rules it out.
constexpr char kOverflowText[] = "(obuf > (start + size))";

// Appends code units to a buffer of a fixed number of units and never past it.
struct UnitWriter {
    char16_t* out;
    std::size_t limit;
    std::size_t pos = 0;
    bool overflow = false;

    void Put(char16_t u) {
        if (pos >= limit) {
            overflow = true;
            return;
        }
        out[pos++] = u;
    }
    void Repeat(char16_t u, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) Put(u);
    }
};

}  // namespace

std::size_t DashCount(std::uint8_t param) {
    return param <= 160 ? param : 2u * (param - 160u);
}

std::size_t MeasureArticleText(const std::uint8_t* text, ArticleTextSums* sums) {
    ArticleTextSums s{};
    std::size_t pos = 0;
    ArticleItem item;
    while (NextItem(text, pos, item)) {
        ++s.items;
        if (item.attr & kAttrGap) ++s.gaps;
        if (IsSpecialItem(item.attr))
            s.dashes += DashCount(item.param);
        else
            s.indents += item.param & 0x3F;
    }
    s.bytes = pos;
    if (sums) *sums = s;
    return s.items + s.gaps;
}

std::size_t ArticleTextCapacity(const ArticleTextSums& s) {
    return s.indents + 2 * (s.items + s.gaps) + s.dashes + s.bytes + s.bytes / 2;
}

int ExtractArticleText(const std::uint8_t* text, char16_t* buffer, std::size_t sizeBytes,
                       bool reverse) {
    UnitWriter w{buffer, sizeBytes / 2};
    std::size_t pos = 0;
    ArticleItem item;
    while (NextItem(text, pos, item)) {
        if (IsSpecialItem(item.attr)) {
            w.Repeat(u'-', DashCount(item.param));
        } else {
            const bool hebrew = (item.attr & kAttrHebrew) != 0;
            const std::size_t indent = item.param & 0x3F;
            if (!hebrew) w.Repeat(u' ', indent);
            char16_t* line = ConvertRun(item.text, nullptr, &g_convBuffer,
                                        static_cast<std::int32_t>(item.length),
                                        hebrew ? g_app.font.FontAsciiBase : kNoMapping, reverse);
            if (line == nullptr) return 2;
            // Turned for the RTF, which wants reading order: the left-to-right runs go back.
            if (hebrew && g_app.font.FontAsciiBase > 256 && reverse)
                RestoreLeftToRightRuns(line, item.length);
            for (const char16_t* c = line; *c; ++c) w.Put(*c);
            if (hebrew) w.Repeat(u' ', indent);
        }
        w.Put(u'\r');
        w.Put(u'\n');
        if (item.attr & kAttrGap) {
            w.Put(u'\r');
            w.Put(u'\n');
        }
    }
    w.Put(0);
    if (w.overflow) {
        ShowMessageBox(g_app.mainWindow, kOverflowText, nullptr, kMbOk);
        return 1;
    }
    return 0;
}

void* ReadClipboardCopy(ClipKind kind, std::size_t* length, ClipRead* status) {
    ClipRead ignored;
    if (status == nullptr) status = &ignored;
    *length = 0;
    std::vector<std::uint8_t> held;
    const ClipAccess access = ReadClipboard(kind, &held);
    if (access != ClipAccess::Done) {
        *status = access == ClipAccess::Busy ? ClipRead::kNotOpened : ClipRead::kNoData;
        return nullptr;
    }
    // Data from another program need not hold its terminator: never read past what it gave.
    const std::size_t size = held.size();
    const std::uint8_t* data = held.data();
    std::size_t n = 0;
    if (kind == ClipKind::Text) {
        while (n + 1 < size && (data[n] | data[n + 1]) != 0) n += 2;
    } else {
        while (n < size && data[n] != 0) ++n;
    }
    void* copy = CheckedAlloc(n);
    if (copy == nullptr) {
        *status = ClipRead::kOutOfMemory;
        return nullptr;
    }
    if (n > 0) std::memcpy(copy, data, n);
    *status = ClipRead::kCopied;
    *length = n;
    return copy;
}

namespace {
// The clipboard's own Unicode text (whole units, freed with RtFree) followed by `text`, in one
// new buffer of `*units` units; null when memory runs out. When `append` is false, or the
// clipboard holds no Unicode text, it is `text` alone. `*status` says how the read went.
char16_t* JoinToClipboardText(const char16_t* text, bool append, std::size_t* units,
                              ClipRead* status) {
    std::size_t oldLength = 0;
    void* old = nullptr;
    *status = ClipRead::kNoData;
    if (append) old = ReadClipboardCopy(ClipKind::Text, &oldLength, status);
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    const std::size_t oldUnits = oldLength / 2;
    auto* joined = static_cast<char16_t*>(RtAlloc(2 * (oldUnits + n) + 2));
    if (joined != nullptr) {
        if (oldUnits) std::memcpy(joined, old, 2 * oldUnits);
        // No separator: the old text's own last line break, if any, is the only one.
        std::memcpy(joined + oldUnits, text, 2 * n);
        *units = oldUnits + n;
    }
    RtFree(old);
    return joined;
}
}  // namespace

void PutRtfBesideText(const char* rtf, std::size_t size, const char16_t* text, bool append) {
    ClipRead status;
    std::size_t units = 0;
    // A clipboard whose text cannot be read gives no old text to keep: the plain form then holds
    // the new article alone.
    char16_t* plain = JoinToClipboardText(text, append, &units, &status);
    const ClipData data[] = {{ClipKind::Rtf, rtf, size}, {ClipKind::Text, plain, 2 * units}};
    PutClipboardKinds(data, plain ? 2 : 1);
    RtFree(plain);
}

namespace {
// The text (ending in a 0 unit) onto the clipboard as Unicode text, after the clipboard's own
// Unicode text when `append`; or, when FontAsciiBase is above 256, as RTF through PutRtf.
void PutUnicodeText(const char16_t* text, bool append) {
    if (g_app.font.FontAsciiBase > 256) {
        PutRtf(text, append);
        return;
    }
    // Only a clipboard without Unicode text makes an Append a Copy: one that cannot be read, or
    // memory running out, ends the command with the clipboard as it was.
    ClipRead status;
    std::size_t units = 0;
    char16_t* joined = JoinToClipboardText(text, append, &units, &status);
    if (status == ClipRead::kNotOpened || status == ClipRead::kOutOfMemory || joined == nullptr) {
        RtFree(joined);
        return;
    }
    PutClipboard(ClipKind::Text, joined, 2 * units);
    RtFree(joined);
}
}  // namespace

namespace {
// The items of `text` onto the clipboard; `trimEnd` drops the line breaks after the last line.
void CopyItems(const std::uint8_t* text, bool append, bool trimEnd) {
    ArticleTextSums sums;
    MeasureArticleText(text, &sums);
    const std::size_t size = 2 * ArticleTextCapacity(sums) + 2;
    auto* buffer = static_cast<char16_t*>(CheckedAlloc(size));
    if (buffer == nullptr) return;  // the program is shutting down

    // The Unicode base goes to RTF in reading order: the opposite of what the display draws.
    const bool reverseOn = (g_app.Flags & kFlagReverse) != 0;
    const int result = ExtractArticleText(text, buffer, size,
                                          g_app.font.FontAsciiBase > 256 ? !reverseOn : reverseOn);
    if (result == 0 && trimEnd) {
        std::size_t n = 0;
        while (buffer[n] != 0) ++n;
        while (n > 0 && (buffer[n - 1] == u'\r' || buffer[n - 1] == u'\n')) buffer[--n] = 0;
    }
    if (result == 0) PutUnicodeText(buffer, append);
    RtFree(buffer);
}
}  // namespace

int CopyArticle(TextView* view, bool append) {
    if (view == nullptr || view->text == nullptr) return -1;
    CopyItems(view->text, append, false);
    return 0;
}

int CopyPassage(TextView* view, ReadingRange range, bool append) {
    if (view == nullptr || view->text == nullptr) return -1;
    const std::vector<std::uint8_t> passage = PassageArticle(view->text, range);
    if (passage.empty()) return -1;
    CopyItems(passage.data(), append, true);
    return 0;
}

}  // namespace tavrel
