// The shutdown path CheckedAlloc runs after telling the user that memory ran out.
#pragma once

namespace tavrel {

// Writes the settings and ends the message loop: SaveSettings, unless a test has installed a hook
// of its own to see that the shutdown ran (null puts SaveSettings back).
using ShutdownHook = void (*)();
void SetShutdownHook(ShutdownHook hook);
void ShutdownAfterAllocFailure();

}  // namespace tavrel
