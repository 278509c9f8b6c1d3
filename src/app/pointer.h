// The left button on the main view: a click, a drag that selects a passage, Shift+click.
//
// A press remembers where it went down; a move of more than a few pixels from there turns it into
// a drag that selects from the press to the pointer, character by character in reading order. A
// release that never became a drag is a click: it clears the selection, then opens the note of a
// note mark under it, or does what a click on the view does (links, paging). Shift+press extends
// the selection to the point instead.
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "platform/input.h"

namespace tavrel {

// How far (in pixels, either way) the pointer moves before a press becomes a drag.
inline constexpr int kDragThreshold = 4;

void PointerDown(WindowHandle window, int x, int y, Modifiers modifiers);
void PointerDrag(WindowHandle window, int x, int y);
void PointerUp(WindowHandle window, int x, int y);

// What a click on a note mark opens; set by the notes (null: marks do nothing).
using NoteMarkHandler = void (*)(WindowHandle window, std::int64_t noteId);
void SetNoteMarkHandler(NoteMarkHandler handler);

}  // namespace tavrel
