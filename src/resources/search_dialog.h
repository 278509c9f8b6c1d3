// Dialog 115, the Search dialog, and bitmap 119, its alphabet picture, as data.
//
// Sizes and positions are dialog units of the dialog's font ("MS Sans Serif" 8): a unit is
// bx / 4 pixels across and by / 8 down (platform/search_dialog_controls.h). The picture is the
// 1-bit image of resources/letter_picture.xbm (drawn by scripts/draw-letters), in the cell layout
// of search/key_map.h.
#pragma once

#include <cstdint>

namespace tavrel {

inline constexpr int kSearchDialogResource = 115;
inline constexpr int kLetterPictureResource = 119;

enum class SearchControlKind { Label, SearchBox, Picture };

struct SearchDialogControl {
    int id;  // -1 for the static controls
    SearchControlKind kind;
    const char* text;  // UTF-8; the label's text
    int x, y, cx, cy;  // dialog units; the picture takes the bitmap's size (cx = cy = 0)
};

struct SearchDialogLayout {
    int id;
    int cx, cy;           // dialog units
    const char* caption;  // UTF-8
    const char* fontFace;
    int fontPoints;
    const SearchDialogControl* controls;
    int controlCount;
};

extern const SearchDialogLayout kSearchDialogLayout;

// Bitmap 119: kPictureWidth x kPictureHeight pixels (search/key_map.h), rows top to bottom, each
// row (kPictureWidth + 7) / 8 bytes, the leftmost pixel in the lowest bit; a set bit is black.
extern const std::uint8_t* const kLetterPictureBits;
inline constexpr int kLetterPictureStride = (154 + 7) / 8;
bool LetterPicturePixel(int x, int y);

}  // namespace tavrel
