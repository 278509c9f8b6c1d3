// RTF writer; the document and body formats are described in rtf_writer.h.
#include "export/rtf_writer.h"

#include <cstring>

#include "export/clipboard.h"
#include "platform/clipboard.h"
#include "platform/memory.h"
#include "settings/checked_alloc.h"

namespace tavrel {

const char kRtfHeader[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset177\\cpg1255 David;}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;}"
    "\\rtldoc\\pard\\rtlpar\\qr\\rtlch\\af0\\afs20\\alang1037\\ltrch\\lang1033\\f0\\fs20\\uc0\r\n";
const char kRtfSeparator[] = "\\qc\\cf2\\fs72\\b*  *  *  *  *\\b0\\par\\par\\qr\\fs20\\cf0\r\n";
const char kRtfParagraphEnd[] = "\\par\\par\r\n";
const char kRtfTrailer[] = "}\r\n";
static_assert(sizeof kRtfHeader - 1 == 212);
static_assert(sizeof kRtfSeparator - 1 == 52);
static_assert(sizeof kRtfParagraphEnd - 1 == 10);
static_assert(sizeof kRtfTrailer - 1 == 3);

// Canonical (full) decompositions of the Hebrew presentation forms that have one made of letters
// and points only; the ligatures and variant letters of the block are left as they are.
const Decomposition HebrewDecompositions[28] = {
    {0xFB2A, {0x05E9, 0x05C1, 0}},      {0xFB2B, {0x05E9, 0x05C2, 0}},
    {0xFB2C, {0x05E9, 0x05BC, 0x05C1}}, {0xFB2D, {0x05E9, 0x05BC, 0x05C2}},
    {0xFB30, {0x05D0, 0x05BC, 0}},      {0xFB31, {0x05D1, 0x05BC, 0}},
    {0xFB32, {0x05D2, 0x05BC, 0}},      {0xFB33, {0x05D3, 0x05BC, 0}},
    {0xFB34, {0x05D4, 0x05BC, 0}},      {0xFB35, {0x05D5, 0x05BC, 0}},
    {0xFB36, {0x05D6, 0x05BC, 0}},      {0xFB38, {0x05D8, 0x05BC, 0}},
    {0xFB39, {0x05D9, 0x05BC, 0}},      {0xFB3A, {0x05DA, 0x05BC, 0}},
    {0xFB3B, {0x05DB, 0x05BC, 0}},      {0xFB3C, {0x05DC, 0x05BC, 0}},
    {0xFB3E, {0x05DE, 0x05BC, 0}},      {0xFB40, {0x05E0, 0x05BC, 0}},
    {0xFB41, {0x05E1, 0x05BC, 0}},      {0xFB43, {0x05E3, 0x05BC, 0}},
    {0xFB44, {0x05E4, 0x05BC, 0}},      {0xFB46, {0x05E6, 0x05BC, 0}},
    {0xFB47, {0x05E7, 0x05BC, 0}},      {0xFB48, {0x05E8, 0x05BC, 0}},
    {0xFB49, {0x05E9, 0x05BC, 0}},      {0xFB4A, {0x05EA, 0x05BC, 0}},
    {0xFB4B, {0x05D5, 0x05B9, 0}},      {0, {0, 0, 0}},
};

namespace {

constexpr std::size_t kParagraphEndLength = sizeof kRtfParagraphEnd - 1;

bool IsBreak(char16_t u) {
    return u == u'\r' || u == u'\n';
}
bool IsDigit(char16_t u) {
    return u >= u'0' && u <= u'9';
}
bool NeedsBackslash(char16_t u) {
    return u == u'\\' || u == u'{' || u == u'}';
}

// Bytes of the escape of `unit` as the length pass counts them: at most one too many.
std::size_t EscapeBound(char16_t unit) {
    if (unit < 1000) return 5;
    return unit > 9999 ? 7 : 6;
}

struct ByteWriter {
    char* out;
    std::size_t pos = 0;
    void Put(char c) { out[pos++] = c; }
    void Put(const char* s, std::size_t n) {
        std::memcpy(out + pos, s, n);
        pos += n;
    }
    void Escape(unsigned unit) {
        char digits[8];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + unit % 10);
            unit /= 10;
        } while (unit != 0);
        Put('\\');
        Put('u');
        while (n > 0) Put(digits[--n]);
    }
};

}  // namespace

const Decomposition* FindDecomposition(char16_t unit) {
    if (unit < 0x05EB) return nullptr;
    for (const Decomposition* d = HebrewDecompositions; d->key != 0; ++d)
        if (d->key == unit) return d;
    return nullptr;
}

std::size_t FormatRtfBody(const char16_t* text, char* out) {
    if (out == nullptr) {
        std::size_t need = 13;  // the closing paragraph end and spare
        for (std::size_t i = 0; text[i] != 0;) {
            const char16_t u = text[i];
            if (u == u' ') {
                need += 2;
                while (text[++i] == u' ') ++need;
            } else if (u > 0x20 && u < 0x7F) {
                need += NeedsBackslash(u) ? 2 : 1;
                ++i;
            } else if (IsBreak(u)) {
                need += 12;
                while (IsBreak(text[++i])) {
                }
            } else {
                const Decomposition* d = FindDecomposition(u);
                if (d != nullptr) {
                    for (char16_t part : d->parts)
                        if (part != 0) need += 6;
                } else {
                    need += EscapeBound(u);
                }
                if (IsDigit(text[++i])) ++need;  // the delimiting space
            }
        }
        return need;
    }

    ByteWriter w{out};
    bool afterEscape = false;  // the last bytes written are an escape's "\uN"
    for (std::size_t i = 0; text[i] != 0;) {
        const char16_t u = text[i];
        const bool escapeEnds = afterEscape;
        afterEscape = false;
        if (u == u' ') {
            // A reader takes the first space after "\uN" as the end of the control word and drops
            // it, so a run right behind an escape gets one spare; anywhere else spaces are text.
            if (escapeEnds) w.Put(' ');
            w.Put(' ');
            while (text[++i] == u' ') w.Put(' ');
        } else if (u > 0x20 && u < 0x7F) {
            if (NeedsBackslash(u)) w.Put('\\');
            w.Put(static_cast<char>(u));
            ++i;
        } else if (IsBreak(u)) {
            w.Put(kRtfParagraphEnd, kParagraphEndLength);
            while (IsBreak(text[++i])) {
            }
        } else {
            const Decomposition* d = FindDecomposition(u);
            if (d != nullptr) {
                for (char16_t part : d->parts)
                    if (part != 0) w.Escape(part);
            } else {
                w.Escape(u);
            }
            // "\u1488" then "5" would read as \u14885: a space ends the number and is swallowed.
            if (IsDigit(text[++i])) w.Put(' ');
            afterEscape = true;
        }
    }
    w.Put(kRtfParagraphEnd, kParagraphEndLength);
    return w.pos;
}

char* BuildRtfBody(const char16_t* text, std::size_t* length) {
    const std::size_t need = FormatRtfBody(text, nullptr);
    auto* body = static_cast<char*>(CheckedAlloc(need + 1));
    if (body == nullptr) return nullptr;
    const std::size_t n = FormatRtfBody(text, body);
    body[n] = 0;
    if (length) *length = n;
    return body;
}

namespace {

constexpr std::size_t kHeaderLength = sizeof kRtfHeader - 1;
constexpr std::size_t kSeparatorLength = sizeof kRtfSeparator - 1;
constexpr std::size_t kTrailerLength = sizeof kRtfTrailer - 1;

// What an Append joins onto: the RTF document the clipboard holds, or, without one, another
// program's plain text, which becomes the first part of a new document as an RTF body. Both null
// for a clipboard with neither (the Append is then a Copy). Both freed with RtFree.
struct OldContent {
    char* rtf = nullptr;
    std::size_t rtfLength = 0;
    char* textBody = nullptr;
    std::size_t textBodyLength = 0;
};

// The body of the clipboard's Unicode text, when it holds some. False when the clipboard could
// not be read or memory ran out: the command must end with the clipboard as it was.
bool ReadOldTextBody(OldContent* old) {
    std::size_t length = 0;
    ClipRead status;
    void* bytes = ReadClipboardCopy(ClipKind::Text, &length, &status);
    if (status == ClipRead::kNotOpened || status == ClipRead::kOutOfMemory) return false;
    if (bytes == nullptr || length == 0) {
        RtFree(bytes);
        return true;
    }
    // The copy is not terminated; the body is made from a terminated text.
    auto* units = static_cast<char16_t*>(CheckedAlloc(length + 2));
    if (units == nullptr) {
        RtFree(bytes);
        return false;
    }
    std::memcpy(units, bytes, length);
    units[length / 2] = 0;
    RtFree(bytes);
    old->textBody = BuildRtfBody(units, &old->textBodyLength);
    RtFree(units);
    return old->textBody != nullptr;
}

// Reads what an Append keeps; false as for ReadOldTextBody.
bool ReadOldContent(OldContent* old) {
    // A clipboard that cannot be read must not turn the Append into a Copy over its content.
    ClipRead status;
    old->rtf = static_cast<char*>(ReadClipboardCopy(ClipKind::Rtf, &old->rtfLength, &status));
    if (status == ClipRead::kNotOpened || status == ClipRead::kOutOfMemory) return false;
    if (old->rtfLength > 0) return true;
    RtFree(old->rtf);
    old->rtf = nullptr;
    return ReadOldTextBody(old);
}

void FreeOldContent(OldContent* old) {
    RtFree(old->rtf);
    RtFree(old->textBody);
    *old = OldContent{};
}

std::size_t DocumentStartLength(const OldContent& old) {
    if (old.rtfLength > 0) return old.rtfLength + kSeparatorLength;
    if (old.textBody != nullptr) return kHeaderLength + old.textBodyLength + kSeparatorLength;
    return kHeaderLength;
}

// Writes the document start: the old document up to its closing brace (its trailing white space
// and that one brace dropped) and the separator; or the header, the old text's body and the
// separator; or the header alone.
void WriteDocumentStart(ByteWriter& w, const OldContent& old) {
    if (old.rtfLength > 0) {
        std::size_t keep = old.rtfLength;
        const char* p = old.rtf;
        while (keep > 0 && (p[keep - 1] == '\r' || p[keep - 1] == '\n' || p[keep - 1] == ' ' ||
                            p[keep - 1] == '\t'))
            --keep;
        if (keep > 0 && p[keep - 1] == '}') --keep;
        w.Put(p, keep);
        w.Put(kRtfSeparator, kSeparatorLength);
        return;
    }
    w.Put(kRtfHeader, kHeaderLength);
    if (old.textBody != nullptr) {
        w.Put(old.textBody, old.textBodyLength);
        w.Put(kRtfSeparator, kSeparatorLength);
    }
}

}  // namespace

void PutRtf(const char16_t* text, bool append) {
    OldContent old;
    if (append && !ReadOldContent(&old)) {
        FreeOldContent(&old);
        return;
    }

    std::size_t bodyLength = 0;
    char* body = BuildRtfBody(text, &bodyLength);
    // Room for the start, the body, the trailer, the 0 byte and two spare bytes.
    const std::size_t size = DocumentStartLength(old) + bodyLength + kTrailerLength + 3;
    char* out = body ? static_cast<char*>(RtAlloc(size)) : nullptr;
    if (out == nullptr) {
        // The document cannot be made (out of memory, reported by CheckedAlloc for the body):
        // the clipboard is left empty rather than holding the old RTF, as a Copy or Append that
        // failed half-way always has left it.
        FreeOldContent(&old);
        RtFree(body);
        ClearClipboard();
        return;
    }

    ByteWriter w{out};
    WriteDocumentStart(w, old);
    w.Put(body, bodyLength);
    w.Put(kRtfTrailer, kTrailerLength);

    FreeOldContent(&old);
    RtFree(body);
    PutRtfBesideText(out, w.pos, text, append);
    RtFree(out);
}

}  // namespace tavrel
