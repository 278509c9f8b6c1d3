// AppState: the one record of application-wide values.
//
// Cleared to zero as the very first step of start-up and alive until the process ends. Every
// subsystem reads and changes it in memory; only the settings store (settings/settings_store.h)
// moves it to and from the per-user registry file.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace tavrel {

struct TextView;  // view/text_view.h

// The display font choice; handed whole to the Choose Font dialog and copied into every view.
struct FontSpec {
    char16_t FontName[32];       // face name, NUL-terminated, at most 31 units; empty = none yet
    std::int32_t FontSize;       // points; 0 = the face's default height
    std::int32_t FontAsciiBase;  // code point shown for the first letter code: 1488, 224 or 97
};

// Bits of the Flags word the program reads. The word is carried whole: bits nothing reads
// survive unchanged.
inline constexpr std::uint32_t kFlagChosenArticle =
    0x00000004;  // bit 2: on an article of the reader's choosing
inline constexpr std::uint32_t kFlagScrollBar = 0x00000040;  // bit 6: vertical scroll bar
inline constexpr std::uint32_t kFlagScrollBarLeft =
    0x00000080;  // bit 7: scroll bar on the left (implies one)
inline constexpr std::uint32_t kFlagReverse =
    0x00000800;  // bit 11: turn displayed Hebrew runs end to end
inline constexpr std::uint32_t kFlagKeyPageMask =
    0x00700000;  // bits 20-22: keyboard page size code
inline constexpr std::uint32_t kFlagClickPageMask =
    0x07000000;  // bits 24-26: click-paging page size code
inline constexpr std::uint32_t kFlagClickSplitHeight =
    0x10000000;  // bit 28: click paging splits across the height
inline constexpr std::uint32_t kFlagClickPaging =
    0x80000000;  // bit 31: a left click pages the view
inline constexpr std::uint32_t kDefaultFlags = 0xD1140040;

struct AppState {
    FontSpec font;
    std::uint16_t LastPosition;
    std::uint32_t Flags;
    std::uint16_t Lesson;
    char SearchString[34];  // 8-bit pattern, NUL-terminated, at most 33 bytes of text
    TextView* view;
    std::int32_t chooserHeight;  // main window outer size less 3 x gutter (when > 2 x gutter)
    std::int32_t chooserWidth;
    std::int32_t SurroundingGutter;
    WindowHandle toolbarWindow;
    WindowHandle mainWindow;
    BitmapHandle chooserImages[3];  // bitmaps 201, 202, 203
    std::uint16_t PreviousLesson;
    std::uint16_t PreviousPosition;
    std::uint16_t bookmarkCount;
    std::uint16_t* bookmarks;   // ArticleNumbers in marking order, then a 0; or null
    std::uint32_t promptFlags;  // bit 0: do not ask before removing a bookmark
    std::uint32_t PageColours;  // the page's colours: 0 follow the desktop, 1 light, 2 dark
};

// The process's one AppState.
extern AppState g_app;

// Clears g_app to zero, and forgets what the session knew of the store (start-up step one;
// tests call it between cases).
void ClearAppState();

}  // namespace tavrel
