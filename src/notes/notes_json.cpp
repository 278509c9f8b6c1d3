// Notes as JSON and Markdown; see notes_json.h.
//
// Sections: UTF-8 - writing JSON - reading JSON - Markdown.
#include "notes/notes_json.h"

#include <ctime>
#include <map>

namespace tavrel {
namespace {

// Turns note records into JSON and Markdown text and reads the JSON back. Reading runs in one
// pass: NotesFromJson hands the text to a Reader, whose File calls Notes, Note and Point
// downwards, all sharing one forward-moving position and one stored reason. A false from any step
// ends the whole read, and the records gathered so far are dropped. The UTF-8 helpers serve both
// the Reader, which refuses malformed text, and the UTF-16 conversions, which replace it with
// U+FFFD.
constexpr std::string_view kFormat = "tavrel-33 notes";
// NotesToJson writes the format name and version as literal text, so a change to either constant
// must be made there too, or the reader refuses what the writer produces.
constexpr int kVersion = 1;
// Upper limit for created and modified. It has 16 digits, so it passes the 17-digit cap in
// Integer.
constexpr std::int64_t kMaxTime = std::int64_t{1} << 53;

// ---- UTF-8 -------------------------------------------------------------------------------------

void PutUtf8(std::string& out, char32_t c) {
    // The caller must pass a code point up to 0x10FFFF that is not a surrogate; nothing is checked
    // here. Each longer form puts the high bits in the lead byte and six bits in each following
    // byte: U+00E9 becomes C3 A9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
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

// The code point at `at` of well-formed UTF-8 (shortest form, no surrogates); false otherwise.
bool NextUtf8(std::string_view s, std::size_t& at, char32_t* c) {
    // Needs at < s.size(). On success `at` moves past the sequence; on failure neither `at` nor *c
    // changes, which FromUtf8 relies on to step over one bad byte itself.
    const auto b = static_cast<unsigned char>(s[at]);
    int n = 0;
    char32_t v = 0;
    if (b < 0x80) {
        *c = b;
        ++at;
        return true;
    }
    // n is the number of bytes that must follow, and v starts with the payload bits of the lead
    // byte. A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up matches no pattern and
    // is refused.
    if ((b & 0xE0) == 0xC0)
        n = 1, v = b & 0x1F;
    else if ((b & 0xF0) == 0xE0)
        n = 2, v = b & 0x0F;
    else if ((b & 0xF8) == 0xF0)
        n = 3, v = b & 0x07;
    else
        return false;
    for (int i = 1; i <= n; ++i) {
        if (at + static_cast<std::size_t>(i) >= s.size()) return false;
        const auto t = static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
        if ((t & 0xC0) != 0x80) return false;
        v = (v << 6) | (t & 0x3F);
    }
    // The smallest code point that needs n following bytes. It refuses overlong forms: C0 80
    // decodes to 0 with n = 1, which is below 0x80.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    *c = v;
    at += static_cast<std::size_t>(n) + 1;
    return true;
}

bool ValidUtf8(std::string_view s) {
    std::size_t at = 0;
    char32_t c;
    while (at < s.size())
        if (!NextUtf8(s, at, &c)) return false;
    return true;
}

// ---- writing JSON ------------------------------------------------------------------------------

void PutString(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
        // would pass the c < 0x20 test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// ---- reading JSON ------------------------------------------------------------------------------

// A strict reader of just the shapes the form has: objects, arrays, strings, whole numbers,
// true/false/null (for members it skips), at most kMaxDepth deep.
class Reader {
  public:
    // Keeps a view, not a copy, so the text must outlive the Reader.
    explicit Reader(std::string_view s) : s_(s) {}

    // Keeps the first reason and returns false, so callers can write return Fail(...). The
    // innermost step fails first, so its more exact reason wins over the general ones its callers
    // add on the way out.
    bool Fail(const char* why) {
        if (reason_.empty()) reason_ = why;
        return false;
    }
    const std::string& reason() const { return reason_; }

    // Peek, Take, AtEnd, Integer and Skip start here, so blanks are allowed between tokens. String
    // reads its content without it, so blanks inside quotes are kept.
    void Space() {
        while (at_ < s_.size() &&
               (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
            ++at_;
    }
    bool Peek(char c) {
        Space();
        return at_ < s_.size() && s_[at_] == c;
    }
    // A mismatch leaves no reason behind, so that a caller can try an optional character; where
    // the character is required, the caller adds its own Fail.
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++at_;
        return true;
    }
    bool AtEnd() {
        Space();
        return at_ == s_.size();
    }

    // Decodes a quoted text into *out, leaving the position after the closing quote. On failure
    // *out may hold a partial text.
    bool String(std::string* out) {
        if (!Take('"')) return Fail("a text was expected");
        out->clear();
        while (at_ < s_.size()) {
            const char ch = s_[at_];
            if (ch == '"') {
                ++at_;
                // Raw bytes are copied unchecked above, so the whole decoded text is checked once,
                // here.
                return ValidUtf8(*out) ? true : Fail("a text is not UTF-8");
            }
            if (static_cast<unsigned char>(ch) < 0x20) return Fail("a text holds a control byte");
            if (ch != '\\') {
                *out += ch;
                ++at_;
                continue;
            }
            // A backslash as the last byte leaves the loop and is reported as a text that does not
            // end.
            if (++at_ >= s_.size()) break;
            const char e = s_[at_++];
            switch (e) {
                case '"':
                    *out += '"';
                    break;
                case '\\':
                    *out += '\\';
                    break;
                case '/':
                    *out += '/';
                    break;
                case 'b':
                    *out += '\b';
                    break;
                case 'f':
                    *out += '\f';
                    break;
                case 'n':
                    *out += '\n';
                    break;
                case 'r':
                    *out += '\r';
                    break;
                case 't':
                    *out += '\t';
                    break;
                case 'u': {
                    char32_t c = 0;
                    if (!Hex4(&c)) return Fail("a bad \\u escape");
                    if (c >= 0xD800 && c <= 0xDBFF) {
                        char32_t low = 0;
                        if (at_ + 1 >= s_.size() || s_[at_] != '\\' || s_[at_ + 1] != 'u')
                            return Fail("a lone surrogate");
                        at_ += 2;
                        if (!Hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                            return Fail("a lone surrogate");
                        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    } else if (c >= 0xDC00 && c <= 0xDFFF) {
                        return Fail("a lone surrogate");
                    }
                    PutUtf8(*out, c);
                    break;
                }
                default:
                    return Fail("a bad escape");
            }
        }
        return Fail("a text does not end");
    }

    // Reads a whole number and accepts it when min <= v <= max, both ends included. *out is
    // written on success alone.
    bool Integer(std::int64_t min, std::int64_t max, std::int64_t* out) {
        Space();
        bool negative = false;
        if (at_ < s_.size() && s_[at_] == '-') negative = true, ++at_;
        std::size_t digits = 0;
        std::int64_t v = 0;
        while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') {
            // A single 0 is fine, and so is -0, which gives 0; 07 is refused.
            if (digits == 0 && s_[at_] == '0' && at_ + 1 < s_.size() && s_[at_ + 1] >= '0' &&
                s_[at_ + 1] <= '9')
                return Fail("a number with a leading zero");
            // Seventeen digits stay below 10^17, far inside 64 bits, so the multiplication cannot
            // overflow before the range check.
            if (++digits > 17) return Fail("a number out of range");
            v = v * 10 + (s_[at_++] - '0');
        }
        if (digits == 0) return Fail("a number was expected");
        // Without this test, 1.5 would read as 1 and the caller would then stumble over the dot
        // with a less helpful reason.
        if (at_ < s_.size() && (s_[at_] == '.' || s_[at_] == 'e' || s_[at_] == 'E'))
            return Fail("a whole number was expected");
        if (negative) v = -v;
        if (v < min || v > max) return Fail("a number out of range");
        *out = v;
        return true;
    }

    // Any value, read and dropped (a member the reader does not know).
    bool Skip(int depth) {
        // The depth limit bounds the recursion, so a long run of opening brackets cannot exhaust
        // the stack.
        if (depth > kMaxDepth) return Fail("nested too deep");
        Space();
        if (at_ >= s_.size()) return Fail("the file ends early");
        const char c = s_[at_];
        if (c == '"') {
            std::string ignored;
            return String(&ignored);
        }
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++at_;
            if (Take(close)) return true;
            // After a comma another element must follow, so [1,] is refused: the inner Skip finds
            // ']' where a value should be.
            do {
                if (c == '{') {
                    std::string key;
                    if (!String(&key) || !Take(':')) return Fail("a bad member");
                }
                if (!Skip(depth + 1)) return false;
            } while (Take(','));
            return Take(close) ? true : Fail("a list or object does not end");
        }
        // A longer word such as "trueish" matches its first four letters here, but the caller then
        // finds 'i' where a comma or a closing bracket is due.
        for (std::string_view word : {"true", "false", "null"}) {
            if (s_.substr(at_, word.size()) == word) {
                at_ += word.size();
                return true;
            }
        }
        std::int64_t ignored;
        // These limits are wider than 17 digits can reach, so the digit count is what bounds a
        // skipped number. Fractions and exponents are refused even in members that are dropped.
        return Integer(INT64_MIN / 2, INT64_MAX / 2, &ignored);
    }

    // [item, offset]
    bool Point(std::uint16_t* item, std::uint16_t* offset) {
        // The range given to Integer makes the narrowing casts below lossless.
        std::int64_t a = 0, b = 0;
        if (!Take('[') || !Integer(0, 65535, &a) || !Take(',') || !Integer(0, 65535, &b) ||
            !Take(']'))
            return Fail("a passage point must be [item, offset]");
        *item = static_cast<std::uint16_t>(a);
        *offset = static_cast<std::uint16_t>(b);
        return true;
    }

    bool Note(NoteRecord* n) {
        if (!Take('{')) return Fail("a note must be an object");
        // One bit for each required member. A repeated member sets its bit again and the later
        // value replaces the earlier one.
        unsigned seen = 0;
        if (!Take('}')) {
            do {
                std::string key;
                if (!String(&key) || !Take(':')) return Fail("a bad member");
                std::int64_t v = 0;
                if (key == "article") {
                    // Integer gets a wide range on purpose of the reason: 48 passes it and fails
                    // the second test, so the reader reports the article range instead of a
                    // general number error.
                    if (!Integer(0, kMaxTime, &v) || v < 1 || v > 47)
                        return Fail("an article must be 1 to 47");
                    n->article = static_cast<std::uint16_t>(v);
                    seen |= 1;
                } else if (key == "start") {
                    if (!Point(&n->startItem, &n->startOffset)) return false;
                    seen |= 2;
                } else if (key == "end") {
                    if (!Point(&n->endItem, &n->endOffset)) return false;
                    seen |= 4;
                } else if (key == "passage") {
                    if (!String(&n->passage)) return false;
                    seen |= 8;
                } else if (key == "note") {
                    if (!String(&n->body)) return false;
                    seen |= 16;
                } else if (key == "created") {
                    if (!Integer(0, kMaxTime, &n->created)) return false;
                    seen |= 32;
                } else if (key == "modified") {
                    if (!Integer(0, kMaxTime, &n->modified)) return false;
                    // Counting starts at 2 here, so an unknown member of a note may hold lists
                    // nested seven deep.
                    seen |= 64;
                } else if (!Skip(2)) {
                    return false;
                }
            } while (Take(','));
            if (!Take('}')) return Fail("a note does not end");
        }
        // 127 is 1 + 2 + 4 + 8 + 16 + 32 + 64, all seven bits. A new required member needs a new
        // bit and a new total.
        if (seen != 127) return Fail("a note lacks one of its members");
        // Items are compared first, offsets only within the same item: [3, 9] to [4, 0] is in
        // order, [3, 9] to [3, 8] is not. Equal points are accepted.
        if (n->endItem < n->startItem ||
            (n->endItem == n->startItem && n->endOffset < n->startOffset))
            return Fail("a passage ends before it starts");
        return true;
    }

    // Appends to *notes, so the caller must pass it empty.
    bool Notes(std::vector<NoteRecord>* notes) {
        if (!Take('[')) return Fail("\"notes\" must be a list");
        if (Take(']')) return true;
        do {
            // Tested before the next note is parsed, so exactly kNotesJsonMaxNotes notes are
            // accepted and one more is refused.
            if (notes->size() >= kNotesJsonMaxNotes) return Fail("too many notes");
            NoteRecord n;
            if (!Note(&n)) return false;
            notes->push_back(std::move(n));
        } while (Take(','));
        return Take(']') ? true : Fail("the list of notes does not end");
    }

    // Members may come in any order, so notes can be stored before the format and version are
    // seen. The caller must therefore clear the list on failure.
    bool File(std::vector<NoteRecord>* notes) {
        if (!Take('{')) return Fail("it is not a notes file");
        bool format = false, version = false, list = false;
        if (!Take('}')) {
            do {
                std::string key;
                if (!String(&key) || !Take(':')) return Fail("a bad member");
                if (key == "format") {
                    std::string value;
                    if (!String(&value) || value != kFormat) return Fail("it is not a notes file");
                    format = true;
                } else if (key == "version") {
                    std::int64_t v = 0;
                    // Version 2 lies within Integer's range and so gets the version reason rather
                    // than a range error.
                    if (!Integer(0, 1000000, &v) || v != kVersion)
                        return Fail("it is of another version");
                    version = true;
                } else if (key == "notes") {
                    // A second list would be appended to the first, since Notes does not clear its
                    // target.
                    if (list) return Fail("it holds two lists of notes");
                    if (!Notes(notes)) return false;
                    list = true;
                } else if (!Skip(1)) {
                    return false;
                }
            } while (Take(','));
            if (!Take('}')) return Fail("it does not end where it should");
        }
        if (!format || !version) return Fail("it is not a notes file");
        if (!list) return Fail("it holds no list of notes");
        if (!AtEnd()) return Fail("something follows the notes");
        return true;
    }

  private:
    static constexpr int kMaxDepth = 8;

    // Reads four hex digits, shifting each in from the right: 00e9 gives 0xE9. The position may
    // have moved when it fails, which does no harm because a failure ends the read.
    bool Hex4(char32_t* c) {
        if (at_ + 4 > s_.size()) return false;
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = s_[at_++];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= static_cast<char32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                v |= static_cast<char32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                v |= static_cast<char32_t>(h - 'A' + 10);
            else
                return false;
        }
        *c = v;
        return true;
    }

    std::string_view s_;
    // The next unread byte; it moves forward only and stays at or below s_.size().
    std::size_t at_ = 0;
    std::string reason_;
};

}  // namespace

// Lone surrogates become U+FFFD, so the result is well-formed UTF-8 and passes the check in
// String.
std::string ToUtf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The ++i consumes the low half, so the loop does not meet it again as a lone
            // surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        PutUtf8(out, c);
    }
    return out;
}

// Accepts any bytes, and each one that starts no valid sequence yields one U+FFFD. E2 82 41 gives
// two of them and then 'A', because decoding resumes at the very next byte.
std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c;
        if (!NextUtf8(text, at, &c)) {
            c = 0xFFFD;
            ++at;
        }
        if (c >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
            // upper bits give D83D and lower ten bits DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Writes one note to a line, with the comma placed before each note but the first, because the
// reader refuses a trailing comma. The texts must be UTF-8 to be read back.
std::string NotesToJson(const std::vector<NoteRecord>& notes) {
    std::string out = "{\"format\": \"tavrel-33 notes\", \"version\": 1, \"notes\": [";
    bool first = true;
    for (const NoteRecord& n : notes) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += "{\"article\": " + std::to_string(n.article);
        out += ", \"start\": [" + std::to_string(n.startItem) + ", " +
               std::to_string(n.startOffset) + "]";
        out +=
            ", \"end\": [" + std::to_string(n.endItem) + ", " + std::to_string(n.endOffset) + "]";
        out += ", \"passage\": ";
        PutString(out, n.passage);
        out += ", \"note\": ";
        PutString(out, n.body);
        out += ", \"created\": " + std::to_string(n.created);
        out += ", \"modified\": " + std::to_string(n.modified) + "}";
    }
    out += notes.empty() ? "]}\n" : "\n]}\n";
    return out;
}

// `notes` must not be null, while `reason` may be. The old content of `notes` is dropped even when
// the text is refused, and `reason` is left untouched on success.
bool NotesFromJson(std::string_view text, std::vector<NoteRecord>* notes, std::string* reason) {
    notes->clear();
    if (text.size() > kNotesJsonMaxBytes) {
        if (reason) *reason = "the file is too large";
        return false;
    }
    // Removed here because the reader expects '{' first and does not count the mark as a blank.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    Reader reader(text);
    if (reader.File(notes)) return true;
    notes->clear();
    if (reason) *reason = reader.reason().empty() ? "it is not a notes file" : reader.reason();
    return false;
}

// The modified time is left out of the comparison, so two copies that differ in it alone count as
// the same note.
bool SameNote(const NoteRecord& a, const NoteRecord& b) {
    return a.article == b.article && a.startItem == b.startItem && a.startOffset == b.startOffset &&
           a.endItem == b.endItem && a.endOffset == b.endOffset && a.passage == b.passage &&
           a.body == b.body && a.created == b.created;
}

std::string NoteDate(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Fails when the year does not fit the tm fields; the text is then "?".
    if (localtime_r(&t, &local) == nullptr) return "?";
    // A four-digit year needs 11 bytes with the terminator. At kMaxTime the year has nine digits,
    // which fills all 16.
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

// ---- Markdown ----------------------------------------------------------------------------------

std::string NotesToMarkdown(const std::vector<NoteRecord>& notes,
                            const std::function<std::string(std::uint16_t)>& articleTitle) {
    // The map sorts by article number, and within an article the notes keep their order from the
    // input. It holds pointers into `notes`, valid for this call.
    std::map<std::uint16_t, std::vector<const NoteRecord*>> byArticle;
    for (const NoteRecord& n : notes) byArticle[n.article].push_back(&n);
    std::string out = "# Notes\n";
    for (const auto& [article, list] : byArticle) {
        // Called once for each article that has notes, so articleTitle must be callable unless the
        // list is empty.
        out += "\n## " + articleTitle(article) + "\n";
        for (const NoteRecord* n : list) {
            out += "\n";
            // Every line of the passage quoted, every line of the note as it is.
            std::size_t from = 0;
            while (from <= n->passage.size()) {
                // For "ab\ncd" the first turn quotes "ab" and moves to 3, the second finds no
                // newline and quotes the rest. An empty passage, or one ending in a newline, still
                // gives a bare "> " line.
                const std::size_t end = n->passage.find('\n', from);
                out += "> " + n->passage.substr(from, end - from) + "\n";
                if (end == std::string::npos) break;
                from = end + 1;
            }
            // The blank line ends the quote; without it Markdown would take the note's first line
            // as part of the quoted paragraph.
            out += "\n" + n->body + "\n\n*" + NoteDate(n->created) + "*\n";
        }
    }
    return out;
}

}  // namespace tavrel
