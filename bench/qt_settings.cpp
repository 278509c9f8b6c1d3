// Benchmark: a start's and an exit's settings traffic on the real per-user registry file
// (platform/posix/registry.cpp): the gutter, LoadSettings, the Israel flag and the five placement
// values; then the placement batch and SaveSettings, each rewriting the file (written, flushed to
// disk, renamed). The baseline is the same path over a file
// that holds only the reader's own key; the second case adds a key of another program with
// `range(0)` values (about 44 bytes each, as a registry export writes them).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/registry.h"
#include "settings/app_state.h"
#include "settings/bookmarks.h"
#include "settings/settings_store.h"

namespace tavrel {
namespace {

std::string g_dir;

std::string SettingsText(int foreign) {
    std::string text =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"
        "\"FontName\"=\"David CLM\"\n"
        "\"FontSize\"=dword:00000010\n"
        "\"Flags\"=dword:d1140044\n"
        "\"Lesson\"=dword:00000007\n"
        "\"Bookmarks\"=hex:05,00,28,00,0c,00,00,00\n"
        "\"Top\"=dword:00000032\n\"Left\"=dword:00000064\n"
        "\"Width\"=dword:00000320\n\"Height\"=dword:00000258\n\"showCmd\"=dword:00000001\n\n"
        "[HKEY_CURRENT_USER\\software\\Korvane]\n\"Israel\"=dword:00000001\n";
    if (foreign > 0) text += "\n[HKEY_CURRENT_USER\\Software\\Another Maker\\Another Program]\n";
    char line[96];
    for (int i = 0; i < foreign; ++i) {
        if (i % 2)
            std::snprintf(line, sizeof line, "\"Setting%06d\"=dword:%08x\n", i, unsigned(i * 7919));
        else
            std::snprintf(line, sizeof line, "\"Recent file %06d\"=\"/home/user/file%06d\"\n", i,
                          i);
        text += line;
    }
    return text;
}

// The file, with a comment that differs from run to run: no run starts from what the store
// gathered from the file in the run before.
void WriteSettings(int foreign, std::int64_t run = 0) {
    std::ofstream(g_dir + "/Korvane/registry.reg", std::ios::binary | std::ios::trunc)
        << SettingsText(foreign) << "; run " << run << "\n";
}

// A start's reads: the gutter, LoadSettings, the Israel flag, the five placement values.
void StartReads() {
    ClearAppState();
    g_app.SurroundingGutter = std::int32_t(ReadKeyDword(kMakerKey, u"SurroundingGutter", 10));
    LoadSettings();
    benchmark::DoNotOptimize(ReadKeyDword(kMakerKey, u"Israel", 0));
    for (const char16_t* name : {u"Top", u"Left", u"Width", u"Height", u"showCmd"})
        benchmark::DoNotOptimize(ReadSettingDword(name, 0));
}

// An exit's writes: the placement batch, then SaveSettings, with a changed article so that
// the file is rewritten each time.
void ExitWrites(std::int64_t n) {
    g_app.Lesson = std::uint16_t(1 + n % 47);
    BeginRegistryBatch();
    for (const char16_t* name : {u"Top", u"Left", u"Width", u"Height", u"showCmd"})
        WriteSettingDword(name, 100);
    EndRegistryBatch();
    SaveSettings();
    QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);  // the posted quit
}

void BM_StartSettings(benchmark::State& state) {
    const int foreign = int(state.range(0));
    WriteSettings(foreign);
    for (auto _ : state) {
        StartReads();
        state.PauseTiming();
        SaveSettings();  // releases the images and the list; nothing changed, nothing written
        QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
        WriteSettings(foreign, state.iterations());
        state.ResumeTiming();
    }
    state.counters["file_kB"] = double(SettingsText(foreign).size()) / 1000.0;
}
BENCHMARK(BM_StartSettings)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExitSettings(benchmark::State& state) {
    const int foreign = int(state.range(0));
    WriteSettings(foreign);
    for (auto _ : state) {
        state.PauseTiming();
        WriteSettings(foreign, state.iterations());
        StartReads();
        state.ResumeTiming();
        ExitWrites(state.iterations());
    }
    state.counters["file_kB"] = double(SettingsText(foreign).size()) / 1000.0;
}
BENCHMARK(BM_ExitSettings)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrel

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private settings folder: nothing here may touch the real home's settings.
    char dir[] = "/tmp/tavrel-bench-settings-XXXXXX";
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
