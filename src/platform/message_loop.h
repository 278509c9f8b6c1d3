// Message-loop family: ending the program's one event loop.
#pragma once

namespace tavrel {

// Asks the message loop to end with `exitCode` once the current handler returns (PostQuitMessage).
void PostQuitMessage(int exitCode);

}  // namespace tavrel
