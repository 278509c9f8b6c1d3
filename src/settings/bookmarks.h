// Bookmarks: the reader's marked articles.
//
// The list lives in AppState (bookmarks, bookmarkCount, promptFlags): ArticleNumbers in the order
// they were marked, closed by a 0 entry, never sorted and without duplicates. It is read from the
// main key's Bookmarks value at start (LoadSettings) and written back by the settings tick after a
// change (settings/autosave.h) and at exit (SaveSettings). The list's memory comes from the
// run-time allocator.
//
// Stored form, REG_BINARY "Bookmarks": the entries as 16-bit little-endian numbers in list order,
// then a 16-bit 0 (count * 2 + 2 bytes); an empty list is the two bytes 00 00.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/registry.h"

namespace tavrel {

// Reads the stored list, replacing any list in memory. A missing or unreadable value gives no
// list and a count of 0. Only the value's own bytes are read: the list ends at its first 0 entry
// or at the value's end, whichever comes first, and a trailing odd byte is ignored.
void LoadBookmarks();
// The same through a key the caller has opened (LoadSettings). False when the value is there but
// memory for it or for the list ran out: then there is no list, and the stored value must not be
// written back over.
bool LoadBookmarksFrom(RegistryKeyHandle key);

// The list in its stored form (00 00 when there is none), and that written as Bookmarks.
std::vector<std::uint8_t> StoredBookmarks();
void SaveBookmarks();

// Releases the list; afterwards there is none and the count is 0.
void FreeBookmarks();

// 1 when the current Lesson is in the list, else 0.
int IsBookmarked();

// Appends the current Lesson unless it is already marked, is 0, or memory runs out (then nothing
// changes and nothing is reported).
void AddBookmark();

// The Bookmark command. Given whether the current article is marked: an unmarked one is added; a
// marked one is removed after asking "Remove Bookmark?" (Yes removes, No keeps, Cancel removes and
// stops the question until the program ends; a box closed without an answer changes nothing).
void ToggleBookmark(bool marked);

}  // namespace tavrel
