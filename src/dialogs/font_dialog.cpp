// The Choose Font dialog's handlers and its face list.
//
// Sections: face list | preview | choice | handlers
#include "dialogs/font_dialog.h"

#include <cstring>
#include <string>

#include "platform/memory.h"
#include "resources/dialog_layout.h"
#include "view/colours.h"

namespace tavrel {

using namespace dlgres;

FontDialogState g_fontDialog;

namespace {

void CopyFaceName(char16_t (&to)[32], const char16_t* from) {
    std::size_t i = 0;
    for (; i + 1 < 32 && from[i] != 0; ++i) to[i] = from[i];
    to[i] = 0;
}

std::u16string DecimalText(std::int32_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

// ---- face list ---------------------------------------------------------------------------------

namespace {
void ResetFaceList() {
    const FontHandle preview = g_fontDialog.previewFont;
    g_fontDialog = FontDialogState{};
    // The preview font belongs to the dialog window, not to the list: it goes when the dialog
    // closes.
    g_fontDialog.previewFont = preview;
}

// Appends one enumerated face; 0 to stop the enumeration (no memory for a new block), else 1.
int AddFace(const FontFace& face, std::uint8_t charset) {
    FontDialogState& s = g_fontDialog;
    if (s.freeCount == 0) {
        auto* block = static_cast<FaceNode*>(RtCalloc(kFaceBlockNodes, sizeof(FaceNode)));
        if (block == nullptr) return 0;
        block[0].blockStart = 1;
        s.nextFree = block;
        s.freeCount = kFaceBlockNodes;
    }
    FaceNode* node = s.nextFree++;
    --s.freeCount;
    CopyFaceName(node->faceName, face.name.c_str());
    node->charset = charset;
    node->next = nullptr;
    if (s.tail)
        s.tail->next = node;
    else
        s.head = node;
    s.tail = node;
    return 1;
}

void FreeFaceList() {
    // Blocks fill in order and nodes are appended in order, so each marked node starts the next
    // block and the unmarked nodes after it belong to it.
    FaceNode* node = g_fontDialog.head;
    while (node != nullptr) {
        FaceNode* block = node;
        node = node->next;
        while (node != nullptr && node->blockStart == 0) node = node->next;
        RtFree(block);
    }
    ResetFaceList();
}
}  // namespace

// ---- preview -----------------------------------------------------------------------------------

namespace {
// The 27 letters of `base` from the last down to the first, then a 0 unit, into control 1002.
void SetPreviewText(WindowHandle dialog, std::int32_t base) {
    char16_t text[28];
    for (int i = 0; i < 27; ++i) text[i] = static_cast<char16_t>(base + 26 - i);
    text[27] = 0;
    SetControlText(dialog, kIdPreview, text);
}
}  // namespace

// ---- choice ------------------------------------------------------------------------------------

namespace {
void InitFontDialog(WindowHandle dialog, FontSpec* fontSpec) {
    ResetFaceList();
    g_fontDialog.fontSpec = fontSpec;
    if (fontSpec->FontAsciiBase == 0) fontSpec->FontAsciiBase = 1488;
    SetPreviewText(dialog, fontSpec->FontAsciiBase);
    // The letters as the page shows them: in its scheme's text colour on its ground.
    const ColourScheme& colours = ScreenColours();
    SetControlColours(dialog, kIdPreview, colours.text, colours.page);
    SetCheck(dialog, kIdBase224, fontSpec->FontAsciiBase == 224);
    SetCheck(dialog, kIdBase5D0, fontSpec->FontAsciiBase == 1488);

    for (const FontFace& face : EnumerateFontFaces())
        if (AddFace(face, face.hebrew ? kHebrewCharset : 0) == 0) break;

    ListReset(dialog, kIdFaceList);
    for (const FaceNode* n = g_fontDialog.head; n != nullptr; n = n->next)
        ListAdd(dialog, kIdFaceList, n->faceName);
    ListSelectPrefix(dialog, kIdFaceList, fontSpec->FontName);

    ListReset(dialog, kIdSizeList);
    const std::int32_t size = fontSpec->FontSize;
    bool placed = false;
    for (const std::int32_t tableSize : kFontSizeTable) {
        if (size != 0 && !placed && size < tableSize) {
            ListAdd(dialog, kIdSizeList, DecimalText(size));
            placed = true;
        }
        if (size == tableSize) placed = true;
        ListAdd(dialog, kIdSizeList, DecimalText(tableSize));
    }
    if (size != 0) ListSelectPrefix(dialog, kIdSizeList, DecimalText(size));

    // The list's focus notification runs the first preview.
    FocusControl(dialog, kIdFaceList);
}

void UpdateFontChoice(WindowHandle dialog, int mode) {
    FontDialogState& s = g_fontDialog;
    const int face = ListSelection(dialog, kIdFaceList);
    if (face >= 0) CopyFaceName(s.logFont.faceName, ListText(dialog, kIdFaceList, face).c_str());
    const int sizeIndex = ListSelection(dialog, kIdSizeList);
    if (sizeIndex >= 0) {
        // Digits only ever stand in this list: each unit adds its value less 48, unchecked.
        std::int32_t height = 0;
        for (const char16_t unit : ListText(dialog, kIdSizeList, sizeIndex))
            height = height * 10 + (static_cast<std::int32_t>(unit) - 48);
        s.logFont.height = height;
    }
    if (s.previewFont != nullptr) {
        // The edit must not keep drawing with a font that is gone.
        SetControlFont(dialog, kIdPreview, nullptr, true);
        DeleteFont(s.previewFont);
        s.previewFont = nullptr;
    }

    if (mode == kChoiceList && s.logFont.faceName[0] != 0) {
        for (const FaceNode* n = s.head; n != nullptr; n = n->next) {
            if (std::u16string_view(n->faceName) != std::u16string_view(s.logFont.faceName))
                continue;
            if (n->charset == kHebrewCharset && !IsChecked(dialog, kIdBase5D0)) {
                SetCheck(dialog, kIdBase224, false);
                SetCheck(dialog, kIdBase5D0, true);
                SetPreviewText(dialog, 1488);
            }
            break;
        }
    }

    if (mode == kChoiceAccept) {
        FontSpec* fontSpec = s.fontSpec;
        if (fontSpec == nullptr) return;
        if (s.logFont.height != 0) fontSpec->FontSize = s.logFont.height;
        if (IsChecked(dialog, kIdBase224))
            fontSpec->FontAsciiBase = 224;
        else if (IsChecked(dialog, kIdBase5D0))
            fontSpec->FontAsciiBase = 1488;
        if (s.logFont.faceName[0] != 0) CopyFaceName(fontSpec->FontName, s.logFont.faceName);
        return;
    }

    // The size number is the font's cell height in pixels, as the preview has always shown it.
    s.previewFont = CreateFont(s.logFont.faceName, s.logFont.height, 0);
    SetControlFont(dialog, kIdPreview, s.previewFont, true);
}
}  // namespace

// ---- handlers ----------------------------------------------------------------------------------

namespace {
bool FontDialogOpened(WindowHandle dialog, void* context) {
    InitFontDialog(dialog, static_cast<FontSpec*>(context));
    return false;
}

void FontDialogOk(WindowHandle dialog) {
    UpdateFontChoice(dialog, kChoiceAccept);
    FreeFaceList();
    CloseDialog(dialog, kIdOk);
}

void FontDialogCancel(WindowHandle dialog) {
    FreeFaceList();
    CloseDialog(dialog, kIdCancel);
}

void FontDialogControlUsed(WindowHandle dialog, int id) {
    switch (id) {
        case kIdFaceList:
        case kIdSizeList:
            UpdateFontChoice(dialog, kChoiceList);
            break;
        case kIdBase224:
            SetPreviewText(dialog, 224);
            UpdateFontChoice(dialog, kChoiceBase);
            break;
        case kIdBase5D0:
            SetPreviewText(dialog, 1488);
            UpdateFontChoice(dialog, kChoiceBase);
            break;
        default:
            break;
    }
}

void FontDialogClosed(WindowHandle dialog) {
    // A dialog ended without OK or Cancel (a signal, the session's end, a window manager's close)
    // still gives its face list back; after OK or Cancel the list is already empty.
    FreeFaceList();
    if (g_fontDialog.previewFont != nullptr) {
        SetControlFont(dialog, kIdPreview, nullptr, true);
        DeleteFont(g_fontDialog.previewFont);
    }
    g_fontDialog = FontDialogState{};
}
}  // namespace

const DialogHandlers& FontDialogHandlers() {
    static constexpr DialogHandlers kHandlers = {.opened = FontDialogOpened,
                                                 .ok = FontDialogOk,
                                                 .cancel = FontDialogCancel,
                                                 .closed = FontDialogClosed,
                                                 .control = FontDialogControlUsed};
    return kHandlers;
}

int ShowFontDialog(WindowHandle owner, FontSpec* font) {
    if (font == nullptr) return 0;
    return RunDialog(dlgres::kFontDialogLayout, owner, FontDialogHandlers(), font);
}

}  // namespace tavrel
