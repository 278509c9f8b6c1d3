// The one reset of the whole fake platform.
#include "platform/fake/fake.h"

namespace tavrel::fake {

void Reset() {
    ResetWindowHost();
    ResetMessageBoxes();
    ResetMessageLoop();
    ResetSingleInstance();
    ResetShell();
    ResetWindowPlacements();
    ResetRegistry();
    ResetAllocations();
    ResetClock();
    ResetTimers();
    ResetTimeZone();
    ResetSurfaceFake();
    ResetClipboard();
    ResetPrinting();
    ResetResultLists();
    ResetDialogs();
    SetDesktopDark(false);
    SetNotesFilePath({});
}

}  // namespace tavrel::fake
