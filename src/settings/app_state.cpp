#include "settings/app_state.h"

#include <cstring>

#include "settings/autosave.h"

namespace tavrel {

AppState g_app;

void ClearAppState() {
    std::memset(&g_app, 0, sizeof g_app);
    ResetAutosave();  // what the session knew of the store goes with it
}

}  // namespace tavrel
