// Benchmark: the settings kept while the reader runs, on a registry file that also holds 100,000
// values of another program (about 4.4 MB), the case where re-reading and replacing the file
// takes longest. One iteration changes the article and lets the event loop run the settings tick
// until the change is in the file; a probe timer that fires every millisecond measures how long
// the event loop was kept from running at a stretch, and that longest block is the figure
// (manual time). Its anchor is the same write done on the main thread, as the exit sequence does
// it: what every autosave would block the window for, were it not written off the main thread.
// The goal is a frame at 60 Hz.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/registry.h"
#include "settings/app_state.h"
#include "settings/autosave.h"
#include "settings/bookmarks.h"
#include "settings/settings_store.h"

namespace tavrel {
namespace {

constexpr int kForeign = 100000;
std::string g_dir;

std::string FilePath() {
    return g_dir + "/Korvane/registry.reg";
}

void WriteSettings() {
    std::string text =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"
        "\"FontName\"=\"David CLM\"\n\"Lesson\"=dword:00000007\n\"Flags\"=dword:d1140044\n\n"
        "[HKEY_CURRENT_USER\\Software\\Another Maker\\Another Program]\n";
    char line[96];
    for (int i = 0; i < kForeign; ++i) {
        if (i % 2)
            std::snprintf(line, sizeof line, "\"Setting%06d\"=dword:%08x\n", i, unsigned(i * 7919));
        else
            std::snprintf(line, sizeof line, "\"Recent file %06d\"=\"/home/user/file%06d\"\n", i,
                          i);
        text += line;
    }
    std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << text;
}

// The stored Lesson, read the way a start reads it.
std::uint32_t StoredLesson() {
    return ReadSettingDword(u"Lesson", 0);
}

void BM_AutosaveOn100kForeignValues_LongestLoopBlock(benchmark::State& state) {
    WriteSettings();
    ClearAppState();
    LoadSettings();
    StartAutosave(nullptr);
    double longestWrite = 0;
    for (auto _ : state) {
        const auto lesson = std::uint16_t(g_app.Lesson % 47 + 1);
        g_app.Lesson = lesson;
        QEventLoop loop;
        QElapsedTimer clock, sinceLast;
        clock.start();
        sinceLast.start();
        qint64 longestBlock = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longestBlock = std::max(longestBlock, sinceLast.nsecsElapsed());
            sinceLast.restart();
        });
        // The file is read back off the loop too, so that the check itself blocks nothing.
        std::atomic<bool> stored{false};
        std::thread watcher([&] {
            while (!stored.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                WaitForRegistryWriter();
                std::ifstream in(FilePath(), std::ios::binary);
                std::string head(200, '\0');
                in.read(head.data(), std::streamsize(head.size()));
                char want[40];
                std::snprintf(want, sizeof want, "\"Lesson\"=dword:%08x", lesson);
                if (head.find(want) != std::string::npos) stored = true;
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        probe.start();
        loop.exec();
        probe.stop();
        watcher.join();
        longestWrite = std::max(longestWrite, double(clock.nsecsElapsed()) / 1e6);
        state.SetIterationTime(double(longestBlock) / 1e9);
    }
    StopAutosave();
    state.counters["change_to_file_ms"] = longestWrite;
    state.counters["stored"] = double(StoredLesson());
    SaveSettings();
    QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);  // the posted quit
}
BENCHMARK(BM_AutosaveOn100kForeignValues_LongestLoopBlock)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The anchor: the same one-value write on the main thread.
void BM_WriteOn100kForeignValues_OnTheMainThread(benchmark::State& state) {
    WriteSettings();
    ClearAppState();
    LoadSettings();
    std::uint32_t n = 0;
    for (auto _ : state) {
        BeginRegistryBatch();
        WriteSettingDword(u"Lesson", 1 + n++ % 47);
        EndRegistryBatch();
    }
    SaveSettings();
    QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
}
BENCHMARK(BM_WriteOn100kForeignValues_OnTheMainThread)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrel

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private settings folder: nothing here may touch the real home's settings.
    char dir[] = "/tmp/tavrel-bench-autosave-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return 1;
    tavrel::g_dir = dir;
    ::setenv("XDG_CONFIG_HOME", dir, 1);
    std::string folder = tavrel::g_dir + "/Korvane";
    ::mkdir(folder.c_str(), 0700);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove((folder + "/registry.reg").c_str());
    ::rmdir(folder.c_str());
    ::rmdir(dir);
    return 0;
}
