// The search dialog's letters: the Latin-key to Hebrew-letter map of the search box, and the
// cells of the alphabet picture (bitmap 119) with the letters they insert.
//
// Pure tables and arithmetic: no window, no state. Characters come out in the current letter
// base (FontAsciiBase): a LetterCode byte c is shown as base + (c - 0x61).
#pragma once

#include <cstdint>
#include <optional>

namespace tavrel {

// The keys of the standard Israeli Hebrew keyboard and, place for place, the Windows-1255 code
// byte each one types: Hebrew letters 0xE0 (alef) to 0xFA (tav), in LetterCode order, or
// punctuation.
inline constexpr int kKeyLetterCount = 31;
inline constexpr char kKeyLetterKeys[kKeyLetterCount + 1] = "abcdefghijklmnopqrstuvwxyz;.,/'";
extern const std::uint8_t kKeyLetterBytes[kKeyLetterCount];

// The character typing `ch` inserts right to left in the search box, or none for digits and
// characters below 0x20, which the box handles as a plain field does. A to Z count as a to z; the
// key is looked up by the low 8 bits of the character (so U+0161 types as "a"); a character that
// is no key is inserted as it is.
std::optional<char16_t> MapTypedKey(char16_t ch, std::int32_t letterBase);

// ---- the alphabet picture ----------------------------------------------------------------------
//
// 154 x 95 pixels: three bands of nine cells, each 17 x 25 pixels, numbered from the right (top
// band 1-9, middle 10-18, bottom 19-27), and below them (rows 75-94) a space bar over cell
// columns 2-6. Cell k inserts the letter whose LetterCode is kPictureLetters[k - 1]; cell 0 is the
// space bar.
inline constexpr int kPictureWidth = 154, kPictureHeight = 95;
inline constexpr int kPictureCellWidth = 17, kPictureCellHeight = 25;
inline constexpr char kPictureLetters[28] = "abcdefghijlkmonqprsutwvxyz{";
// The picture's top-left corner in the dialog's client area, from the dialog base units bx, by:
// (104 * bx / 4 - 51, 71 * by / 8 - 25).
struct PicturePoint {
    int x, y;
};
PicturePoint PictureCorner(int bx, int by);

// The cell under picture pixel (px, py): 0 for the space bar, 1 to 27 for a letter, -1 for a miss
// (outside the picture, beside the space bar, or the picture's one-pixel right border column,
// which belongs to no cell).
int PictureCell(int px, int py);
// The cell under a click at (x, y) in the dialog's client area.
int PictureHitCell(int x, int y, int bx, int by);
// The character cell `cell` inserts: a space for 0, the cell's letter for 1 to 27; 0 for others.
char16_t PictureCellCharacter(int cell, std::int32_t letterBase);

}  // namespace tavrel
