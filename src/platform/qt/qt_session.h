// The end of the session (Qt side only): termination signals close the reader as its window's
// close does, so that its settings are written.
#pragma once

namespace tavrel::qt {

// Installs the handlers for SIGTERM, SIGHUP and SIGINT.
// Until the first event loop runs (there is no window yet to close, and nothing of the session to
// keep) a signal still ends the process at once. Call once, after the application object exists.
void CloseOnSessionEnd();

// What a termination signal leads to, without the signal: any modal dialog is closed, then every
// main window gets its close request. With no main window the event loop ends with 0.
void CloseForSessionEnd();

// Makes the end of the process by exit() or _exit() outside the exit sequence (Qt's way out when
// the display connection breaks) write the settings store's last words first. Call once, early.
void WriteLastWordsOnExit();

}  // namespace tavrel::qt
