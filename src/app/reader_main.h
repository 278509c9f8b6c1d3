// The reader's start-up and run: what the program's entry point calls once the platform is up.
#pragma once

namespace tavrel {

// Caption of the platform-check message box: the maker's web site.
inline constexpr const char* kMakerSiteCaption = "Korvane Web Site";

// Start-up in order: AppState cleared, the platform check, SurroundingGutter from the maker key,
// the main window (CreateMainWindow), the accelerators and the message loop. Returns -1 on an
// unsupported platform, 0 when another reader runs or the window cannot be made, otherwise the
// quit message's code.
int ReaderMain(int showState);

}  // namespace tavrel
