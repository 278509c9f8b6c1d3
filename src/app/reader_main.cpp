#include "app/reader_main.h"

#include "app/main_window.h"
#include "content/records.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "resources/menu.h"
#include "settings/app_state.h"
#include "settings/settings_store.h"

namespace tavrel {

int ReaderMain(int showState) {
    ClearAppState();
    if (PlatformId() < 2) {
        ShowMessageBox(
            nullptr,
            "This Application does NOT run on:\n\n\tWINDOWS 95\n\tWINDOWS 98\n\tWINDOWS ME\n",
            kMakerSiteCaption, kMbIconError);
        return -1;
    }
    g_app.SurroundingGutter =
        static_cast<std::int32_t>(ReadKeyDword(kMakerKey, u"SurroundingGutter", 10));
    if (CreateMainWindow(showState) == nullptr) return 0;
    // The table is loaded once and never released; Ctrl+Q is bound to Exit.
    const int code = RunEventLoop(kAccelerators, kAcceleratorCount);
    ReleaseKeptRecords();  // the article texts the searches kept
    return code;
}

}  // namespace tavrel
