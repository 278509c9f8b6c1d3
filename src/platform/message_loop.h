// Message-loop family: ending the program's one event loop.
#pragma once

namespace tavrel {

// Asks the message loop to end with `exitCode` once the current handler returns (PostQuitMessage).
void PostQuitMessage(int exitCode);

// Runs `task` from the message loop once the current handler returns, in the order posted.
void PostTask(void (*task)());

}  // namespace tavrel
