// Test controls of the fake message-loop family.
#pragma once

namespace tavrel::fake {

bool QuitPosted();
int QuitExitCode();
void ResetMessageLoop();

}  // namespace tavrel::fake
