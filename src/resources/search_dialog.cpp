// Dialog 115 and bitmap 119. The layout is the template's: an extended dialog with caption and
// system menu, no buttons (Enter and Esc come as IDOK and IDCANCEL).
#include "resources/search_dialog.h"

#include "search/key_map.h"

namespace tavrel {
namespace {

#include "resources/letter_picture.xbm"

static_assert(letter_picture_width == kPictureWidth && letter_picture_height == kPictureHeight);
static_assert(sizeof letter_picture_bits == kLetterPictureStride * kPictureHeight);

constexpr SearchDialogControl kControls[] = {
    {-1, SearchControlKind::Label, "Search", 7, 7, 272, 8},
    {1013, SearchControlKind::SearchBox, "", 7, 21, 272, 43},
    {-1, SearchControlKind::Picture, nullptr, 104, 71, 0, 0},
};

}  // namespace

const SearchDialogLayout kSearchDialogLayout = {
    kSearchDialogResource,
    286,
    136,
    "Tavrel - 33",
    "MS Sans Serif",
    8,
    kControls,
    static_cast<int>(sizeof kControls / sizeof kControls[0])};

const std::uint8_t* const kLetterPictureBits = letter_picture_bits;

bool LetterPicturePixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight) return false;
    return (kLetterPictureBits[y * kLetterPictureStride + x / 8] >> (x % 8)) & 1;
}

}  // namespace tavrel
