// The search dialog's key map and alphabet picture cells.
#include "search/key_map.h"

namespace tavrel {

const std::uint8_t kKeyLetterBytes[kKeyLetterCount] = {
    0xF9, 0xF0, 0xE1, 0xE2, 0xF7, 0xEB, 0xF2, 0xE9, 0xEF, 0xE7,  // a b c d e f g h i j
    0xEC, 0xEA, 0xF6, 0xEE, 0xED, 0xF4, 0x2F, 0xF8, 0xE3, 0xE0,  // k l m n o p q r s t
    0xE5, 0xE4, 0x27, 0xF1, 0xE8, 0xE6,                          // u v w x y z
    0xF3, 0xF5, 0xFA, 0x2E, 0x2C,                                // ; . , / '
};

std::optional<char16_t> MapTypedKey(char16_t ch, std::int32_t letterBase) {
    if (ch < 0x20 || (ch >= u'0' && ch <= u'9')) return std::nullopt;
    char16_t k = ch;
    if (k >= u'A' && k <= u'Z') k = static_cast<char16_t>(k - u'A' + u'a');
    const auto low = static_cast<char>(k & 0xFF);
    for (int i = 0; i < kKeyLetterCount; ++i) {
        if (kKeyLetterKeys[i] != low) continue;
        const std::uint8_t b = kKeyLetterBytes[i];
        if (b >= 0xE0 && b <= 0xFA) return static_cast<char16_t>(b - 0xE0 + letterBase);
        return static_cast<char16_t>(b);
    }
    return ch;
}

PicturePoint PictureCorner(int bx, int by) {
    return {104 * bx / 4 - 51, 71 * by / 8 - 25};
}

int PictureCell(int px, int py) {
    if (px < 0 || py < 0 || px >= kPictureWidth || py >= kPictureHeight) return -1;
    const int row = py / kPictureCellHeight;
    const int column = px / kPictureCellWidth;  // 0 is the leftmost
    // Nine cells fill 153 pixels; the 154th column is the picture's border. Counting it as a
    // tenth column would give cell row x 9: a space from the top band, the neighbouring band's
    // leftmost letter from the others.
    if (column > 8) return -1;
    if (row < 3) return (row + 1) * 9 - column;
    return (column >= 2 && column <= 6) ? 0 : -1;
}

int PictureHitCell(int x, int y, int bx, int by) {
    const PicturePoint corner = PictureCorner(bx, by);
    return PictureCell(x - corner.x, y - corner.y);
}

char16_t PictureCellCharacter(int cell, std::int32_t letterBase) {
    if (cell == 0) return u' ';
    if (cell < 1 || cell > 27) return 0;
    return static_cast<char16_t>(static_cast<std::uint8_t>(kPictureLetters[cell - 1]) - 0x61 +
                                 letterBase);
}

}  // namespace tavrel
