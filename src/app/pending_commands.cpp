// The command entry points whose subsystems are not built yet. Each does nothing and reports
// "cancelled" or "nothing done"; the subsystem that carries a command out replaces its entry
// point here with the real one.
#include "app/commands.h"

namespace tavrel {

void ShowSearchDialog(WindowHandle) {}
std::intptr_t ShowFontDialog(WindowHandle, FontSpec*) {
    return 0;
}
void ShowAboutDialog(WindowHandle) {}
void CheckForUpdates(WindowHandle) {}

}  // namespace tavrel
