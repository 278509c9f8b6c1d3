// Accessible text of the main view: what a screen reader is told the article says and where.
//
// The text is the article in reading order, one paragraph per item (headings, paragraphs, notes
// and link captions; rules and the back links the view hides are left out), paragraphs ended by
// '\n'. Hebrew items are turned into reading order as the Unicode copy turns them, with the
// Unicode letters whatever letter base the display uses; Latin items stay as stored. Every unit
// remembers the stored byte it came from, so that its box on screen comes from the view's own
// line table and font (the render's geometry), and a point on screen leads back to it.
//
// The model is rebuilt when the article changes (ArticleGeneration) and is read-only otherwise;
// geometry is worked out on each question from the current top row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "view/text_view.h"

namespace tavrel {

inline constexpr std::uint16_t kNotStored = 0xFFFF;  // a paragraph end

struct AccessibleTextLink {
    int start, end;  // the caption's paragraph
    std::uint16_t number;
    std::u16string name, description;
};

struct AccessibleText {
    std::u16string text;
    std::vector<std::uint16_t> stored;      // per unit of text: the byte offset in the view's text
    std::vector<AccessibleTextLink> links;  // in the order of ViewLinks
    std::u16string title;                   // the title item, else the subtitle
};

// The model of `view` (empty without a view or text).
void BuildAccessibleText(const TextView* view, AccessibleText* out);
// The box unit `offset` is drawn in, from the current top row. A unit outside the shown part gets
// the box it would have above or below the text area, a paragraph end an empty box where its
// line ends; false when nothing is shown.
bool AccessibleCharacterRect(const TextView* view, const AccessibleText& model, int offset,
                             Rect* box);
// The unit drawn at (x, y), or -1.
int AccessibleOffsetAt(const TextView* view, const AccessibleText& model, int x, int y);
// The units of the lines shown, [start, end); both 0 when none.
void AccessibleVisibleRange(const TextView* view, const AccessibleText& model, int* start,
                            int* end);

// One line of the view's table as a range of the model's text, [start, end).
struct AccessibleLine {
    int start, end;
    int record;  // its index in the view's line table
};
// The text lines of the view's table (rules and hidden back links have none) in reading order.
// They cover the text without a hole: each ends where the next starts, the first starts at 0,
// the last ends at the text's end, and a paragraph end belongs to the line before it.
std::vector<AccessibleLine> AccessibleLines(const TextView* view, const AccessibleText& model);
// The index in `lines` of the line holding `offset` (the last for the text's end); -1 without
// lines.
int AccessibleLineIndex(const std::vector<AccessibleLine>& lines, int offset);

// The reading line of the main view: the line of the table a screen reader's caret stands on.
// It follows the view (the first text line shown) until Down or Up steps it, and goes back to
// following as soon as the view moves by anything else (another article, a page, a click, the
// scroll bar, a search hit). -1 when nothing is shown.
int ReadingLine(const TextView* view);
// Down (+1) or Up (-1) once the view has scrolled its row: the reading line goes from `before`
// (ReadingLine before the scroll) to the next (previous) text line, kept on the lines shown; at
// the end of the article, where the view no longer scrolls, it still steps through the last
// page. Up onto a gap row takes the line above the gap.
void StepReadingLine(const TextView* view, int before, int delta);

// A search match shown in the main view (markStart set): the reading line goes to the match's
// line, and the article is told to a screen reader again (its title and that line), also when
// the match is in the article already shown.
void ReadSearchMatch(const TextView* view);

// The units of the stored bytes in `range` (reading positions, view/selection.h), [start, end);
// both 0 when none.
void AccessibleSelection(const TextView* view, const AccessibleText& model, int rangeStart,
                         int rangeEnd, int* start, int* end);

// The source the main window hands the platform: the model of g_app.view, rebuilt on demand.
const AccessibleViewSource* MainViewAccessibleSource();

}  // namespace tavrel
