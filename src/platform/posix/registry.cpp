// Registry family on the per-user registry file (platform/posix/registry_file.h).
//
// Every open reads the file afresh and keeps a copy of the key's values, gathered in one pass
// that parses only that key's lines (and gathered again only when the file's bytes changed); every
// write (or every batch) re-reads the file, changes its values and replaces the file atomically, in
// the file's own encoding and through its symbolic links. The file lives at
// ${XDG_CONFIG_HOME:-$HOME/.config}/Korvane/registry.reg. Once OpenRegistryStore has found the
// file unreadable or write-protected, no write of this process touches it.
//
// Writes may run on a writer thread of their own (EndRegistryBatchInBackground): a large file
// takes a while to re-read and replace, and the window must not wait for it. The writer's state
// is made once and never destroyed, so that the exit path (WriteRegistryLastWords, which may run
// while exit() tears the process's static objects down) still finds it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/registry_file.h"
#include "platform/registry.h"
#include "platform/shared/registry_name.h"

namespace tavrel {

using KeyValues = std::map<std::string, RegistryValueData>;  // by case-folded UTF-8 name

struct RegistryKey {
    KeyValues values;
};

namespace {

std::string FoldedName(const char16_t* name) {
    return FoldRegistryName(std::string_view(Utf16ToUtf8(name)));
}

// The file's bytes at the last open, and the keys gathered from them (nullopt: no such key), so
// that the opens of one start cost one pass over a large file, not one each.
struct ReadCache {
    std::string bytes;
    std::map<std::string, std::optional<KeyValues>> keys;  // by case-folded key path
};
ReadCache g_cache;

bool g_batching = false;
std::vector<RegistryEdit> g_queued;

// Set by OpenRegistryStore: why this session never writes the file ("" while it may). Read and
// set under the writer's file lock (W().file), as the writer thread reads it too.
std::string g_refusal;

struct Writer {
    std::mutex file;               // one re-read-and-replace of the file at a time in this process
    std::mutex mutex;              // guards everything below
    std::condition_variable wake;  // something was handed over
    std::condition_variable idle;  // nothing handed over and no write running
    std::vector<RegistryEdit> pending;
    bool running = false;
    bool started = false;
    bool failed = false;
    RegistryProblem failure;
    std::vector<RegistryEdit> lastWords;
};
Writer& W() {
    static Writer* writer = new Writer;
    return *writer;
}

// Re-reads and replaces the file, one thread at a time.
bool Apply(const std::vector<RegistryEdit>& edits, RegistryProblem* problem) {
    std::lock_guard<std::mutex> file(W().file);
    const std::string path = RegistryFilePath();
    std::string reason = g_refusal;
    if (reason.empty() && ApplyRegistryEdits(path, edits, &reason)) return true;
    if (problem) *problem = {path, reason};
    return false;
}

bool SameValue(const RegistryEdit& a, const RegistryEdit& b) {
    return FoldRegistryName(std::string_view(a.keyPath)) ==
               FoldRegistryName(std::string_view(b.keyPath)) &&
           FoldRegistryName(std::string_view(a.name)) == FoldRegistryName(std::string_view(b.name));
}

// A later value of a name replaces the earlier one in place; a new name joins at the end.
void Fold(std::vector<RegistryEdit>* into, std::vector<RegistryEdit> edits) {
    for (RegistryEdit& e : edits) {
        auto it = std::find_if(into->begin(), into->end(),
                               [&](const RegistryEdit& p) { return SameValue(p, e); });
        if (it != into->end())
            *it = std::move(e);
        else
            into->push_back(std::move(e));
    }
}

void RunWriter() {
    Writer& w = W();
    std::unique_lock<std::mutex> lock(w.mutex);
    while (true) {
        w.wake.wait(lock, [&] { return !w.pending.empty(); });
        std::vector<RegistryEdit> edits = std::move(w.pending);
        w.pending.clear();
        w.running = true;
        lock.unlock();
        RegistryProblem problem;
        const bool ok = Apply(edits, &problem);
        lock.lock();
        w.running = false;
        if (!ok && !w.failed) {
            w.failed = true;
            w.failure = std::move(problem);
        }
        if (w.pending.empty()) w.idle.notify_all();
    }
}

std::vector<RegistryEdit> TakeQueued() {
    g_batching = false;
    std::vector<RegistryEdit> edits = std::move(g_queued);
    g_queued.clear();
    return edits;
}

// Waits at most `limit` for the writer to be idle; true when it is.
bool WaitIdle(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds limit) {
    Writer& w = W();
    return w.idle.wait_for(lock, limit, [&] { return w.pending.empty() && !w.running; });
}

}  // namespace

RegistryStoreState OpenRegistryStore(RegistryProblem* problem) {
    const std::string path = RegistryFilePath();
    RemoveStaleRegistryTemporaries(path);
    std::string reason;
    RegistryFileAccess access = CheckRegistryFile(path, &reason);
    std::lock_guard<std::mutex> file(W().file);
    if (access == RegistryFileAccess::kOk) {
        g_refusal.clear();
        return RegistryStoreState::kReady;
    }
    g_refusal = reason;
    if (problem) *problem = {path, reason};
    return access == RegistryFileAccess::kLocked ? RegistryStoreState::kLocked
                                                 : RegistryStoreState::kUnreadable;
}

RegistryKeyHandle OpenRegistryKey(const char16_t* keyPath) {
    if (keyPath == nullptr) return nullptr;
    std::string bytes;
    if (ReadRegistryFile(RegistryFilePath(), &bytes) != RegistryFileStatus::kOk) return nullptr;
    // The same bytes as at the last open: the keys gathered then still stand.
    if (bytes != g_cache.bytes) g_cache = {std::move(bytes), {}};
    const std::string path = FoldedName(keyPath);
    auto it = g_cache.keys.find(path);
    if (it == g_cache.keys.end()) {
        KeyValues values;
        bool found = CollectRegistryKeyValues(DecodeRegistryBytes(g_cache.bytes).text,
                                              Utf16ToUtf8(keyPath), &values);
        it = g_cache.keys.emplace(path, found ? std::optional(std::move(values)) : std::nullopt)
                 .first;
    }
    if (!it->second) return nullptr;
    return new RegistryKey{*it->second};
}

bool QueryRegistryValue(RegistryKeyHandle key, const char16_t* name, std::uint32_t* type,
                        std::uint32_t* size) {
    if (key == nullptr || name == nullptr) return false;
    auto it = key->values.find(FoldedName(name));
    if (it == key->values.end()) return false;
    if (type) *type = it->second.type;
    if (size) *size = static_cast<std::uint32_t>(it->second.data.size());
    return true;
}

bool ReadRegistryValue(RegistryKeyHandle key, const char16_t* name, std::uint32_t* type,
                       void* buffer, std::uint32_t* size) {
    if (key == nullptr || name == nullptr || size == nullptr) return false;
    auto it = key->values.find(FoldedName(name));
    if (it == key->values.end() || it->second.data.size() > *size) return false;
    if (!it->second.data.empty())
        std::memcpy(buffer, it->second.data.data(), it->second.data.size());
    *size = static_cast<std::uint32_t>(it->second.data.size());
    if (type) *type = it->second.type;
    return true;
}

void CloseRegistryKey(RegistryKeyHandle key) {
    delete key;
}

bool WriteRegistryValue(const char16_t* keyPath, const char16_t* name, std::uint32_t type,
                        const void* data, std::uint32_t size) {
    if (keyPath == nullptr || name == nullptr || (data == nullptr && size != 0)) return false;
    RegistryEdit edit{Utf16ToUtf8(keyPath), Utf16ToUtf8(name), type, {}};
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (size) edit.data.assign(p, p + size);
    if (g_batching) {
        g_queued.push_back(std::move(edit));
        return true;
    }
    return Apply({edit}, nullptr);
}

void BeginRegistryBatch() {
    g_batching = true;
    g_queued.clear();
}

bool EndRegistryBatch(RegistryProblem* problem) {
    if (!g_batching) return true;
    std::vector<RegistryEdit> edits = TakeQueued();
    return edits.empty() || Apply(edits, problem);
}

void EndRegistryBatchInBackground() {
    if (!g_batching) return;
    std::vector<RegistryEdit> edits = TakeQueued();
    if (edits.empty()) return;
    Writer& w = W();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (!w.started) {
        w.started = true;
        std::thread(RunWriter).detach();
    }
    Fold(&w.pending, std::move(edits));
    w.wake.notify_one();
}

void WaitForRegistryWriter() {
    std::unique_lock<std::mutex> lock(W().mutex);
    W().idle.wait(lock, [] { return W().pending.empty() && !W().running; });
}

bool TakeRegistryWriterFailure(RegistryProblem* problem) {
    std::lock_guard<std::mutex> lock(W().mutex);
    if (!W().failed) return false;
    W().failed = false;
    if (problem) *problem = std::move(W().failure);
    return true;
}

void EndRegistryBatchAsLastWords() {
    if (!g_batching) return;
    std::vector<RegistryEdit> edits = TakeQueued();
    std::lock_guard<std::mutex> lock(W().mutex);
    W().lastWords = std::move(edits);
}

void WriteRegistryLastWords() {
    // The first caller writes; one that comes at the same time (two threads ending the process
    // at once) waits until that write is over, so that the process never ends in the middle.
    static std::atomic<int> state{0};  // 0 not yet, 1 writing, 2 done
    int expected = 0;
    if (!state.compare_exchange_strong(expected, 1)) {
        for (int i = 0; i < 300 && state.load() != 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return;
    }
    std::vector<RegistryEdit> edits;
    {
        std::unique_lock<std::mutex> lock(W().mutex);
        // A background write in progress finishes first; the values it carries are older.
        WaitIdle(lock, std::chrono::milliseconds(2000));
        edits = std::move(W().lastWords);
        W().lastWords.clear();
    }
    if (!edits.empty()) Apply(edits, nullptr);
    state.store(2);
}

}  // namespace tavrel
