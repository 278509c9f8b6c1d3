// Bitmap 119, the Search dialog's alphabet picture, as data: the 1-bit image of
// resources/letter_picture.xbm (drawn by scripts/draw-letters), in the cell layout of
// search/key_map.h.
#pragma once

#include <cstdint>

namespace tavrel {

// kPictureWidth x kPictureHeight pixels (search/key_map.h), rows top to bottom, each row
// (kPictureWidth + 7) / 8 bytes, the leftmost pixel in the lowest bit; a set bit is black.
extern const std::uint8_t* const kLetterPictureBits;
inline constexpr int kLetterPictureStride = (154 + 7) / 8;
bool LetterPicturePixel(int x, int y);

}  // namespace tavrel
