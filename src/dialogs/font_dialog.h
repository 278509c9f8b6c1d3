// The Choose Font dialog (resource 105): face, size and letter base of the article text.
//
// Edits the caller's FontSpec in place and only on OK (apart from a base of 0, which becomes 1488
// as soon as the dialog opens). Owns, while it is open, one FontDialogState: the enumerated face
// list (blocks of 25 nodes) and the preview font. Flow: InitFontDialog enumerates the faces and
// fills the lists, every list notification previews the selection (UpdateFontChoice mode 2), the
// radio buttons switch the preview's letter base (mode 0), OK writes the choice back (mode 1).
#pragma once

#include <cstdint>

#include "platform/dialog.h"
#include "platform/fonts.h"
#include "settings/app_state.h"

namespace tavrel {

inline constexpr std::uint8_t kHebrewCharset = 177;
inline constexpr int kFaceBlockNodes = 25;

struct FaceNode {
    FaceNode* next;
    char16_t faceName[32];
    std::uint8_t charset;
    std::uint8_t blockStart;  // 1 on the first node of each allocated block
};

// The preview font's description: the face and height the dialog fills; every other field 0.
struct PreviewLogFont {
    std::int32_t height;
    char16_t faceName[32];
};

struct FontDialogState {
    FaceNode* head;
    FaceNode* tail;
    FaceNode* nextFree;
    int freeCount;
    FontHandle previewFont;
    PreviewLogFont logFont;
    FontSpec* fontSpec;
};
extern FontDialogState g_fontDialog;

inline constexpr std::int32_t kFontSizeTable[] = {10, 11, 12, 14, 16, 18, 20,
                                                  22, 24, 26, 28, 32, 52, 72};

enum FontChoiceMode : int { kChoiceBase = 0, kChoiceAccept = 1, kChoiceList = 2 };

// The dialog's handlers; RunDialog's context is the FontSpec it edits.
const DialogHandlers& FontDialogHandlers();

// Runs dialog 105 modally over `font` with `owner` as owner: 1 for OK, 2 for Cancel.
int ShowFontDialog(WindowHandle owner, FontSpec* font);

}  // namespace tavrel
