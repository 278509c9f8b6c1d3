// Dialog host: modal dialogs in the shape of a message-driven window system, with the message
// numbers, keys and scroll requests their procedures dispatch on.
//
// A dialog's behaviour is a dialog procedure: the host turns what happens to the dialog
// (initialisation, commands of its controls, paint, destruction) into a message with the window
// system's numbers and calls the procedure. The main window does not go through here: it is
// opened with typed handlers (platform/window.h).
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "platform/input.h"
#include "platform/window.h"
#include "platform/window_placement.h"

namespace tavrel {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Dialog messages, with what their parameters carry.
inline constexpr unsigned kWmDestroy = 0x0002;     // the dialog ends
inline constexpr unsigned kWmPaint = 0x000F;       // wParam: a surface to paint on, or 0
inline constexpr unsigned kWmInitDialog = 0x0110;  // lParam: the DialogBoxParam parameter
inline constexpr unsigned kWmCommand = 0x0111;     // wParam low 16: command or control id
inline constexpr unsigned kWmChar = 0x0102;        // wParam: the typed UTF-16 unit
inline constexpr unsigned kWmEraseBkgnd = 0x0014;  // wParam: the surface to erase
inline constexpr unsigned kWmDrawItem = 0x002B;    // wParam: control id, lParam: the draw record

// Virtual keys the dialogs look at.
inline constexpr unsigned kVkReturn = 13, kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36,
                          kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;

// Scroll-bar requests, in the order of Scroll (platform/input.h).
inline constexpr unsigned kSbLineUp = 0, kSbLineDown = 1, kSbPageUp = 2, kSbPageDown = 3,
                          kSbThumbPosition = 4, kSbThumbTrack = 5, kSbTop = 6, kSbBottom = 7,
                          kSbEndScroll = 8;

inline WParam MakeWParam(unsigned low, unsigned high) {
    return static_cast<WParam>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
inline LParam MakeLParam(unsigned low, unsigned high) {
    return static_cast<LParam>(
        static_cast<std::uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}

// A surface on a dialog control for measuring and drawing; drawing on it shows at once.
SurfaceHandle GetDC(WindowHandle window);
void ReleaseDC(WindowHandle window, SurfaceHandle surface);

// Modal dialogs: the dialog's behaviour is a dialog procedure over the message numbers above
// (and control notifications defined by the dialog families).
using DialogProc = std::intptr_t (*)(WindowHandle dialog, unsigned message, WParam wParam,
                                     LParam lParam);
std::intptr_t DialogBoxParam(int dialogId, WindowHandle owner, DialogProc proc, LParam param);
void EndDialog(WindowHandle dialog, std::intptr_t result);

}  // namespace tavrel
