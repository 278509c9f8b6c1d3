// Reading order of Hebrew lines; see reading_order.h.
#include "content/reading_order.h"

namespace tavrel {
namespace {

// Turns a stored Hebrew line into reading order in place, in two passes. ToReadingOrder reverses
// the line and mirrors its brackets, then RestoreLeftToRightRuns scans the result for digit and
// Latin runs and reverses each one back. Both passes repeat their swaps in the caller's map, so
// entry k keeps belonging to character k.
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsLatin(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsCore(char16_t c) {
    return IsDigit(c) || IsLatin(c);
}
bool IsInnerSeparator(char16_t c) {
    return c == u'.' || c == u',' || c == u':' || c == u'/' || c == u'-' || c == u'+';
}

// Leaves < and > alone because RestoreLeftToRightRuns swaps those; handling them here too would
// turn them twice.
char16_t Mirrored(char16_t c) {
    switch (c) {
        case u'(':
            return u')';
        case u')':
            return u'(';
        case u'[':
            return u']';
        case u']':
            return u'[';
        case u'{':
            return u'}';
        case u'}':
            return u'{';
        default:
            return c;
    }
}

}  // namespace

void RestoreLeftToRightRuns(char16_t* s, std::size_t n, std::uint16_t* map) {
    for (std::size_t i = 0; i < n; ++i) {
        if (s[i] == u'<')
            s[i] = u'>';
        else if (s[i] == u'>')
            s[i] = u'<';
    }
    std::size_t i = 0;
    while (i < n) {
        const bool percentFirst = s[i] == u'%' && i + 1 < n && IsDigit(s[i + 1]);
        if (!IsCore(s[i]) && !percentFirst) {
            ++i;
            continue;
        }
        const std::size_t start = i++;
        while (i < n) {
            const char16_t c = s[i];
            const bool nextCore = i + 1 < n && IsCore(s[i + 1]);
            if (IsCore(c)) {
                ++i;
            } else if (IsInnerSeparator(c) && nextCore && IsCore(s[i - 1])) {
                // A separator joins the run only between two core characters: in "41.3" the dot
                // stays inside, while in "41.3," the comma ends the run and keeps its place.
                ++i;
            } else if (c == u' ' && i + 1 < n && IsLatin(s[i + 1]) && IsLatin(s[i - 1])) {
                ++i;
            } else if (c == u'%' && IsDigit(s[i - 1])) {
                ++i;
                break;
            } else {
                break;
            }
        }
        for (std::size_t a = start, b = i - 1; a < b; ++a, --b) {
            const char16_t t = s[a];
            s[a] = s[b];
            s[b] = t;
            if (map) {
                const std::uint16_t m = map[a];
                map[a] = map[b];
                map[b] = m;
            }
        }
    }
}

void ToReadingOrder(char16_t* s, std::size_t n, std::uint16_t* map) {
    // b drops before use, so n = 0 does nothing and an odd line's middle character meets itself:
    // with n = 3 the second step has a = b = 1 and mirrors it once.
    for (std::size_t a = 0, b = n; a < b; ++a) {
        --b;
        const char16_t t = Mirrored(s[a]);
        s[a] = Mirrored(s[b]);
        s[b] = t;
        if (map) {
            const std::uint16_t m = map[a];
            map[a] = map[b];
            map[b] = m;
        }
    }
    RestoreLeftToRightRuns(s, n, map);
}

}  // namespace tavrel
