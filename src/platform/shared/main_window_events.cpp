// The main window's messages unpacked into its typed events.
#include <cstdint>

#include "platform/window_host.h"

namespace tavrel {

// Unpacks the packed parameters of a window message, calls the matching handler in the events
// table, and lets the handler's answer or a fixed value decide the result and whether
// DefWindowProc also runs.
LResult DispatchMainWindowMessage(const MainWindowEvents& events, WindowHandle window,
                                  unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
        case kWmSize: {
            // Width is the low word and height the high one, both unsigned: 0x02580320 gives 800
            // by 600.
            auto size = static_cast<std::uint32_t>(lParam);
            events.size(window, static_cast<int>(size & 0xFFFF),
                        static_cast<int>((size >> 16) & 0xFFFF));
            return 0;
        }
        case kWmKeyDown:
            return events.key(window, static_cast<unsigned>(wParam)) ? 0 : 1;
        case kWmMouseWheel:
            // The signed cast keeps the direction: a high word of 0xFF88 becomes -120.
            events.wheel(window, static_cast<std::int16_t>((wParam >> 16) & 0xFFFF));
            return 0;
        case kWmVScroll:
            events.scroll(window, static_cast<unsigned>(wParam & 0xFFFF),
                          static_cast<std::int16_t>((wParam >> 16) & 0xFFFF));
            // Default handling runs even after the scroll handler, unlike commands, where it runs
            // only if the handler declines.
            DefWindowProc(window, message, wParam, lParam);
            return 1;
        case kWmCommand:
            if (events.command(window, static_cast<std::uint16_t>(wParam & 0xFFFF))) return 0;
            return DefWindowProc(window, message, wParam, lParam);
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace tavrel
