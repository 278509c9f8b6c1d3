/*
 * Defines the one zero-filled state record and its bytewise reset.
 */
#include "settings/app_state.h"

#include <cstring>

namespace tavrel {

AppState g_app;

void ClearAppState() {
    std::memset(&g_app, 0, sizeof g_app);
}

}  // namespace tavrel
