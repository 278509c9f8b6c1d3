// Reading order of a Hebrew line: the stored (visual, left-to-right) characters turned into the
// order a reader reads them, for the Unicode copy and for screen readers.
//
// Turning a line end to end gives reading order for the Hebrew letters, but leaves backwards what
// the display draws left to right inside it (numbers, Latin words) and the angle brackets facing
// the wrong way; RestoreLeftToRightRuns puts those back. Both steps only move characters (and
// swap bracket pairs), so a caller can carry a parallel array of positions through them and learn
// where each reading-order character is stored.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrel {

// In a line already turned end to end: numbers ("41.3" -> "3.14", "%05" -> "50%") and Latin
// words ("FED CBA" -> "ABC DEF") back in left-to-right order, and '<' and '>' swapped. `map`,
// when given, holds n entries that are moved as the characters are.
void RestoreLeftToRightRuns(char16_t* s, std::size_t n, std::uint16_t* map = nullptr);

// The stored line `s` of n characters into reading order in place: turned end to end with the
// pairs ( ), [ ], { } swapped, then RestoreLeftToRightRuns. `map` as above.
void ToReadingOrder(char16_t* s, std::size_t n, std::uint16_t* map = nullptr);

}  // namespace tavrel
