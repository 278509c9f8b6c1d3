// Markup to article text and index data, and back (the markup is described in volume/README.md).
//
// Sections: diagnostics; UTF-8; Hebrew and Latin runs; line parsing; articles; the index; dump.
//
// A Hebrew run is checked character by character in logical order (so an error's column is the
// column in the source), then laid out by FriBidi as one paragraph of base direction RTL on one
// line, with mirroring: the visual string, read left to right, is what the reader stores. Only
// then are letters mapped to LetterCode, so the bidi classes FriBidi sees are the real ones.
#include <fribidi.h>

#include <cstdio>
#include <cstring>

#include "volc/volc.h"

namespace tavrel::volc {

// ---- diagnostics --------------------------------------------------------------------------------

void Diagnostics::Add(std::string_view file, int line, int column, std::string_view reason) {
    // The reason is prefixed with file, line and column, so ("a.txt", 3, 7, "x") becomes
    // "a.txt:3:7: x". CompileArticle and CompileIndex detect failure by comparing the size of
    // `lines` before and after, so whatever is added here counts as an error there.
    std::string s(file);
    s += ':' + std::to_string(line) + ':' + std::to_string(column) + ": ";
    s += reason;
    lines.push_back(std::move(s));
}

namespace {
// Encodes one code point without checking it, so the caller must pass a valid one. Alef, U+05D0,
// takes the two-byte branch: 0xC0 | 0x17 gives 0xD7 and 0x80 | 0x10 gives 0x90.
void AppendUtf8(std::string& out, char32_t c) {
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
}  // namespace

// Builds a reason that names the character by code, and by sight where it can be shown, then hands
// the result to Add, so both kinds of message share one format.
void Diagnostics::AddChar(std::string_view file, int line, int column, std::string_view reason,
                          char32_t c) {
    // "U+" with at most eight hex digits and the terminator needs 11 bytes, so any 32-bit value
    // fits.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string s(reason);
    s += " (";
    s += code;
    // A control character or a lone combining mark would garble the line; show only the code then.
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
        s += " '";
        // Combining marks get a dotted circle to sit on.
        if (c >= 0x0591 && c <= 0x05C7) AppendUtf8(s, 0x25CC);
        AppendUtf8(s, c);
        s += '\'';
    }
    s += ')';
    Add(file, line, column, s);
}

// Each message ends with its own newline, and no messages give an empty string.
std::string Diagnostics::Joined() const {
    std::string s;
    for (const std::string& l : lines) s += l + '\n';
    return s;
}

// ---- UTF-8 --------------------------------------------------------------------------------------

bool DecodeUtf8(std::string_view text, const SourcePos& at, std::u32string& out,
                Diagnostics& diag) {
    // On failure `out` keeps the characters decoded before the bad sequence; the column below is
    // computed from their count.
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F, extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F, extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07, extra = 3;
        } else {
            extra = -1;
        }
        // A bad lead byte leaves `extra` at -1, and testing that first keeps the cast from turning
        // it into a huge offset. The second test makes sure the last continuation byte lies inside
        // the text, so the loop below cannot read past its end.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // `ok` must be tested first, because kMin may be indexed only with 0 to 3. The bytes C0 80
        // decode to 0 with one extra byte; 0 is below kMin[1] = 0x80, so this overlong form is
        // refused.
        if (ok && (c < kMin[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) ok = false;
        if (!ok) {
            // The column counts characters, not bytes: after two Hebrew letters (four bytes) in a
            // run starting at column 5, the error is at column 7.
            diag.Add(at.file, at.line, at.column + static_cast<int>(out.size()), "malformed UTF-8");
            return false;
        }
        out += c;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// ---- Hebrew and Latin runs ----------------------------------------------------------------------

namespace {

// Alef to tav is 27 consecutive code points, final forms included. HebrewByte and HebrewChar rely
// on the range having no gaps.
constexpr char32_t kAlef = 0x05D0;
constexpr char32_t kTav = 0x05EA;
constexpr char32_t kGeresh = 0x05F3;
constexpr char32_t kGershayim = 0x05F4;
constexpr char32_t kMaqaf = 0x05BE;

// Why a Hebrew item cannot hold `c`, or null when it can.
const char* HebrewRefusal(char32_t c) {
    // The order of the tests matters. Letters and the three marks are accepted first, because
    // maqaf (0x05BE) lies inside the niqqud range tested below and would otherwise be refused.
    if (c >= kAlef && c <= kTav) return nullptr;
    if (c == kGeresh || c == kGershayim || c == kMaqaf) return nullptr;
    if (c < 0x20 || c == 0x7F) return "control character";
    // Lower-case letters occupy 0x61 to 0x7A, the bytes HebrewByte gives to Hebrew letters, so
    // storing them would turn them into Hebrew. This test must come before the general ASCII
    // acceptance below.
    if (c >= 'a' && c <= 'z') return "lower-case Latin letter in a Hebrew item";
    // In a stored Hebrew item the byte 0x7E stands for '{', whose own code 0x7B is taken by tav.
    if (c == '~') return "'~' in a Hebrew item (its byte is a letter there)";
    if (c < 0x7F) return nullptr;  // space, digits, punctuation, capitals
    // This range lies within the next one, so it has to be tested first to give the more precise
    // reason.
    if (c >= 0x0591 && c <= 0x05C7) return "niqqud or cantillation mark in a Hebrew item";
    if (c >= 0x0590 && c <= 0x05FF) return "Hebrew character the volume cannot hold";
    return "character a Hebrew item cannot hold";
}

// A visual-order character to its stored byte (the characters HebrewRefusal lets through).
std::uint8_t HebrewByte(char32_t c) {
    // Alef becomes 0x61 and tav 0x61 + 26 = 0x7B.
    if (c >= kAlef && c <= kTav) return static_cast<std::uint8_t>(0x61 + (c - kAlef));
    // Geresh, gershayim and maqaf share their bytes with the ASCII apostrophe, double quote and
    // hyphen. The distinction is lost here, and a dump shows the ASCII forms.
    if (c == kGeresh) return '\'';
    if (c == kGershayim) return '"';
    if (c == kMaqaf) return '-';
    if (c == '{') return 0x7E;
    return static_cast<std::uint8_t>(c);
}

// FriBidi's visual order of one RTL paragraph laid out on one line, mirrored.
bool Visual(const std::u32string& logical, std::u32string& visual) {
    // The result has one element for each input character. If FriBidi fails it is left as that
    // many zeros, so a caller must not use it after a false return.
    visual.assign(logical.size(), 0);
    if (logical.empty()) return true;
    std::vector<FriBidiChar> in(logical.begin(), logical.end());
    std::vector<FriBidiChar> out(logical.size() + 1, 0);
    // FriBidi takes the base direction by address and may write the resolved direction back, so it
    // needs a variable. Fixing it as RTL keeps a run that begins with a digit or a capital from
    // being laid out left to right.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    // The three null arguments decline the position maps and embedding levels; a zero result means
    // failure.
    if (fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &base, out.data(),
                        nullptr, nullptr, nullptr) == 0) {
        return false;
    }
    for (std::size_t k = 0; k < logical.size(); ++k) visual[k] = out[k];
    return true;
}

}  // namespace

// Converts in three steps: check, lay out, map to bytes. Alef then bet is laid out as bet, alef
// and stored as 62 61, while alef followed by "12" is stored as 31 32 61, because digits keep
// their own order. Each character gives one byte. On failure `out` is left as it was.
bool HebrewToBytes(const std::u32string& text, const SourcePos& at, Bytes& out, Diagnostics& diag) {
    bool ok = true;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // The loop goes on after a refusal, so one pass reports each bad character of the run.
        if (const char* why = HebrewRefusal(text[k])) {
            diag.AddChar(at.file, at.line, at.column + static_cast<int>(k), why, text[k]);
            ok = false;
        }
    }
    // Stopping here keeps HebrewByte from getting a character it has no byte for; its final cast
    // would silently cut such a value down to eight bits.
    if (!ok) return false;
    std::u32string visual;
    if (!Visual(text, visual)) {
        diag.Add(at.file, at.line, at.column, "FriBidi could not lay out the text");
        return false;
    }
    out.clear();
    for (char32_t c : visual) out.push_back(HebrewByte(c));
    return true;
}

// Latin text needs no layout, so bytes are stored in source order. Unlike HebrewToBytes, this
// fills `out` while checking, and after a false return it holds just the accepted characters.
bool LatinToBytes(const std::u32string& text, const SourcePos& at, Bytes& out, Diagnostics& diag) {
    bool ok = true;
    out.clear();
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char32_t c = text[k];
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<std::uint8_t>(c));
            continue;
        }
        const char* why = c < 0x20 || c == 0x7F          ? "control character"
                          : (c >= 0x0590 && c <= 0x05FF) ? "Hebrew in a Latin item"
                                                         : "character a Latin item cannot hold";
        diag.AddChar(at.file, at.line, at.column + static_cast<int>(k), why, c);
        ok = false;
    }
    return ok;
}

namespace {

// Undoes HebrewByte for letters and '{'. Apostrophe, double quote and hyphen stay ASCII, which is
// enough because they compile back to the same bytes.
char32_t HebrewChar(std::uint8_t b) {
    if (b >= 0x61 && b <= 0x7B) return kAlef + (b - 0x61);
    if (b == 0x7E) return '{';
    return b;
}

// Layout swaps paired brackets in right-to-left text, so plain reversal must swap them back. The
// source "(" then alef is stored as alef then ")"; reversing gives ")" then alef, and mirroring
// restores the "(".
char32_t Mirror(char32_t c) {
    switch (c) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '[':
            return ']';
        case ']':
            return '[';
        case '{':
            return '}';
        case '}':
            return '{';
        case '<':
            return '>';
        case '>':
            return '<';
        default:
            return c;
    }
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// Recovers logical text by proposing candidates and compiling each one again with HebrewToBytes.
// `out` is written just before a true return, so a false return leaves it untouched.
bool HebrewFromBytes(const std::uint8_t* bytes, std::size_t length, std::string& out) {
    std::u32string shown;
    for (std::size_t k = 0; k < length; ++k) {
        const std::uint8_t b = bytes[k];
        if (b < 0x20 || b > 0x7E) return false;  // bytes no Hebrew item is stored with
        shown += HebrewChar(b);
    }
    // The bidi layout of a line of Hebrew with embedded numbers or capitals is its own inverse in
    // all but contrived cases, so the stored line laid out once more is the first candidate; plain
    // mirrored reversal (pure right-to-left text) is the second. A candidate counts only when it
    // compiles back to exactly the stored bytes.
    std::u32string candidates[2];
    // Visual leaves zeros of the right length when it fails; clearing them lets the length test
    // below drop this candidate.
    if (!Visual(shown, candidates[0])) candidates[0].clear();
    candidates[1].assign(shown.rbegin(), shown.rend());
    for (char32_t& c : candidates[1]) c = Mirror(c);
    for (const std::u32string& logical : candidates) {
        if (logical.size() != length) continue;
        // SplitLines and NextWord strip outer spaces, so text with a space at either end would
        // lose it when compiled again. Such an item cannot be written as markup.
        if (!logical.empty() && (IsSpace(logical.front()) || IsSpace(logical.back()))) continue;
        // A failed candidate is not a user's error, so its messages go to a throwaway object.
        Diagnostics ignored;
        Bytes again;
        if (!HebrewToBytes(logical, SourcePos{"", 0, 0}, again, ignored)) continue;
        if (again.size() != length || std::memcmp(again.data(), bytes, length) != 0) continue;
        out.clear();
        for (char32_t c : logical) AppendUtf8(out, c);
        return true;
    }
    return false;
}

// ---- line parsing -------------------------------------------------------------------------------

namespace {

// One source line, split off its neighbours: the text with leading and trailing spaces removed,
// and the column of its first character.
struct Line {
    // A view into the source passed to SplitLines, which must outlive the line.
    std::string_view text;
    // Counted from 1, with blank lines and comments included, so that it matches the source file.
    int number;
    int column;
};

// Returns the lines that carry content. Those that are blank or start with '#' after trimming are
// dropped, so callers may read text.front() without testing for an empty line.
std::vector<Line> SplitLines(std::string_view source) {
    std::vector<Line> lines;
    if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);  // a byte-order mark
    int number = 0;
    // The second condition lets an empty source through once, and the break at the end of the loop
    // then stops it.
    while (!source.empty() || number == 0) {
        ++number;
        std::size_t end = source.find('\n');
        std::string_view raw = source.substr(0, end);
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        // The '\r' of a CRLF ending goes before the spaces are trimmed, otherwise it would shield
        // any spaces in front of it.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        int column = 1;
        while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1), ++column;
        while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
        if (!raw.empty() && raw.front() != '#') lines.push_back({raw, number, column});
        if (end == std::string_view::npos) break;
    }
    return lines;
}

// Cuts the next space-separated word off `rest`, advancing `column` (columns of ASCII words are
// their byte offsets; the text after the last word may hold any characters).
std::string_view NextWord(std::string_view& rest, int& column) {
    // With "@link 5 abc" at column 1 this returns "@link", leaves "5 abc" and moves the column to
    // 7. An empty `rest` gives an empty word and an unchanged column, so a missing field shows up
    // as a word that fails to parse.
    std::size_t end = rest.find(' ');
    std::string_view word = rest.substr(0, end);
    // The separating space stays in `rest` so that the loop below removes it and counts it in the
    // column.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    column += static_cast<int>(word.size());
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1), ++column;
    return word;
}

// Accepts bare digits, with no sign or prefix. `value` may already be changed when the result is
// false, so callers must go by the result.
bool ParseNumber(std::string_view word, int base, long max, long& value) {
    // Six digits reach at most 0xFFFFFF, so `value` cannot overflow a long. The limit also counts
    // leading zeros.
    if (word.empty() || word.size() > 6) return false;
    value = 0;
    for (char ch : word) {
        int d = -1;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        if (base == 16 && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        if (base == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        if (d < 0 || d >= base) return false;
        value = value * base + d;
    }
    return value <= max;
}

// The converter of a run: Hebrew or Latin.
bool RunToBytes(bool hebrew, std::string_view text, const SourcePos& at, Bytes& out,
                Diagnostics& diag) {
    std::u32string chars;
    // Decoding and conversion both count columns in characters from the same `at`, so errors from
    // either step point to the right place.
    if (!DecodeUtf8(text, at, chars, diag)) return false;
    return hebrew ? HebrewToBytes(chars, at, out, diag) : LatinToBytes(chars, at, out, diag);
}

// Ties a directive name to the two bytes that open its item. CompileArticle looks up by name and
// DumpArticle by both bytes, so two entries with the same pair could not be told apart in a dump.
struct Directive {
    const char* name;
    // Bit 0x10 selects the converter: set for Hebrew, clear for Latin. 0xDC (@title) has it and
    // 0x41 (@latin) does not.
    std::uint8_t attr;
    std::uint8_t param;
};
// The directives whose whole argument is the item's text.
constexpr Directive kTextDirectives[] = {
    {"@title", 0xDC, 0},      {"@subtitle", 0xD1, 0},  {"@note", 0xB2, 12},
    {"@note2", 0xB3, 24},     {"@small", 0x92, 0},     {"@latin", 0x41, 0},
    {"@latin-bold", 0x49, 0}, {"@latin-gap", 0xC1, 0}, {"@latin-left", 0x81, 0},
};
constexpr std::uint8_t kBodyAttr = 0xB1;
constexpr std::uint8_t kRuleAttr = 0xC7;
// Equal to 160, the base of the @rule widths. Those start at 161, so a rule never has the
// parameter of a @back item, although both use kRuleAttr.
constexpr std::uint8_t kLinkParam = 0xA0;
constexpr std::uint8_t kArticleLinkAttr = 0xD7;
constexpr char kBackCaption[] = "<<<";

// An item is attribute, parameter, body and a closing zero. The body must hold no zero and the
// attribute must not be zero, since DumpArticle takes these as the end of the item and of the
// article.
void PushItem(Bytes& text, std::uint8_t attr, std::uint8_t param, const Bytes& body) {
    text.push_back(attr);
    text.push_back(param);
    text.insert(text.end(), body.begin(), body.end());
    text.push_back(0);
}

}  // namespace

// ---- articles -----------------------------------------------------------------------------------

bool CompileArticle(std::string_view file, std::string_view source, ArticleExists exists,
                    const void* context, Bytes& text, Diagnostics& diag) {
    // `diag` may already hold messages from earlier work, so success is judged by growth, not by
    // emptiness.
    const std::size_t errorsBefore = diag.lines.size();
    text.clear();
    bool first = true;
    bool tooLong = false;
    // A bad line is reported and skipped, and the loop goes on, so one run can show errors from
    // many lines.
    for (const Line& line : SplitLines(source)) {
        std::string_view rest = line.text;
        int column = line.column;
        const int directiveColumn = column;
        std::uint8_t attr = kBodyAttr, param = 0;
        Bytes body;
        bool hebrew = true;
        bool needText = true;
        bool textAllowed = true;  // false: the directive takes no text (@rule, @back)
        bool ok = true;
        if (rest.front() == '@') {
            const std::string_view name = NextWord(rest, column);
            const Directive* d = nullptr;
            for (const Directive& k : kTextDirectives) {
                if (name == k.name) d = &k;
            }
            if (d) {
                attr = d->attr;
                param = d->param;
                hebrew = (attr & 0x10) != 0;
            } else if (name == "@rule") {
                // The column is saved before NextWord moves it, so the error points at the number
                // and not at what follows.
                const int at = column;
                long percent = 0;
                const std::string_view word = NextWord(rest, column);
                if (!ParseNumber(word, 10, 190, percent) || percent < 2 || percent % 2 != 0) {
                    diag.Add(file, line.number, at,
                             "rule width must be an even percentage from 2 to 190");
                    ok = false;
                }
                attr = kRuleAttr;
                // Widths 2 to 190 map to 161 to 255, which just fits a byte; 100 becomes 210. Odd
                // widths are refused because halving would lose the remainder.
                param = static_cast<std::uint8_t>(160 + percent / 2);
                needText = textAllowed = false;
            } else if (name == "@back") {
                attr = kRuleAttr;
                param = kLinkParam;
                body = {0xFF, 0xFF};
                // Copies three characters and leaves out the string's terminator, which PushItem
                // supplies.
                body.insert(body.end(), kBackCaption, kBackCaption + 3);
                needText = textAllowed = false;
            } else if (name == "@link") {
                const int at = column;
                long number = 0;
                const std::string_view word = NextWord(rest, column);
                if (!ParseNumber(word, 10, kMaxArticle, number) || number < 1) {
                    diag.Add(file, line.number, at, "link needs an article number from 1 to 47");
                    ok = false;
                } else if (!exists(static_cast<int>(number), context)) {
                    diag.Add(file, line.number, at,
                             "link to article " + std::string(word) + ", which the volume lacks");
                    ok = false;
                }
                attr = kArticleLinkAttr;
                param = kLinkParam;
                Bytes caption;
                if (rest.empty()) {
                    diag.Add(file, line.number, column, "link needs a caption");
                    // The caption is checked even when the number was bad, so both errors can
                    // appear in one run.
                    ok = false;
                } else if (!RunToBytes(true, rest, {file, line.number, column}, caption, diag)) {
                    ok = false;
                }
                // The article number is stored as one raw byte, not as digits: a link to article 5
                // begins 05 20, and the caption follows. A body built from a bad number is dropped
                // by the `ok` test below.
                body = {static_cast<std::uint8_t>(number), ' '};
                body.insert(body.end(), caption.begin(), caption.end());
                // The caption is already converted. Emptying `rest` keeps the shared text step
                // below from running and overwriting the body.
                rest = {};
                needText = false;
            } else if (name == "@item") {
                long a = 0, p = 0;
                const int attrColumn = column;
                const std::string_view aw = NextWord(rest, column);
                const int paramColumn = column;
                const std::string_view pw = NextWord(rest, column);
                // The length test demands exactly two digits, so "5" and "005" are refused. A zero
                // attribute would be read as the end of the article.
                if (aw.size() != 2 || !ParseNumber(aw, 16, 0xFF, a) || a == 0) {
                    diag.Add(file, line.number, attrColumn,
                             "@item needs ItemAttr as two hex digits, not 00");
                    ok = false;
                } else if (pw.size() != 2 || !ParseNumber(pw, 16, 0xFF, p)) {
                    diag.Add(file, line.number, paramColumn,
                             "@item needs ItemParam as two hex digits");
                    ok = false;
                }
                attr = static_cast<std::uint8_t>(a);
                param = static_cast<std::uint8_t>(p);
                hebrew = (attr & 0x10) != 0;
                // Text is optional here, but any that is present still goes through the converter
                // chosen by the attribute.
                needText = false;
            } else {
                diag.Add(file, line.number, directiveColumn,
                         "unknown directive '" + std::string(name) + "'");
                continue;
            }
        }
        if (!ok) continue;
        // Runs for a directive that needs text and also when text is left over, which is how stray
        // words after @rule or @back get reported.
        if (needText || !rest.empty()) {
            if (rest.empty()) {
                diag.Add(file, line.number, column, "item has no text");
                continue;
            }
            if (!textAllowed) {
                diag.Add(file, line.number, column, "unexpected text after the directive");
                continue;
            }
            if (!RunToBytes(hebrew, rest, {file, line.number, column}, body, diag)) continue;
        }
        if (first && attr != 0xDC) {
            diag.Add(file, line.number, directiveColumn, "an article starts with @title");
        }
        first = false;
        PushItem(text, attr, param, body);
        // The 3 reserves room for the closing zeros added after the loop. The flag limits this to
        // one message, while later lines are still checked.
        if (!tooLong && text.size() + 3 > kMaxText) {
            diag.Add(file, line.number, directiveColumn, "article text passes 65,535 bytes here");
            tooLong = true;
        }
    }
    // When other errors explain why no item came out, this message would only add noise, so it is
    // held back.
    if (first && diag.lines.size() == errorsBefore) {
        diag.Add(file, 1, 1, "article has no items (it starts with @title)");
    }
    // The end mark and two more zeros: walkers rely on them.
    text.insert(text.end(), 3, 0);
    // `text` is filled and terminated even when the result is false, so callers must test the
    // result before using it.
    return diag.lines.size() == errorsBefore;
}

// ---- the index ----------------------------------------------------------------------------------

bool CompileIndex(std::string_view file, std::string_view source, ArticleExists exists,
                  const void* context, Bytes& data, Diagnostics& diag) {
    const std::size_t errorsBefore = diag.lines.size();
    data.clear();
    for (const Line& line : SplitLines(source)) {
        std::string_view rest = line.text;
        int column = line.column;
        const std::string_view name = NextWord(rest, column);
        const bool article = name == "@article";
        if (!article && name != "@group") {
            diag.Add(
                file, line.number, line.column,
                "index lines are '@article N KIND LEVEL TITLE' or '@group G KIND LEVEL TITLE'");
            continue;
        }
        // Each field's column is noted before its word is cut. The checks below then stop at the
        // first bad field, so a line gives one field error at a time.
        const int numberColumn = column;
        const std::string_view nw = NextWord(rest, column);
        const int kindColumn = column;
        const std::string_view kw = NextWord(rest, column);
        const int levelColumn = column;
        const std::string_view lw = NextWord(rest, column);
        long number = 0, kind = 0, level = 0;
        if (article && (!ParseNumber(nw, 10, kMaxArticle, number) || number < 1)) {
            diag.Add(file, line.number, numberColumn, "article number must be from 1 to 47");
            continue;
        }
        if (article && !exists(static_cast<int>(number), context)) {
            diag.Add(file, line.number, numberColumn,
                     "index entry for article " + std::string(nw) + ", which the volume lacks");
            continue;
        }
        // 0x3FFF is the largest 14-bit number; the top two bits of the stored id tell articles
        // from groups.
        if (!article && !ParseNumber(nw, 16, 0x3FFF, number)) {
            diag.Add(file, line.number, numberColumn, "group number must be hex 0 to 3FFF");
            continue;
        }
        // A zero KIND would end the index, because DumpIndex stops at the first entry whose third
        // byte is zero.
        if (kw.size() != 2 || !ParseNumber(kw, 16, 0xFF, kind) || kind == 0) {
            diag.Add(file, line.number, kindColumn, "KIND must be two hex digits, not 00");
            continue;
        }
        if (!ParseNumber(lw, 10, 255, level)) {
            diag.Add(file, line.number, levelColumn, "LEVEL must be a number from 0 to 255");
            continue;
        }
        if (rest.empty()) {
            diag.Add(file, line.number, column, "index entry has no title");
            continue;
        }
        Bytes title;
        if (!RunToBytes(true, rest, {file, line.number, column}, title, diag)) continue;
        // Article 5 becomes 0x4005 and group 5 becomes 0x8005. The id is stored low byte first, so
        // the article gives 05 40, unlike the big-endian numbers of the record header.
        const unsigned id = static_cast<unsigned>(number) | (article ? 0x4000u : 0x8000u);
        data.push_back(static_cast<std::uint8_t>(id & 0xFF));
        data.push_back(static_cast<std::uint8_t>(id >> 8));
        data.push_back(static_cast<std::uint8_t>(kind));
        data.push_back(static_cast<std::uint8_t>(level));
        data.insert(data.end(), title.begin(), title.end());
        data.push_back(0);
    }
    // These zeros put a zero where the next KIND would be, which ends the index. A source without
    // entries therefore compiles to five zeros.
    data.insert(data.end(), 5, 0);
    // Measured after the end mark, so the limit covers the whole block. No single line is to
    // blame, hence position 1:1.
    if (data.size() > kMaxText) {
        diag.Add(file, 1, 1, "index data passes 65,535 bytes");
    }
    return diag.lines.size() == errorsBefore;
}

// ---- dump ---------------------------------------------------------------------------------------

namespace {

// Bytes from 0x80 up are refused whether char is signed or not: they are either negative or above
// 0x7F. Outer spaces are refused because parsing would strip them.
bool LatinFromBytes(const std::uint8_t* bytes, std::size_t length, std::string& out) {
    out.assign(reinterpret_cast<const char*>(bytes), length);
    for (char c : out) {
        if (c < 0x20 || c >= 0x7F) return false;
    }
    return out.empty() || (out.front() != ' ' && out.back() != ' ');
}

// The mask keeps the output to two digits, the exact length @item demands.
std::string Hex2(unsigned v) {
    char s[4];
    std::snprintf(s, sizeof s, "%02X", v & 0xFF);
    return s;
}

}  // namespace

// Turns each item into one line, trying the named forms first and falling back to @item with raw
// attribute and parameter. Messages carry the item's number in place of a line number. After a
// failure `source` holds the items written so far.
bool DumpArticle(std::string_view file, const Bytes& text, std::string& source, Diagnostics& diag) {
    source.clear();
    std::size_t pos = 0;
    int itemNumber = 0;
    while (pos < text.size() && text[pos] != 0) {
        ++itemNumber;
        if (pos + 2 > text.size()) break;
        const std::uint8_t attr = text[pos];
        const std::uint8_t param = text[pos + 1];
        const std::uint8_t* body = text.data() + pos + 2;
        std::size_t length = 0;
        while (pos + 2 + length < text.size() && body[length] != 0) ++length;
        // The scan ran off the end without meeting a zero, so the body's length is unknown and the
        // item cannot be trusted.
        if (pos + 2 + length >= text.size()) {
            diag.Add(file, itemNumber, 1, "item has no terminator");
            return false;
        }
        pos += 2 + length + 1;

        std::string line;
        std::string words;
        bool done = false;
        const bool hebrew = (attr & 0x10) != 0;
        for (const Directive& d : kTextDirectives) {
            // Both bytes must match, so attribute 0xB2 with a parameter other than 12 is not
            // written as @note and falls through to @item. Empty bodies fall through too, since
            // these directives require text.
            if (d.attr == attr && d.param == param && length > 0) {
                const bool ok = hebrew ? HebrewFromBytes(body, length, words)
                                       : LatinFromBytes(body, length, words);
                if (ok) line = std::string(d.name) + ' ' + words, done = true;
            }
        }
        // Plain text starting with '@' or '#' would be read back as a directive or a comment, so
        // such an item is written as "@item B1 00" with its text.
        if (!done && attr == kBodyAttr && param == 0 && length > 0 &&
            HebrewFromBytes(body, length, words) && words[0] != '@' && words[0] != '#') {
            line = words, done = true;
        }
        // Reverses the @rule formula: 210 gives (210 - 160) * 2 = 100.
        if (!done && attr == kRuleAttr && param > 160 && length == 0) {
            line = "@rule " + std::to_string((param - 160) * 2), done = true;
        }
        if (!done && attr == kRuleAttr && param == kLinkParam && length == 5 &&
            std::memcmp(body, "\xFF\xFF<<<", 5) == 0) {
            line = "@back", done = true;
        }
        // More than two bytes means there is a caption after the number and the space. Whether the
        // target article exists is not checked here, though CompileArticle will ask when the line
        // is compiled again.
        if (!done && attr == kArticleLinkAttr && param == kLinkParam && length > 2 &&
            body[0] >= 1 && body[0] <= kMaxArticle && body[1] == ' ' &&
            HebrewFromBytes(body + 2, length - 2, words)) {
            line = "@link " + std::to_string(body[0]) + ' ' + words, done = true;
        }
        if (!done) {
            line = "@item " + Hex2(attr) + ' ' + Hex2(param);
            if (length > 0) {
                const bool ok = hebrew ? HebrewFromBytes(body, length, words)
                                       : LatinFromBytes(body, length, words);
                // There is no form left to try, so the dump fails instead of writing a line that
                // would compile to different bytes.
                if (!ok) {
                    diag.Add(file, itemNumber, 1,
                             "item " + std::to_string(itemNumber) +
                                 " holds bytes the markup cannot express");
                    return false;
                }
                line += ' ' + words;
            }
        }
        source += line + '\n';
    }
    return true;
}

// Reads entries laid out as CompileIndex writes them: a two-byte id, kind, level, title and a
// zero. As in DumpArticle, messages give the entry's number as the line.
bool DumpIndex(std::string_view file, const Bytes& data, std::string& source, Diagnostics& diag) {
    source.clear();
    std::size_t pos = 0;
    int entry = 0;
    // Three bytes must be present before the kind at offset 2 can be read; a zero there ends the
    // index.
    while (pos + 3 <= data.size() && data[pos + 2] != 0) {
        ++entry;
        const unsigned id = data[pos] | (data[pos + 1] << 8);
        const unsigned kind = data[pos + 2];
        // The loop condition guarantees just three bytes, so the fourth is tested before it is
        // read.
        const unsigned level = pos + 3 < data.size() ? data[pos + 3] : 0;
        std::size_t start = pos + 4, end = start;
        while (end < data.size() && data[end] != 0) ++end;
        // Also catches an entry cut off before its title, where `start` already lies at or past
        // the end.
        if (end >= data.size()) {
            diag.Add(file, entry, 1, "index entry has no terminator");
            return false;
        }
        std::string title;
        const bool article = (id & 0xC000) == 0x4000;
        const bool group = (id & 0xC000) == 0x8000;
        const unsigned number = id & 0x3FFF;
        // The top two bits must be exactly 01 or 10; 00 and 11 name neither kind of entry. The
        // title is converted last, after the empty case has been ruled out, because CompileIndex
        // refuses an entry without one.
        if ((!article && !group) || (article && (number < 1 || number > kMaxArticle)) ||
            end == start || !HebrewFromBytes(data.data() + start, end - start, title)) {
            diag.Add(file, entry, 1,
                     "index entry " + std::to_string(entry) + " cannot be written in the markup");
            return false;
        }
        char head[64];
        if (article) {
            std::snprintf(head, sizeof head, "@article %u %02X %u ", number, kind, level);
        } else {
            // The number is written in hex because CompileIndex reads group numbers in base 16 and
            // article numbers in base 10. The longest head, "@group 3FFF FF 255 ", is 19
            // characters and fits the buffer easily.
            std::snprintf(head, sizeof head, "@group %04X %02X %u ", number, kind, level);
        }
        source += head + title + '\n';
        pos = end + 1;
    }
    return true;
}

}  // namespace tavrel::volc
