// Message-box family: a modal question or notice with the platform's button and icon codes.
#pragma once

#include <string_view>

#include "platform/handles.h"

namespace tavrel {

// Button sets and icons (combined with |), and the answers, as the system numbers them.
enum : unsigned {
    kMbOk = 0x0,
    kMbOkCancel = 0x1,
    kMbYesNoCancel = 0x3,
    kMbYesNo = 0x4,
    kMbIconError = 0x10,
    kMbIconQuestion = 0x20,
    kMbIconWarning = 0x30,
    kMbIconInformation = 0x40,
};
// kIdNoAnswer: the box was closed without one of its buttons (the session ended, a signal came,
// the window manager closed it); the caller then changes nothing. Esc is the Cancel button.
enum : int { kIdNoAnswer = 0, kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// Shows a modal message box and returns the answer. `owner` may be null (no owner window).
// `caption` null means the platform's default caption, "Error". Texts are UTF-8.
int ShowMessageBox(WindowHandle owner, std::string_view text, const char* caption, unsigned style);

}  // namespace tavrel
