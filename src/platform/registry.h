// Registry family: typed values under HKEY_CURRENT_USER key paths.
//
// A key path is relative to HKEY_CURRENT_USER ("Software\Korvane\Tavrel - 33"); key paths and value
// names compare without regard to case (ASCII letters). A value has a type (the registry's
// numbers, below) and a byte string; REG_SZ bytes are UTF-16LE with the terminator included.
// Reading goes through an open key, which is a snapshot taken when it was opened (reading all of
// a key's values through one open costs one pass over the store); writing names
// the key path and creates the key when it is missing. Nothing is ever deleted.
//
// The program's implementation (platform/posix/registry.cpp) keeps the values in one per-user text
// file, platform/posix/registry_file.h; the fake (platform/fake/registry.cpp) keeps them in memory.
#pragma once

#include <cstdint>
#include <string>

namespace tavrel {

// Value types, as the registry numbers them. Other numbers pass through unchanged.
enum : std::uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
};

struct RegistryKey;  // an open key: a read-only snapshot of its values
using RegistryKeyHandle = RegistryKey*;

// Opens an existing key for reading. Null when the key does not exist or the store cannot be read.
RegistryKeyHandle OpenRegistryKey(const char16_t* keyPath);

// The type and size in bytes of one value of an open key; false when the value does not exist
// (or `key` is null). Either out pointer may be null.
bool QueryRegistryValue(RegistryKeyHandle key, const char16_t* name, std::uint32_t* type,
                        std::uint32_t* size);

// Copies one value into `buffer`. On entry *size is the buffer's capacity; on success it becomes
// the value's size and *type (when asked) its type. Fails, leaving the buffer untouched, when the
// value is missing or larger than the capacity. Never writes past the value's size.
bool ReadRegistryValue(RegistryKeyHandle key, const char16_t* name, std::uint32_t* type,
                       void* buffer, std::uint32_t* size);

// Releases an open key; accepts null.
void CloseRegistryKey(RegistryKeyHandle key);

// Why the store cannot be used: `store` names it for the user (the file's path), `reason` says
// what is wrong ("Permission denied", "No space left on device").
struct RegistryProblem {
    std::string store;
    std::string reason;
};

// What the store is like for this session, found once at start before the first read.
enum class RegistryStoreState {
    kReady,       // readable and writable (or not there yet)
    kUnreadable,  // cannot be read: nothing is read from it, and nothing is ever written to it
    kLocked,      // write-protected by its owner: read as usual, never written
};
// Tidies what earlier sessions left behind (the temporaries of writers that were killed, never
// those of a writer still running), then says whether the store can be read and written, and
// why not in *problem. After kUnreadable or kLocked every write of this process fails and leaves
// the store as it is.
RegistryStoreState OpenRegistryStore(RegistryProblem* problem);

// Stores one value (replacing a value of the same name, whatever its type), creating the key
// first when it is missing. True when the value has reached the store.
bool WriteRegistryValue(const char16_t* keyPath, const char16_t* name, std::uint32_t type,
                        const void* data, std::uint32_t size);

// Groups writes: between Begin and End, WriteRegistryValue only queues its value (and returns
// true); EndRegistryBatch stores everything queued in one step, all or nothing, and returns
// whether it reached the store, with the reason in *problem when it did not. Reads inside a
// batch see the store as it was. Batches do not nest.
void BeginRegistryBatch();
bool EndRegistryBatch(RegistryProblem* problem = nullptr);

// Writing off the calling thread. EndRegistryBatchInBackground hands what the batch queued to the
// store's one writer and returns at once; the writer stores it as EndRegistryBatch would, in the
// order handed over, after any write it is running. What is handed over while a write runs waits
// and is folded into one next write (a later value of a name replaces an earlier one), so a
// writer that falls behind does the newest values once instead of every step on the way. Writes
// of the calling thread (EndRegistryBatch, WriteRegistryValue) wait for a running one, so that
// neither undoes the other.
void EndRegistryBatchInBackground();
// Waits until everything handed over has reached the store or failed.
void WaitForRegistryWriter();
// Whether a background write failed since the last call, with the first failure's reason.
bool TakeRegistryWriterFailure(RegistryProblem* problem);

// The last words: what the batch queued becomes the set of values the store writes, once, should
// the process end without its exit sequence (the display connection lost under it), replacing
// the set handed before; an empty batch leaves nothing to write. WriteRegistryLastWords writes
// that set once (after the background writer has finished); it runs from the platform's exit
// path, on whatever thread ends the process, and a call that comes while or after it wrote (a
// second thread ending the process at the same moment) waits for that write and writes nothing.
void EndRegistryBatchAsLastWords();
void WriteRegistryLastWords();

}  // namespace tavrel
