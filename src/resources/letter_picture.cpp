// Bitmap 119, the alphabet picture of the Search dialog.
#include "resources/letter_picture.h"

#include "search/key_map.h"

namespace tavrel {
namespace {

#include "resources/letter_picture.xbm"

static_assert(letter_picture_width == kPictureWidth && letter_picture_height == kPictureHeight);
// The header computes the stride from a literal 154, so this catches a picture width that needs a
// different row length.
static_assert(sizeof letter_picture_bits == kLetterPictureStride * kPictureHeight);

}  // namespace

const std::uint8_t* const kLetterPictureBits = letter_picture_bits;

bool LetterPicturePixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight) return false;
    // Pixel x = 10 is bit 2 of byte 1 in its row.
    return (kLetterPictureBits[y * kLetterPictureStride + x / 8] >> (x % 8)) & 1;
}

}  // namespace tavrel
