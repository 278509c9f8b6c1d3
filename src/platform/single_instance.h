// Single-instance family: one reader per user.
//
// The running reader listens on a channel only its own user can open. A second start asks it
// where its window stands and hands it one request; nothing else is accepted on the channel.
#pragma once

#include "platform/handles.h"

namespace tavrel {

// What a running reader says about its windows.
enum class RunningReader {
    kNone,              // no reader runs for this user
    kMainInForeground,  // its main window is the foreground window
    kOwnWindowInFront,  // one of its other windows (a dialog) is in front
    kInBackground,      // none of its windows is in front
};

RunningReader FindRunningReader(const char* className, const char* title);
// Hands the running reader a command (WM_COMMAND to its main window), or asks it to come forward.
bool SendCommandToRunningReader(unsigned command);
bool BringRunningReaderForward();
// In the running reader: start answering those requests for `mainWindow`. Returns false when the
// channel cannot be opened (the reader then runs without the single-instance rule).
bool ListenForOtherStarts(WindowHandle mainWindow, const char* className);

}  // namespace tavrel
