// RTF writer: the extracted article text as a right-to-left Hebrew RTF document under the named
// clipboard format "Rich Text Format", or joined to the RTF already there for Append.
//
// The document is 8-bit text; every character outside printable ASCII is a Unicode escape
// "\uN" (N unsigned decimal, zero fallback bytes after it), so it depends on no code page:
//
//   header     {\rtf1\ansi\deff0{\fonttbl{\f0\fcharset177\cpg1255 David;}}{\colortbl...;}
//              \rtldoc\pard\rtlpar\qr\rtlch\af0\afs20\alang1037\ltrch\lang1033\f0\fs20\uc0
//              CR LF                                                          (212 bytes)
//   body       the text, one paragraph end "\par\par" CR LF per run of line breaks, and one more
//   trailer    "}" CR LF, then a 0 byte
//
// The header gives both scripts the same face and size: \f0\fs20 with \lang1033 for Latin text,
// and, set under \rtlch, the associated font, size and language \af0\afs20\alang1037 (Hebrew)
// for right-to-left text, which a word processor takes from those alone; \ltrch then leaves runs
// as they were, left to right unless their letters say otherwise.
//
// An Append onto existing RTF keeps the old document up to its closing brace (trailing white
// space and that one brace dropped), then a centred red line of asterisks (the separator), the new
// body and the trailer: repeated Appends give one document. An Append onto another program's
// plain text (no RTF on the clipboard) keeps that text as the document's first part: the header,
// the text as a body (escaped as any body), the separator, the new body and the trailer.
//
// Body bytes, per UTF-16 unit of the text:
//   space          a run of k spaces stays k spaces, except right behind an escape, which eats
//                  the first space after it: there the run becomes k + 1
//   0x21 - 0x7E    the byte itself; \ { } are written \\ \{ \} so that text cannot open or close a
//                  group or start a control word
//   CR, LF         any run of them: one paragraph end
//   anything else  the escape of the unit, or of each component of its canonical decomposition
//                  for the Hebrew presentation forms; an escape followed by a digit gets a space
//                  as its delimiter, which the reader swallows
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrel {

extern const char kRtfHeader[];     // 212 bytes
extern const char kRtfSeparator[];  // 52 bytes
extern const char kRtfParagraphEnd[];
extern const char kRtfTrailer[];

struct Decomposition {
    char16_t key;
    char16_t parts[3];  // a part not needed is 0
};
// The 27 Hebrew presentation forms in the table and their canonical decompositions, then a 0 key.
extern const Decomposition HebrewDecompositions[28];

// The table entry of `unit`, or null. Units below U+05EB are never looked up.
const Decomposition* FindDecomposition(char16_t unit);

// With `out` null: the bytes the body of `text` (ending in a 0 unit) needs, never fewer than the
// writing pass writes. With `out`: writes the body there (no terminating 0) and returns its length.
std::size_t FormatRtfBody(const char16_t* text, char* out);
// The body in a new 0-terminated block from CheckedAlloc (freed with RtFree); null when memory ran
// out. `length`, when given, receives the bytes before the 0.
char* BuildRtfBody(const char16_t* text, std::size_t* length = nullptr);

// The document onto the clipboard under "Rich Text Format", with the same text beside it as plain
// text (PutRtfBesideText); Append joins it to the RTF the clipboard holds, or to its plain text
// when it holds no RTF (a clipboard with neither gives the Copy document).
void PutRtf(const char16_t* text, bool append);

}  // namespace tavrel
