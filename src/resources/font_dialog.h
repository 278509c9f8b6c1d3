// Dialog layouts 105 (Choose Font) and 103 (About): sizes in dialog units, control ids, kinds,
// styles and texts.
//
// Data only, inline so that either platform can build the dialog from it without linking the
// reader's core. A dialog unit is a quarter of the dialog font's average character width
// horizontally and an eighth of its height vertically. The reader's dialog procedures
// (dialogs/font_dialog.cpp, dialogs/about_dialog.cpp) address the controls by these ids.
#pragma once

#include <cstdint>

#include "dialogs/links.h"
#include "platform/message_box.h"

namespace tavrel::dlgres {

enum class ControlKind : std::uint8_t {
    ListBox,        // single selection; kSorted keeps the entries in case-blind order
    RadioButton,    // automatic: a click checks it and unchecks its group
    Edit,           // multi-line, right-aligned, vertical scroll, border
    PushButton,     // kDefault: Enter presses it
    OwnerButton,    // owner-drawn push button: the dialog procedure draws it (WM_DRAWITEM)
    StaticText,     // left-aligned, no mnemonic prefix
    StaticPicture,  // the bitmap resource named by `bitmapId`
};

inline constexpr std::uint32_t kSorted = 0x1, kDefault = 0x2, kTabStop = 0x4;

struct ControlLayout {
    int id;  // -1: a static control without an id
    ControlKind kind;
    const char16_t* text;
    int x, y, width, height;
    std::uint32_t style;
    int bitmapId;
};

struct DialogLayout {
    int id;
    const char16_t* caption;
    int width, height;
    const ControlLayout* controls;  // in tab order
    int count;
};

// ---- dialog 105: Choose Font -------------------------------------------------------------------
inline constexpr int kIdFaceList = 1001, kIdPreview = 1002, kIdBase224 = 1004, kIdBase5D0 = 1005,
                     kIdSizeList = 1006;
using ::tavrel::kIdCancel;  // the OK and Cancel buttons carry the answers' ids
using ::tavrel::kIdOk;

inline constexpr ControlLayout kFontDialogControls[] = {
    {kIdFaceList, ControlKind::ListBox, u"", 7, 7, 107, 94, kSorted | kTabStop, 0},
    {kIdSizeList, ControlKind::ListBox, u"", 120, 44, 25, 56, kTabStop, 0},
    {kIdBase224, ControlKind::RadioButton, u"224", 116, 19, 29, 10, kTabStop, 0},
    {kIdBase5D0, ControlKind::RadioButton, u"5D0", 116, 31, 29, 10, kTabStop, 0},
    {kIdPreview, ControlKind::Edit, u"", 7, 106, 138, 50, kTabStop, 0},
    {kIdOk, ControlKind::PushButton, u"OK", 7, 156, 50, 14, kDefault | kTabStop, 0},
    {kIdCancel, ControlKind::PushButton, u"Cancel", 95, 156, 50, 14, kTabStop, 0},
};
inline constexpr DialogLayout kFontDialogLayout = {
    105,
    u"Choose Font",
    152,
    177,
    kFontDialogControls,
    static_cast<int>(sizeof kFontDialogControls / sizeof kFontDialogControls[0])};

// ---- dialog 103: About -------------------------------------------------------------------------
inline constexpr int kIdLinkButton = 1025;
inline constexpr int kAboutBitmapId = 113;  // 65 x 72, one bit per pixel (resources/about113.xpm)

inline constexpr ControlLayout kAboutDialogControls[] = {
    {-1, ControlKind::StaticText, u"", 7, 7, 81, 8, 0, 0},
    {-1, ControlKind::StaticPicture, u"", 88, 7, 47, 20, 0, kAboutBitmapId},
    {-1, ControlKind::StaticText, u"Version " TAVREL_VERSION, 7, 24, 45, 8, 0, 0},
    {-1, ControlKind::StaticText, u"Freely given.", 7, 41, 80, 8, 0, 0},
    // The caption is the maker's web address; the dialog reads it back from the button.
    {kIdLinkButton, ControlKind::OwnerButton, kMakerWebAddress.data(), 7, 58, 100, 8, kTabStop, 0},
};
inline constexpr DialogLayout kAboutDialogLayout = {
    103,
    u"Tavrel - 33",
    140,
    85,
    kAboutDialogControls,
    static_cast<int>(sizeof kAboutDialogControls / sizeof kAboutDialogControls[0])};

}  // namespace tavrel::dlgres
