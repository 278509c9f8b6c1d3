// Fake registry family: an in-memory store keyed by case-folded key path and value name.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/fake/fake.h"
#include "platform/registry.h"
#include "platform/shared/registry_name.h"

namespace tavrel {

namespace {
// Keeps keys and values in memory under folded names. A write goes straight into the store or,
// after BeginRegistryBatch, into a queue with three possible ends: EndRegistryBatch stores it at
// once, EndRegistryBatchInBackground hands it to a simulated writer, and
// EndRegistryBatchAsLastWords keeps it for WriteRegistryLastWords. The writer is no thread:
// RunWriter does its work on the calling thread, and tests can hold it back to see what is
// waiting. One Store carries the data, the failure switches and the counters.
std::u16string Fold(const char16_t* s) {
    return FoldRegistryName(std::u16string_view(s ? s : u""));
}

using Values = std::map<std::u16string, fake::RegistryValue>;
struct Store {
    std::map<std::u16string, Values> keys;
    // Attempts as key path, backslash and name, unfolded, entered before the failure switches are
    // looked at.
    std::vector<std::u16string> writes;
    bool batching = false;
    std::vector<std::pair<std::u16string, std::pair<std::u16string, fake::RegistryValue>>> queued;
    int batches = 0;
    bool failWrites = false;
    std::string writeFailure;
    bool failOpens = false;
    RegistryStoreState storeState = RegistryStoreState::kReady;
    std::string storeProblem;
    int storeOpens = 0;
    int keyOpens = 0;
    using Queued =
        std::vector<std::pair<std::u16string, std::pair<std::u16string, fake::RegistryValue>>>;
    bool holdWriter = false;
    Queued background;  // handed to the writer, not yet stored (while held)
    int backgroundWrites = 0;
    bool writerFailed = false;
    RegistryProblem writerFailure;
    Queued lastWords;
    std::size_t batchStart = 0;  // writes recorded before the open batch
    bool lastWordsWritten = false;
};
Store& S() {
    static Store s;
    return s;
}
}  // namespace

// A copy of the key's values taken at opening: later writes do not show through an open handle.
// CloseRegistryKey frees it.
struct RegistryKey {
    Values values;
};

RegistryKeyHandle OpenRegistryKey(const char16_t* keyPath) {
    if (S().failOpens || keyPath == nullptr) return nullptr;
    // Counts a try at a missing key too, but not one refused by the line above.
    ++S().keyOpens;
    auto it = S().keys.find(Fold(keyPath));
    if (it == S().keys.end()) return nullptr;
    return new RegistryKey{it->second};
}

// Gives type and size without the bytes, so that a caller can size its buffer for
// ReadRegistryValue; either result may be null.
bool QueryRegistryValue(RegistryKeyHandle key, const char16_t* name, std::uint32_t* type,
                        std::uint32_t* size) {
    if (key == nullptr || name == nullptr) return false;
    auto it = key->values.find(Fold(name));
    if (it == key->values.end()) return false;
    if (type) *type = it->second.type;
    if (size) *size = static_cast<std::uint32_t>(it->second.bytes.size());
    return true;
}

bool ReadRegistryValue(RegistryKeyHandle key, const char16_t* name, std::uint32_t* type,
                       void* buffer, std::uint32_t* size) {
    if (key == nullptr || name == nullptr || size == nullptr) return false;
    auto it = key->values.find(Fold(name));
    if (it == key->values.end()) return false;
    const auto& bytes = it->second.bytes;
    // `*size` comes in as the room in the buffer and goes out as the bytes copied. A value of 4
    // bytes with room for 2 fails and leaves the buffer and `*size` as they were.
    if (bytes.size() > *size) return false;
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    *size = static_cast<std::uint32_t>(bytes.size());
    if (type) *type = it->second.type;
    return true;
}

void CloseRegistryKey(RegistryKeyHandle key) {
    delete key;
}

bool WriteRegistryValue(const char16_t* keyPath, const char16_t* name, std::uint32_t type,
                        const void* data, std::uint32_t size) {
    // Null data is accepted with size 0, which stores an empty value.
    if (keyPath == nullptr || name == nullptr || (data == nullptr && size != 0)) return false;
    Store& s = S();
    s.writes.push_back(std::u16string(keyPath) + u"\\" + name);
    fake::RegistryValue v{type, {}};
    if (size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        v.bytes.assign(p, p + size);
    }
    // Inside a batch the write succeeds whatever the failure switches say; a failure comes out
    // when the batch is stored.
    if (s.batching) {
        s.queued.push_back({Fold(keyPath), {Fold(name), std::move(v)}});
        return true;
    }
    if (s.failWrites || s.storeState != RegistryStoreState::kReady) return false;
    s.keys[Fold(keyPath)][Fold(name)] = std::move(v);
    return true;
}

void BeginRegistryBatch() {
    S().batching = true;
    // Starting again while a batch is open drops what was queued.
    S().queued.clear();
    S().batchStart = S().writes.size();
}

RegistryStoreState OpenRegistryStore(RegistryProblem* problem) {
    Store& s = S();
    ++s.storeOpens;
    // The problem is filled in only when the store is not ready, so a caller must go by the
    // returned state.
    if (s.storeState != RegistryStoreState::kReady && problem)
        *problem = {fake::kRegistryStoreName, s.storeProblem};
    return s.storeState;
}

namespace {
// Stores all of the queue or none of it, since the state is checked once before the first value.
// Values go in queue order, so for a name queued twice the later one stands. An empty queue that
// succeeds still counts as a batch.
bool Store1(Store::Queued queued, RegistryProblem* problem) {
    Store& s = S();
    if (s.storeState != RegistryStoreState::kReady || s.failWrites) {
        if (problem)
            *problem = {fake::kRegistryStoreName, s.failWrites ? s.writeFailure : s.storeProblem};
        return false;
    }
    for (auto& [key, nv] : queued) s.keys[key][nv.first] = std::move(nv.second);
    ++s.batches;
    return true;
}
Store::Queued TakeQueued() {
    Store& s = S();
    s.batching = false;
    auto queued = std::move(s.queued);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    s.queued.clear();
    return queued;
}
void RunWriter() {
    Store& s = S();
    // With nothing waiting no background write is counted.
    if (s.background.empty()) return;
    ++s.backgroundWrites;
    RegistryProblem problem;
    // The first failure is kept until TakeRegistryWriterFailure collects it; later ones do not
    // replace it.
    if (!Store1(std::move(s.background), &problem) && !s.writerFailed) {
        s.writerFailed = true;
        s.writerFailure = problem;
    }
    s.background.clear();
}
}  // namespace

bool EndRegistryBatch(RegistryProblem* problem) {
    if (!S().batching) return true;
    // Runs even while the writer is held. Otherwise older background values could be stored later,
    // over the ones of this batch.
    RunWriter();  // a write of the calling thread waits for the writer
    return Store1(TakeQueued(), problem);
}

void EndRegistryBatchInBackground() {
    Store& s = S();
    if (!s.batching) return;
    for (auto& item : TakeQueued()) {
        // A newer value replaces the waiting one of the same key and name. With the writer held, a
        // name set to 1 and then to 2 in two batches leaves one item, with 2.
        auto it = std::find_if(s.background.begin(), s.background.end(), [&](const auto& b) {
            return b.first == item.first && b.second.first == item.second.first;
        });
        if (it != s.background.end())
            *it = std::move(item);
        else
            s.background.push_back(std::move(item));
    }
    if (!s.holdWriter) RunWriter();
}

void WaitForRegistryWriter() {
    RunWriter();
}

bool TakeRegistryWriterFailure(RegistryProblem* problem) {
    Store& s = S();
    if (!s.writerFailed) return false;
    // Cleared on reading, so one failure is reported once.
    s.writerFailed = false;
    if (problem) *problem = s.writerFailure;
    return true;
}

void EndRegistryBatchAsLastWords() {
    if (!S().batching) return;
    // Takes the batch's entries back out of the write log: with 5 writes before the batch and 3 in
    // it, the log returns to 5.
    S().writes.resize(S().batchStart);  // not written, only kept: RegistryLastWordNames
    // Replaces the last words of an earlier batch rather than adding to them.
    S().lastWords = TakeQueued();
}

void WriteRegistryLastWords() {
    if (S().lastWordsWritten) return;  // the process ends once
    S().lastWordsWritten = true;
    // Background values are older than the last words, so they go first and cannot overwrite them.
    RunWriter();
    auto words = std::move(S().lastWords);
    S().lastWords.clear();
    // A failure here is dropped, as no problem is asked for.
    if (!words.empty()) Store1(std::move(words), nullptr);
}

namespace fake {
void SetRegistryValue(const char16_t* keyPath, const char16_t* name, std::uint32_t type,
                      std::vector<std::uint8_t> bytes) {
    // Goes past the batch, the failure switches and the write log, so a test's preparation does
    // not look like a write of the program.
    S().keys[Fold(keyPath)][Fold(name)] = RegistryValue{type, std::move(bytes)};
}
void SetRegistryDword(const char16_t* keyPath, const char16_t* name, std::uint32_t value) {
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    SetRegistryValue(keyPath, name, kRegDword,
                     {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                      std::uint8_t(value >> 24)});
}
void SetRegistryString(const char16_t* keyPath, const char16_t* name, const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    // Two bytes per unit, low byte first, then a two-byte terminator: "A" becomes 41 00 00 00.
    for (char16_t c : text) {
        bytes.push_back(std::uint8_t(c));
        bytes.push_back(std::uint8_t(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    SetRegistryValue(keyPath, name, kRegSz, std::move(bytes));
}
void SetRegistryBinary(const char16_t* keyPath, const char16_t* name,
                       std::vector<std::uint8_t> bytes) {
    SetRegistryValue(keyPath, name, kRegBinary, std::move(bytes));
}
void CreateRegistryKey(const char16_t* keyPath) {
    // The subscript alone creates an empty key; an existing one keeps its values.
    S().keys[Fold(keyPath)];
}
bool GetRegistryValue(const char16_t* keyPath, const char16_t* name, RegistryValue* out) {
    // Looks at stored values, so a write still queued or waiting for the writer is not found.
    auto k = S().keys.find(Fold(keyPath));
    if (k == S().keys.end()) return false;
    auto v = k->second.find(Fold(name));
    if (v == k->second.end()) return false;
    if (out) *out = v->second;
    return true;
}
bool HasRegistryValue(const char16_t* keyPath, const char16_t* name) {
    return GetRegistryValue(keyPath, name, nullptr);
}
const std::vector<std::u16string>& RegistryWrites() {
    return S().writes;
}
int RegistryBatchCount() {
    return S().batches;
}
void FailRegistryWrites(bool fail, const std::string& reason) {
    S().failWrites = fail;
    S().writeFailure = reason;
}
void SetRegistryStoreState(RegistryStoreState state, const std::string& reason) {
    S().storeState = state;
    S().storeProblem = reason;
    // Set both ways: any state but unreadable also cancels an earlier FailRegistryOpens.
    S().failOpens = state == RegistryStoreState::kUnreadable;
}
int RegistryKeyOpenCount() {
    return S().keyOpens;
}
int RegistryStoreOpenCount() {
    return S().storeOpens;
}
void FailRegistryOpens(bool fail) {
    S().failOpens = fail;
}
void HoldRegistryWriter(bool hold) {
    S().holdWriter = hold;
    // Letting go runs at once what piled up during the hold.
    if (!hold) RunWriter();
}
int BackgroundRegistryWrites() {
    return S().backgroundWrites;
}
std::vector<std::u16string> RegistryLastWordNames() {
    std::vector<std::u16string> names;
    // These are the folded value names, without their keys.
    for (const auto& item : S().lastWords) names.push_back(item.second.first);
    return names;
}
void ResetRegistry() {
    S() = Store{};
}
}  // namespace fake
}  // namespace tavrel
