// Accessible text of the widgets the reader draws itself (Qt side only): the search box and the
// font preview hold their text in the stored (visual) order and draw it without bidi; a screen
// reader gets it in the reader's reading order (SetAccessibleReadingOrder), with Hebrew letters
// shown at the 8-bit base (U+00E0 to U+00FA) read as the Hebrew letters they stand for.
#pragma once

#include <QString>

class QWidget;

namespace tavrel::qt {

// Exposes `widget` as a read-only text (or, with `editable`, a text field) named `name` (empty:
// the widget's accessible name) holding `visual` in reading order; `caret`, `selStart` and
// `selEnd` are visual positions (-1: no caret). Call again whenever the text or the caret
// changes: assistive programs are told only what changed, so that they echo a letter typed or
// removed.
void SetAccessibleReadingText(QWidget* widget, const QString& visual, bool editable, int caret = -1,
                              int selStart = 0, int selEnd = 0, const QString& name = {});

}  // namespace tavrel::qt
