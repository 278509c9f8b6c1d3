// volc: the volume compiler's command line.
//
//   volc build   VOLUME_DIR OUT.cpp   the generated record table the build links
//   volc records VOLUME_DIR OUT_DIR   the raw records, 1001.rec ... 1047.rec and 32767.rec
//   volc dump    RECORDS_DIR OUT_DIR  records back to sources (NN.txt, index.txt)
//
// Every bad input is reported on stderr as "FILE:LINE:COLUMN: reason"; the exit status is then 1
// and no output file is written (outputs are written whole, through a temporary file, only after
// everything compiled). A wrong command line gives status 2.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "volc/volc.h"

namespace {

using namespace tavrel::volc;

int Usage() {
    std::fputs(
        "usage: volc build VOLUME_DIR OUT.cpp\n"
        "       volc records VOLUME_DIR OUT_DIR\n"
        "       volc dump RECORDS_DIR OUT_DIR\n",
        stderr);
    return 2;
}

int Fail(const Diagnostics& diag) {
    std::fputs(diag.Joined().c_str(), stderr);
    return 1;
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "volc: %s\n", reason.c_str());
    return 1;
}

bool MakeFolder(const std::string& dir, std::string& reason) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) reason = "cannot create " + dir + ": " + ec.message();
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Usage();
    const std::string command = argv[1];
    const std::string from = argv[2];
    const std::string to = argv[3];
    Diagnostics diag;
    std::string reason;

    if (command == "build") {
        Volume volume;
        if (!CompileVolume(from, volume, diag)) return Fail(diag);
        const std::string label = FolderLabel(from);
        const std::string out = std::filesystem::path(to).filename().string();
        const std::string source =
            GeneratedSource(volume, label, "volc build " + label + " " + out);
        if (!WriteFileAtomic(to, source, reason)) return Fail(reason);
        return 0;
    }
    if (command == "records") {
        Volume volume;
        if (!CompileVolume(from, volume, diag)) return Fail(diag);
        if (!MakeFolder(to, reason)) return Fail(reason);
        for (const auto& [id, record] : volume.records) {
            const std::string path = to + "/" + std::to_string(id) + ".rec";
            const std::string_view bytes(reinterpret_cast<const char*>(record.data()),
                                         record.size());
            if (!WriteFileAtomic(path, bytes, reason)) return Fail(reason);
        }
        return 0;
    }
    if (command == "dump") {
        Volume volume;
        if (!ReadRecords(from, volume, diag)) return Fail(diag);
        std::map<std::string, std::string> files;
        if (!DumpVolume(volume, files, diag)) return Fail(diag);
        if (!MakeFolder(to, reason)) return Fail(reason);
        for (const auto& [name, text] : files) {
            if (!WriteFileAtomic(to + "/" + name, text, reason)) return Fail(reason);
        }
        return 0;
    }
    return Usage();
}
