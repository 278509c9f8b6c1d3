// Qt-side controls of the single-instance channel (Qt side only).
#pragma once

namespace tavrel::qt {

// Closes the channel ListenForOtherStarts opened and removes its socket file; the next
// ListenForOtherStarts opens it afresh. For tests that open and close several main windows in one
// process.
void StopListeningForOtherStarts();
// Connections the running reader serves at the moment.
int SingleInstanceConnections();

}  // namespace tavrel::qt
