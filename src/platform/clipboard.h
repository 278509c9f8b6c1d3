// Clipboard family: the system clipboard, held open for one read or one replace, and the movable
// blocks it takes its data in.
//
// A session is OpenClipboard ... CloseClipboard. Inside it, GetClipboardData hands out the block
// the clipboard holds for a format (the clipboard keeps it; it is valid until the session ends),
// EmptyClipboard drops every format, and SetClipboardData gives a block to the clipboard under a
// format. The content a session sets replaces the old one when the session closes.
//
// Formats are numbers: kClipUnicodeText is UTF-16 text ending in a 0 unit; RegisterClipboardFormat
// gives the number of a named 8-bit format ("Rich Text Format"), the same number for the same name
// on every call. A block is a byte array of a fixed size; lock it to reach its bytes.
#pragma once

#include <cstddef>

namespace tavrel {

struct ClipBlock;  // a movable block: allocated by AllocClipBlock, taken by SetClipboardData
using ClipBlockHandle = ClipBlock*;
using ClipFormat = unsigned;

inline constexpr ClipFormat kClipUnicodeText = 13;

// The format number of `name` (ASCII), registered on first use; 0 when it cannot be had.
ClipFormat RegisterClipboardFormat(const char* name);

// Opens the clipboard for this program (no owner window). False when another holds it open.
bool OpenClipboard();
// Drops every format the clipboard holds. False when the clipboard is not open.
bool EmptyClipboard();
// The block held for `format`, or null when there is none (or the clipboard is not open). The
// clipboard keeps the block.
ClipBlockHandle GetClipboardData(ClipFormat format);
// Gives `block` to the clipboard under `format`; the clipboard owns it from then on, whatever the
// result (a refused block is freed). False when the clipboard is not open or refuses the block.
bool SetClipboardData(ClipFormat format, ClipBlockHandle block);
// Ends the session; what it set becomes the clipboard's content.
void CloseClipboard();

// A block of `size` bytes, null when it cannot be allocated.
ClipBlockHandle AllocClipBlock(std::size_t size);
// The block's bytes, null when it cannot be locked; UnlockClipBlock ends the access.
void* LockClipBlock(ClipBlockHandle block);
void UnlockClipBlock(ClipBlockHandle block);
std::size_t ClipBlockSize(ClipBlockHandle block);
// Frees a block the clipboard has not taken (accepts null).
void FreeClipBlock(ClipBlockHandle block);

}  // namespace tavrel
