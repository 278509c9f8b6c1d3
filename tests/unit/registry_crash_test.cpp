// Kills a process that keeps rewriting the registry file, at random moments, and checks that the
// file it leaves is always whole: the old or the new values, and every line it held before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/registry_file.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;

// The writer's blob for counter n (tests/unit_helpers/registry_crash_writer.cpp).
std::vector<std::uint8_t> CrashBlob(std::uint32_t n) {
    std::vector<std::uint8_t> blob(4000 + (n * 7919) % 20000);
    for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = std::uint8_t(n + i);
    return blob;
}

std::uint32_t AsDword(const RegistryEntry* e) {
    if (e == nullptr || e->type != 4 || e->data.size() != 4) return 0xFFFFFFFF;
    return e->data[0] | e->data[1] << 8 | e->data[2] << 16 | std::uint32_t(e->data[3]) << 24;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RegistryCrashTest, AKilledWriterLeavesTheOldOrTheNewFile) {
    char tmpl[] = "/tmp/registry_crash_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string path = dir + "/Korvane/registry.reg";
    fs::create_directories(dir + "/Korvane");
    const std::vector<std::string> kept = {
        "Windows Registry Editor Version 5.00\r\n",
        "; written by hand\r\n",
        "[HKEY_CURRENT_USER\\Software\\Korvane\\Crash]\r\n",
        "\"Name\"=\"kept \\\"as is\\\"\"\r\n",
        "\"Expand\"=hex(2):25,00,00,00\r\n",
        "[HKEY_CURRENT_USER\\software\\Korvane]\r\n",
        "\"Israel\"=dword:00000001\r\n",
    };
    {
        std::ofstream out(path, std::ios::binary);
        out << kept[0] << "\r\n"
            << kept[1] << kept[2] << kept[3] << kept[4] << "\r\n"
            << kept[5] << kept[6];
    }
    const std::string writer = std::string(TAVREL_HELPER_DIR) + "/registry_crash_writer";
    ASSERT_TRUE(fs::exists(writer)) << writer;

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 8000);
    std::uint32_t last = 0;
    int rounds = 300, advanced = 0;
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(ready[1], STDOUT_FILENO);
            close(ready[0]);
            close(ready[1]);
            execl(writer.c_str(), writer.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The kill lands somewhere in the first few writes, after the writer's start-up.
        char plus = 0;
        ASSERT_EQ(read(ready[0], &plus, 1), 1) << "the writer did not start";
        // Every other round lets one write finish first, so the writer advances however slowly
        // this machine runs it (sanitizers, a loaded CI); the kill then lands at a random moment.
        if (round % 2 == 0) {
            ASSERT_EQ(read(ready[0], &plus, 1), 1) << "the writer did not write";
        }
        close(ready[0]);
        usleep(useconds_t(delayUs(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        std::string text = ReadAll(path);
        for (const std::string& line : kept)
            ASSERT_NE(text.find(line), std::string::npos) << "round " << round << " lost: " << line;
        RegistryDocument doc = ParseRegistryText(text);
        const char* key = "Software\\Korvane\\Crash";
        std::uint32_t a = AsDword(FindRegistryValue(doc, key, "A"));
        std::uint32_t b = AsDword(FindRegistryValue(doc, key, "B"));
        if (last == 0 && FindRegistryValue(doc, key, "A") == nullptr) continue;  // not written yet
        ASSERT_EQ(a, b) << "round " << round << ": half of a write";
        ASSERT_GE(a, last) << "round " << round << ": went back to an older file";
        const RegistryEntry* blob = FindRegistryValue(doc, key, "Blob");
        ASSERT_NE(blob, nullptr);
        ASSERT_EQ(blob->data, CrashBlob(a)) << "round " << round;
        if (a > last) ++advanced;
        last = a;
    }
    EXPECT_GT(advanced, rounds / 10) << "the writer should have got through many writes";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tavrel
