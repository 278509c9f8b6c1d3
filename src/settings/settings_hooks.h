// The shutdown path CheckedAlloc runs after telling the user that memory ran out.
#pragma once

namespace tavrel {

// Writes the settings and ends the message loop (SaveSettings), through a hook the settings
// store installs; a test may install its own to see that it ran.
using ShutdownHook = void (*)();
void SetShutdownHook(ShutdownHook hook);
void ShutdownAfterAllocFailure();

}  // namespace tavrel
