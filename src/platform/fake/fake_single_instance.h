// Test controls of the fake single-instance family: a scripted running reader.
#pragma once

#include <vector>

#include "platform/single_instance.h"

namespace tavrel::fake {

// The running reader FindRunningReader reports; while one runs, the name is taken.
void SetRunningReader(RunningReader answer);
// The answers of the next ClaimSingleInstance calls, ahead of the rule above.
void ScriptClaims(std::vector<InstanceClaim> answers);
int ClaimCount();
const std::vector<unsigned>& CommandsSentToRunningReader();
int BringForwardRequests();
// The window the reader started listening for, or null.
WindowHandle ListeningWindow();
void ResetSingleInstance();

}  // namespace tavrel::fake
