// Dialog 118, "Choose Section": a classic template with no controls; its whole client area is
// the owner-drawn index list (chooser/). Data only, readable from either platform.
//
// Style WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_CENTER | DS_SETFONT;
// 320 x 320 dialog units at (0, 0); font "MS Sans Serif" 8. Dialog units become pixels through
// the dialog font's average character width (x / 4) and height (y / 8). The chooser moves and
// sizes the dialog over the main window as it opens, so the template size is the size it has
// before that.
#pragma once

#include <cstdint>

namespace tavrel {

struct ChooseDialogLayout {
    int id;
    const char* caption;
    const char* fontFace;
    int fontPoints;
    int x, y, width, height;  // dialog units
    std::uint32_t style;
};

inline constexpr std::uint32_t kWsPopup = 0x80000000, kWsVisible = 0x10000000,
                               kWsCaption = 0x00C00000, kWsSysMenu = 0x00080000,
                               kWsThickFrame = 0x00040000, kDsCenter = 0x0800, kDsSetFont = 0x0040;

inline constexpr ChooseDialogLayout kChooseDialog{
    118,
    "Choose Section",
    "MS Sans Serif",
    8,
    0,
    0,
    320,
    320,
    kWsPopup | kWsVisible | kWsCaption | kWsSysMenu | kWsThickFrame | kDsCenter | kDsSetFont};

}  // namespace tavrel
