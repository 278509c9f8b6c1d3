// Test controls of the fake single-instance family: a scripted running reader.
#pragma once

#include <vector>

#include "platform/single_instance.h"

namespace tavrel::fake {

void SetRunningReader(RunningReader answer);
const std::vector<unsigned>& CommandsSentToRunningReader();
int BringForwardRequests();
// The window the reader started listening for, or null.
WindowHandle ListeningWindow();
void ResetSingleInstance();

}  // namespace tavrel::fake
