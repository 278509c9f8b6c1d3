// Modal dialogs on Qt (Qt side only).
//
// DialogBoxParam(id, owner, proc, param) runs the runner registered for dialog resource `id`: it
// builds the QDialog for that layout around the reader's dialog procedure, runs it modally and
// returns the value given to EndDialog. A dialog without a runner fails as the system's call
// does, with -1. The dialog families register their runners once, before the message loop starts
// (e.g. from their own Qt source, through a static registration object).
#pragma once

#include <cstdint>

#include "platform/window_host.h"

class QDialog;

namespace tavrel::qt {

using DialogRunner = std::intptr_t (*)(int dialogId, WindowHandle owner, DialogProc proc,
                                       LParam param);
void RegisterDialogRunner(int dialogId, DialogRunner runner);

// What EndDialog stored for `dialog` (0 when it was closed otherwise).
std::intptr_t DialogResult(const QDialog* dialog);

}  // namespace tavrel::qt
