// Test controls of the fake message-loop family.
#pragma once

namespace tavrel::fake {

bool QuitPosted();
int QuitExitCode();
// Runs the tasks PostTask queued (also those they post), in order; returns how many ran.
int RunPostedTasks();
void ResetMessageLoop();

}  // namespace tavrel::fake
