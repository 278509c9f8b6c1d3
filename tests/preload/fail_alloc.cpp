// An LD_PRELOAD library that makes one allocation of the program fail, for the end-to-end tests.
//
//   TAVREL_FAIL_ALLOC=N        the Nth allocation after arming fails (malloc, calloc, realloc,
//                              the aligned ones, and so operator new, which calls malloc)
//   TAVREL_FAIL_ALLOC_ARM=main armed when main() is entered (the default)
//   TAVREL_FAIL_ALLOC_ARM=app  armed once the program's QApplication has been made
//   TAVREL_FAIL_ALLOC_ARM=usr1 armed when the process receives SIGUSR1 (for failures at exit)
//
// When the failure is given, one line "fail_alloc: failed allocation N (S bytes)" goes to the
// standard error stream, so that a test knows its point was reached. The real allocator is
// glibc's, reached through its __libc_ names so that no lookup is needed.
#include <signal.h>
#include <unistd.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0};
long g_failAt = 0;  // 0: never

void Announce(long n, std::size_t size) {
    char line[96];
    const int len = std::snprintf(line, sizeof line,
                                  "fail_alloc: failed allocation %ld (%zu bytes)\n", n, size);
    if (len > 0) [[maybe_unused]]
        ssize_t w = ::write(2, line, static_cast<std::size_t>(len));
}

// After the failure was given, a crash prints where it happened, for the test's log.
void OnCrash(int signal) {
    void* frames[48];
    const int n = backtrace(frames, 48);
    backtrace_symbols_fd(frames, n, 2);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

bool ShouldFail(std::size_t size) {
    if (g_failAt <= 0 || !g_armed.load(std::memory_order_relaxed)) return false;
    const long n = g_count.fetch_add(1) + 1;
    if (n != g_failAt) return false;
    Announce(n, size);
    ::signal(SIGSEGV, OnCrash);
    ::signal(SIGABRT, OnCrash);
    return true;
}

void Arm(int) {
    g_count = 0;
    g_armed = true;
}

using MainFn = int (*)(int, char**, char**);
MainFn g_realMain = nullptr;

int WrappedMain(int argc, char** argv, char** envp) {
    const char* at = std::getenv("TAVREL_FAIL_ALLOC");
    g_failAt = at ? std::atol(at) : 0;
    const char* arm = std::getenv("TAVREL_FAIL_ALLOC_ARM");
    if (arm && std::strcmp(arm, "usr1") == 0) {
        struct sigaction action {};
        action.sa_handler = Arm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR1, &action, nullptr);
    } else if (!arm || std::strcmp(arm, "app") != 0) {
        Arm(0);
    }
    return g_realMain(argc, argv, envp);
}

bool ArmAfterApplication() {
    const char* arm = std::getenv("TAVREL_FAIL_ALLOC_ARM");
    return arm && std::strcmp(arm, "app") == 0;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    if (ShouldFail(size)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    if (ShouldFail(count * size)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    if (size != 0 && ShouldFail(size)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    if (ShouldFail(size)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

// The program's main is wrapped so that counting starts there, not in the loader.
int __libc_start_main(MainFn main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtldFini)(), void* stackEnd) {
    using StartFn = int (*)(MainFn, int, char**, void (*)(), void (*)(), void (*)(), void*);
    auto real = reinterpret_cast<StartFn>(dlsym(RTLD_NEXT, "__libc_start_main"));
    g_realMain = main;
    return real(WrappedMain, argc, argv, init, fini, rtldFini, stackEnd);
}

// QApplication::QApplication(int&, char**, int), wrapped for TAVREL_FAIL_ALLOC_ARM=app.
void _ZN12QApplicationC1ERiPPci(void* self, int& argc, char** argv, int flags) {
    using CtorFn = void (*)(void*, int&, char**, int);
    auto real = reinterpret_cast<CtorFn>(dlsym(RTLD_NEXT, "_ZN12QApplicationC1ERiPPci"));
    real(self, argc, argv, flags);
    if (ArmAfterApplication()) Arm(0);
}

}  // extern "C"
