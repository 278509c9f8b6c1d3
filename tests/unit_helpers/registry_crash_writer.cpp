// Rewrites a registry file in an endless loop, for the crash test
// (tests/unit/registry_crash_test.cpp), which kills this process at random moments.
//
//   registry_crash_writer PATH
//
// Once started it prints one "+" on standard output, and one "." after each whole write; each round
// reads the counter A from the file's key "Software\Korvane\Crash" (0 when missing) and writes, in
// one replacement of the file, A + 1, B = A + 1 and Blob: a binary value whose length and bytes
// follow from A + 1 (see CrashBlob), so a test can tell a whole write from a torn one.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/posix/registry_file.h"

namespace {

std::uint32_t ReadCounter(const std::string& path) {
    std::string text;
    if (tavrel::ReadRegistryFile(path, &text) != tavrel::RegistryFileStatus::kOk) return 0;
    tavrel::RegistryDocument doc = tavrel::ParseRegistryText(text);
    const tavrel::RegistryEntry* a =
        tavrel::FindRegistryValue(doc, "Software\\Korvane\\Crash", "A");
    if (a == nullptr || a->data.size() != 4) return 0;
    return a->data[0] | a->data[1] << 8 | a->data[2] << 16 | std::uint32_t(a->data[3]) << 24;
}

std::vector<std::uint8_t> Dword(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// Must match the crash test's copy.
std::vector<std::uint8_t> CrashBlob(std::uint32_t n) {
    std::vector<std::uint8_t> blob(4000 + (n * 7919) % 20000);
    for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = std::uint8_t(n + i);
    return blob;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: registry_crash_writer PATH\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string key = "Software\\Korvane\\Crash";
    std::uint32_t first = ReadCounter(path) + 1;
    // Tell the test that start-up is over and the writing begins.
    std::fputc('+', stdout);
    std::fflush(stdout);
    for (std::uint32_t n = first;; ++n) {
        if (!tavrel::ApplyRegistryEdits(path, {{key, "A", 4, Dword(n)},
                                               {key, "Blob", 3, CrashBlob(n)},
                                               {key, "B", 4, Dword(n)}})) {
            std::fprintf(stderr, "registry_crash_writer: write failed\n");
            return 1;
        }
        std::fputc('.', stdout);
        std::fflush(stdout);
    }
}
