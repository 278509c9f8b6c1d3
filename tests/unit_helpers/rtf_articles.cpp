// Writes what Copy puts on the clipboard for every article of the shipped volume, with the
// Unicode letter base, for the test that opens it in a word processor
// (tests/export/rtf_libreoffice.sh):
//
//   rtf_articles DIR
//
// For each article N: DIR/N.rtf, the RTF document as Copy leaves it on the (fake) clipboard, and
// DIR/N.txt, the text extracted for it (UTF-8, lines ended by CR LF) that the document must read
// as. Then DIR/append.rtf and DIR/append.txt: Append of article 1 onto another program's plain
// text (braces, a backslash and Hebrew in it), which the document must keep as its first part,
// before the separator line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "content/records.h"
#include "export/clipboard.h"
#include "export/rtf_writer.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "platform/records.h"
#include "settings/app_state.h"
#include "view/text_view.h"

namespace tavrel {
extern const RecordTable kVolumeRecords;  // the shipped volume (volume/)
}

namespace {

using namespace tavrel;

std::string Utf8(const char16_t* text) {
    std::string out;
    for (const char16_t* p = text; *p != 0; ++p) {
        std::uint32_t c = *p;
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*++p - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool Write(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// The text Copy extracts from the view's article, in reading order; empty when it fails.
std::u16string ArticleText(const TextView& view) {
    ArticleTextSums sums;
    MeasureArticleText(view.text, &sums);
    const std::size_t units = ArticleTextCapacity(sums) + 1;
    std::vector<char16_t> text(units);
    if (ExtractArticleText(view.text, text.data(), units * 2, (g_app.Flags & kFlagReverse) == 0))
        return {};
    return text.data();
}

// Append of article 1 onto another program's plain text.
bool WriteAppend(const std::string& dir) {
    const std::u16string other =
        u"Another program's {text} \\ kept\r\n\u05E9\u05DC\u05D5\u05DD 12\r\n";
    TextView view{};
    view.text = LoadRecord(1, nullptr);
    if (view.text == nullptr) return false;
    fake::ResetClipboard();
    fake::SetClipboardText(other);
    CopyArticle(&view, true);
    const std::u16string article = ArticleText(view);
    RtFree(view.text);
    const std::string rtf = fake::ClipboardRtf();
    const std::u16string expected = other + u"*  *  *  *  *\r\n" + article;
    return !rtf.empty() && !article.empty() && Write(dir + "/append.rtf", rtf) &&
           Write(dir + "/append.txt", Utf8(expected.c_str()));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rtf_articles DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    fake::SetRecords(kVolumeRecords);
    ClearAppState();
    g_app.font = {u"David CLM", 12, 1488};
    for (int n = 1; n <= 47; ++n) {
        TextView view{};
        view.text = LoadRecord(n, nullptr);
        if (view.text == nullptr) {
            std::fprintf(stderr, "article %d does not load\n", n);
            return 1;
        }
        fake::ResetClipboard();
        CopyArticle(&view, false);
        const std::string rtf = fake::ClipboardRtf();

        // The text the RTF was made from: extracted as Copy extracts it, in reading order.
        const std::u16string text = ArticleText(view);
        RtFree(view.text);
        const std::string base = dir + "/" + std::to_string(n);
        if (rtf.empty() || text.empty() || !Write(base + ".rtf", rtf) ||
            !Write(base + ".txt", Utf8(text.c_str()))) {
            std::fprintf(stderr, "article %d: nothing written\n", n);
            return 1;
        }
    }
    if (!WriteAppend(dir)) {
        std::fprintf(stderr, "the append: nothing written\n");
        return 1;
    }
    return 0;
}
