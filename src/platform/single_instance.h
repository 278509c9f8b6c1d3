// Single-instance family: one reader per user.
//
// The running reader listens on a channel only its own user can open. A start first claims the
// user's one name, atomically: of any number of starts at the same moment exactly one wins. Every
// other asks the winner where its window stands and hands it one request; nothing else is
// accepted on the channel.
#pragma once

#include "platform/handles.h"
#include "platform/input.h"

namespace tavrel {

// What a running reader says about its windows.
enum class RunningReader {
    kNone,              // no reader runs for this user
    kMainInForeground,  // its main window is the foreground window
    kOwnWindowInFront,  // one of its other windows (a dialog) is in front
    kInBackground,      // none of its windows is in front
};

enum class InstanceClaim {
    kClaimed,      // this process owns the name and answers other starts from now on
    kTaken,        // another reader owns it: hand over to it
    kUnavailable,  // no safe place for the channel: run without the rule (the platform says why)
};
InstanceClaim ClaimSingleInstance(const char* className);

// Where the reader that owns the name stands. A reader that has claimed the name but does not
// answer yet is waited for a little; kNone when the owner went away or never answered.
RunningReader FindRunningReader(const char* className, const char* title);
// Hands the running reader a command (to its main window's command handler), or asks it to come
// forward.
bool SendCommandToRunningReader(Command command);
bool BringRunningReaderForward();
// In the running reader: answer those requests for `mainWindow` (claiming the name first when
// ClaimSingleInstance has not). Returns false when the channel cannot be had (the reader then
// runs without the single-instance rule).
bool ListenForOtherStarts(WindowHandle mainWindow, const char* className);

}  // namespace tavrel
