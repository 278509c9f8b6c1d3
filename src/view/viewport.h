// Viewport: the main window's TextView tied to the window.
//
// Owns nothing itself; it drives g_app.view (created here at window creation, destroyed by
// SaveSettings) and g_app.toolbarWindow. The text area sits in the client area below the toolbar
// (toolbar height - 1), with a margin of g_app.SurroundingGutter pixels (g): its left and top are
// fixed at creation, its width and height follow every size message. Scroll requests become row
// movements through ScrollRows; the vertical scroll bar follows the view only when Flags bit 6 or
// 7 is set. Article switches keep a one-step history (PreviousLesson, PreviousPosition) that the
// back link of the new article returns through.
#pragma once

#include <cstdint>

#include "content/article_format.h"  // kBackLink
#include "platform/handles.h"

namespace tavrel {

struct TextView;

// PaintView modes.
inline constexpr unsigned kPaintDraw = 0x001;   // render the main view
inline constexpr unsigned kPaintErase = 0x100;  // fill the area below the toolbar white first
inline constexpr unsigned kPaintAll = 0x0FF;    // the paint message: draw without erasing
inline constexpr unsigned kPaintEraseAll = 0x1FF;

// The page of a 3-bit Flags page-size code (bits 20-22 for keys, 24-26 for clicks): 2 or 4 give
// half the rows shown (rowsShown / 2), any other value one row less than all (rowsShown - 1).
std::int32_t PageRows(const TextView* view, std::uint32_t code);

// At the window's creation: remembers the main window, creates the toolbar (bitmap 114, the seven
// buttons of resources/menu.h), then the main view. Returns CreateMainView's result.
int CreateToolbarAndView(WindowHandle mainWindow);
// The window's new client size: stores the chooser reference size, moves the toolbar to the
// new width and lays the article out again unless the size is what the view already has.
void ResizeMainView(WindowHandle mainWindow, std::int32_t clientWidth, std::int32_t clientHeight);
// Paints on `dc`, the window's surface. kPaintErase fills the client area below the toolbar white;
// kPaintDraw renders the main view (erasing with kPaintErase).
void PaintView(SurfaceHandle dc, WindowHandle window, unsigned mode);
// PaintView on the surface of `window` (null: the main window), then UpdateScrollBar.
void RepaintView(WindowHandle window, unsigned mode);
// Range 0..maxTopRow and position topRow of the main view; only with Flags bit 6 or 7.
void UpdateScrollBar(WindowHandle window);
// A click at (x, y): follows a link (the back link through the history) or pages the view when
// Flags bit 31 is set. 1 when the click was used, else 0.
int ClickView(WindowHandle window, TextView* view, std::int32_t x, std::int32_t y, bool redraw);
// A left click on the main view at (x, y): ClickView with redraw.
int OnViewClick(WindowHandle window, std::int32_t x, std::int32_t y);
// The one switch of the main view to another article, for a link or back link, a step, the
// chooser, This Week and a search hit. `article` (0: this week's, worked out again) becomes the
// current Lesson, its text `text` (null: its record is loaded here; given, it is taken over and
// freed on failure) is laid out with `topRow` at the top. With recordHistory the article left
// and its top row become the way back and the new article shows its back links; otherwise the
// history is cleared. Nothing is drawn. 0; 1 when the record cannot be loaded or the layout
// refuses the text: Lesson, LastPosition, Flags, the history and the view are then as they were
// and the old article stays.
int SwitchArticle(std::uint16_t article, std::uint8_t* text, std::uint16_t topRow,
                  bool recordHistory);
// SwitchArticle, then the view repainted (erasing) with its scroll bar and the Bookmark check
// mark set for the new article. 0, or 1 when the switch failed (nothing is drawn).
int GoToArticle(WindowHandle window, std::uint16_t article, std::uint16_t topRow,
                bool recordHistory);
void NextArticle(WindowHandle window);
void PreviousArticle(WindowHandle window);

// One article forward or back (47 wraps to 1, 1 to 47), at row 0, without history.
void StepArticle(WindowHandle window, int delta);

}  // namespace tavrel
