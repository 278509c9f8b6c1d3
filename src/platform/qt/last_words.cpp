// The settings written when the display connection breaks under the reader.
//
// Qt ends the process by itself when it loses its display: on X11 with exit(1) from the event
// loop ("The X11 connection broke"), on Wayland with _exit(1) from whichever thread saw it first
// ("The Wayland connection broke"); neither returns to the reader, and no event, signal or error
// handler of Qt's comes first. Both ways out pass through the C library's exit functions, so the
// reader hooks those: an atexit handler for exit(), and an _exit of the program's own that the
// dynamic linker binds Qt's call to (the program exports it, see CMakeLists.txt) before it ends
// the process with the system call itself. Each writes the store's last words: the values the
// exit sequence would write, handed over by the settings tick at most half a second before.
//
// Why not watch the connection ourselves: whatever notices the loss first, Qt's own thread sees
// it at the same moment and ends the process, so a watchdog loses that race as often as it wins.
// Why the last words and not AppState: _exit may come from Qt's Wayland thread while the main
// thread changes AppState; the last words are plain values behind the store's lock. Nothing can
// be half written: the write replaces the file atomically, and a second thread that ends the
// process meanwhile waits for it. A child of a fork (which calls _exit as its way out) and the
// orderly exit, whose last words are empty, write nothing.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "platform/qt/qt_session.h"
#include "platform/registry.h"

namespace {
std::atomic<pid_t> g_owner{0};

void WriteIfOwner() {
    if (g_owner.load() == ::getpid()) tavrel::WriteRegistryLastWords();
}
}  // namespace

extern "C" void _exit(int status) {
    WriteIfOwner();
    ::syscall(SYS_exit_group, status);
    __builtin_unreachable();
}

namespace tavrel::qt {

void WriteLastWordsOnExit() {
    if (g_owner.exchange(::getpid()) != 0) return;
    std::atexit(&WriteIfOwner);
}

}  // namespace tavrel::qt
