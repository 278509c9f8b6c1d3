// Volumes: a folder of sources to records, records to the generated table or .rec files, and
// records back to sources.
//
// Generated source (what `volc build` writes and the build links as a volume library):
//
//   // header comment: the source folder (repository-relative), the generator command
//   #include "platform/records.h"
//   namespace tavrel {
//   namespace {
//   const std::uint8_t kRecord1001[] = {0x00, 0x2a, ...};   // one array per record, id order
//   ...
//   const RecordEntry kEntries[] = {{1001, kRecord1001, sizeof kRecord1001}, ...};
//   }  // namespace
//   extern const RecordTable kVolumeRecords;
//   const RecordTable kVolumeRecords = {kEntries, N};      // {nullptr, 0} for an empty volume
//   }  // namespace tavrel
//
// Each array is the record exactly as the reader's LoadRecord reads it (header, tokens, trailer).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "volc/volc.h"

namespace tavrel::volc {

namespace fs = std::filesystem;

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& reason) {
    const std::string temp = path + ".volc-tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            reason = "cannot create " + temp;
            return false;
        }
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            reason = "cannot write " + temp;
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        reason = "cannot rename " + temp + " to " + path + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

namespace {

// "NN.txt" with NN from 01 to 47: the article number; else 0.
int ArticleFileNumber(const std::string& name) {
    if (name.size() != 6 || name.substr(2) != ".txt") return 0;
    if (name[0] < '0' || name[0] > '9' || name[1] < '0' || name[1] > '9') return 0;
    const int n = (name[0] - '0') * 10 + (name[1] - '0');
    return n >= 1 && n <= kMaxArticle ? n : 0;
}

bool InSet(int number, const void* context) {
    return static_cast<const std::set<int>*>(context)->count(number) != 0;
}

std::string TwoDigits(int n) {
    char s[8];
    std::snprintf(s, sizeof s, "%02d", n);
    return s;
}

}  // namespace

bool CompileVolume(const std::string& dir, Volume& volume, Diagnostics& diag) {
    volume.records.clear();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        diag.Add(dir, 0, 0, "not a folder");
        return false;
    }
    std::set<int> articles;
    bool hasIndex = false;
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    }
    if (ec) {
        diag.Add(dir, 0, 0, "cannot list the folder: " + ec.message());
        return false;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.size() < 4 || name.substr(name.size() - 4) != ".txt") continue;
        if (const int n = ArticleFileNumber(name)) {
            articles.insert(n);
        } else if (name == "index.txt") {
            hasIndex = true;
        } else {
            diag.Add(dir + "/" + name, 1, 1,
                     "not a volume source (article sources are 01.txt to 47.txt, the index is "
                     "index.txt)");
        }
    }
    auto compileOne = [&](const std::string& name, std::uint16_t id, std::uint16_t tagA,
                          std::uint16_t tagB, bool index) {
        const std::string path = dir + "/" + name;
        std::string source;
        if (!ReadFile(path, source)) {
            diag.Add(path, 0, 0, "cannot read");
            return;
        }
        Bytes text;
        const bool ok = index ? CompileIndex(path, source, InSet, &articles, text, diag)
                              : CompileArticle(path, source, InSet, &articles, text, diag);
        if (!ok) return;
        std::string reason;
        Bytes record = BuildRecord(tagA, tagB, text, reason);
        if (record.empty()) {
            diag.Add(path, 1, 1, reason);
            return;
        }
        volume.records[id] = std::move(record);
    };
    for (int n : articles) {
        const auto tag = static_cast<std::uint16_t>(34 + n);
        compileOne(TwoDigits(n) + ".txt", static_cast<std::uint16_t>(1000 + n), tag, tag, false);
    }
    if (hasIndex) compileOne("index.txt", kIndexRecordId, 1, 255, true);
    if (!diag.empty()) volume.records.clear();
    return diag.empty();
}

std::string FolderLabel(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (p.filename().empty()) p = p.parent_path();
    fs::path root;
    for (fs::path up = p.parent_path(); !up.empty(); up = up.parent_path()) {
        if (!fs::exists(up / "CMakeLists.txt", ec)) break;
        root = up;
        if (up == up.root_path()) break;
    }
    if (root.empty()) return p.filename().string();
    return p.lexically_relative(root).generic_string();
}

std::string GeneratedSource(const Volume& volume, std::string_view sourceLabel,
                            std::string_view command) {
    std::string s;
    s += "// Generated by tools/volc from the volume sources in ";
    s += sourceLabel;
    s += "/. Do not edit.\n// Command: ";
    s += command;
    s += "\n// The record table of the volume: one array per record (header, PalmDoc tokens, "
         "trailer),\n// keyed by resource id (1000 + article number; 32767 for the index).\n";
    s += "#include \"platform/records.h\"\n\nnamespace tavrel {\nnamespace {\n";
    char buf[64];
    for (const auto& [id, record] : volume.records) {
        std::snprintf(buf, sizeof buf, "const std::uint8_t kRecord%u[] = {", id);
        s += buf;
        for (std::size_t k = 0; k < record.size(); ++k) {
            s += k % 16 == 0 ? "\n    " : " ";
            std::snprintf(buf, sizeof buf, "0x%02x,", record[k]);
            s += buf;
        }
        s += "\n};\n";
    }
    if (!volume.records.empty()) {
        s += "const RecordEntry kEntries[] = {\n";
        for (const auto& [id, record] : volume.records) {
            std::snprintf(buf, sizeof buf, "    {%u, kRecord%u, sizeof kRecord%u},\n", id, id, id);
            s += buf;
        }
        s += "};\n";
    }
    s += "}  // namespace\n\nextern const RecordTable kVolumeRecords;\n";
    if (volume.records.empty()) {
        s += "const RecordTable kVolumeRecords = {nullptr, 0};\n";
    } else {
        s += "const RecordTable kVolumeRecords = {kEntries, " +
             std::to_string(volume.records.size()) + "};\n";
    }
    s += "\n}  // namespace tavrel\n";
    return s;
}

bool ReadRecords(const std::string& dir, Volume& volume, Diagnostics& diag) {
    volume.records.clear();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        diag.Add(dir, 0, 0, "not a folder");
        return false;
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.size() < 5 || name.substr(name.size() - 4) != ".rec") continue;
        const std::string stem = name.substr(0, name.size() - 4);
        int id = 0;
        bool digits = !stem.empty() && stem.size() <= 5;
        for (char c : stem) digits = digits && c >= '0' && c <= '9';
        if (digits) id = std::stoi(stem);
        if (!(id == kIndexRecordId || (id > 1000 && id <= 1000 + kMaxArticle))) {
            diag.Add(dir + "/" + name, 0, 0, "not a record name (1001.rec to 1047.rec, 32767.rec)");
            continue;
        }
        std::string bytes;
        if (!ReadFile(dir + "/" + name, bytes)) {
            diag.Add(dir + "/" + name, 0, 0, "cannot read");
            continue;
        }
        volume.records[static_cast<std::uint16_t>(id)] = Bytes(bytes.begin(), bytes.end());
    }
    return diag.empty();
}

bool DumpVolume(const Volume& volume, std::map<std::string, std::string>& files,
                Diagnostics& diag) {
    files.clear();
    std::set<int> articles;
    for (const auto& [id, record] : volume.records) {
        if (id != kIndexRecordId) articles.insert(id - 1000);
    }
    for (const auto& [id, record] : volume.records) {
        const bool index = id == kIndexRecordId;
        const std::string name = index ? "index.txt" : TwoDigits(id - 1000) + ".txt";
        const std::string recName = std::to_string(id) + ".rec";
        Bytes text;
        if (!RecordText(record, text)) {
            diag.Add(recName, 0, 0, "damaged record (header or token stream)");
            continue;
        }
        std::string source;
        if (!(index ? DumpIndex(recName, text, source, diag)
                    : DumpArticle(recName, text, source, diag))) {
            continue;
        }
        // The dump is only as good as the records it compiles back to.
        Bytes again;
        Diagnostics recompile;
        const bool ok = index ? CompileIndex(name, source, InSet, &articles, again, recompile)
                              : CompileArticle(name, source, InSet, &articles, again, recompile);
        if (!ok || again != text) {
            diag.Add(recName, 0, 0,
                     "its text cannot be written in the markup so that it compiles back the same" +
                         (recompile.empty() ? std::string() : ": " + recompile.lines.front()));
            continue;
        }
        files[name] = std::move(source);
    }
    return diag.empty();
}

}  // namespace tavrel::volc
