// Fake clipboard family: an in-memory clipboard with the platform clipboard's session rules.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "platform/clipboard.h"
#include "platform/fake/fake.h"

namespace tavrel {

// One ClipState behind S() holds the stored formats, the registered names, the call log and the
// scripted failures, and both the platform functions and the test controls work on it. The open
// flag gates emptying, reading and setting, and these calls are logged before it is checked, so
// refused ones show up too. A block starts in AllocClipBlock as a raw pointer owned by the caller
// and ends either in SetClipboardData, which takes it over, or in FreeClipBlock. The test setters
// store through Put directly and need no open session.
struct ClipBlock {
    std::vector<std::uint8_t> bytes;
};

namespace {
struct ClipState {
    std::vector<std::pair<ClipFormat, std::unique_ptr<ClipBlock>>> content;
    std::map<std::string, ClipFormat> names;
    std::vector<std::string> calls;
    bool open = false;
    int failOpens = 0;
    int allocSkip = 0, allocFails = 0;
    int lockFails = 0;
    // Counts blocks in the caller's hands: up in AllocClipBlock, down in SetClipboardData and
    // FreeClipBlock. Blocks made by SetClipboardBytes are never counted.
    int liveBlocks = 0;
};
ClipState& S() {
    static ClipState s;
    return s;
}
std::string Lower(const char* name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
// Takes one from a failure counter (< 0 fails forever).
bool TakeFailure(int& count) {
    if (count == 0) return false;
    // A negative count is left as it is and so never runs out, while 2 gives two failures and then
    // stays at 0.
    if (count > 0) --count;
    return true;
}
ClipBlock* Find(ClipFormat format) {
    for (auto& [f, block] : S().content)
        if (f == format) return block.get();
    return nullptr;
}
// Erasing before appending keeps one entry per format and moves a format that is set again to the
// end: setting 13, 49152 and 13 leaves the order 49152, 13.
void Put(ClipFormat format, std::unique_ptr<ClipBlock> block) {
    auto& c = S().content;
    c.erase(std::remove_if(c.begin(), c.end(), [&](const auto& e) { return e.first == format; }),
            c.end());
    c.emplace_back(format, std::move(block));
}
}  // namespace

ClipFormat RegisterClipboardFormat(const char* name) {
    if (name == nullptr || *name == 0) return 0;
    auto& names = S().names;
    // The size is read before the insertion, so the first name gets 0xC000 and the second 0xC001.
    // For a name already present emplace changes nothing and the old number is returned; the
    // lower-case key makes the match case-blind.
    auto [it, added] = names.emplace(Lower(name), static_cast<ClipFormat>(0xC000 + names.size()));
    return it->second;
}

bool OpenClipboard() {
    ClipState& s = S();
    // An open session is tested first, so a second open fails without using up a scripted failure.
    if (s.open || TakeFailure(s.failOpens)) {
        s.calls.emplace_back("open failed");
        return false;
    }
    s.open = true;
    s.calls.emplace_back("open");
    return true;
}

bool EmptyClipboard() {
    S().calls.emplace_back("empty");
    if (!S().open) return false;
    S().content.clear();
    return true;
}

ClipBlockHandle GetClipboardData(ClipFormat format) {
    S().calls.push_back("get " + std::to_string(format));
    return S().open ? Find(format) : nullptr;
}

bool SetClipboardData(ClipFormat format, ClipBlockHandle block) {
    ClipState& s = S();
    s.calls.push_back("set " + std::to_string(format));
    if (block == nullptr) return false;
    --s.liveBlocks;
    // Ownership is taken before the checks, so a refused block is freed on return.
    std::unique_ptr<ClipBlock> owned(block);
    if (!s.open || format == 0) return false;
    Put(format, std::move(owned));
    return true;
}

void CloseClipboard() {
    S().calls.emplace_back("close");
    S().open = false;
}

ClipBlockHandle AllocClipBlock(std::size_t size) {
    ClipState& s = S();
    // Skips are used up before failures: skip 1 and count 1 let the first allocation succeed, fail
    // the second and let the third succeed.
    if (s.allocSkip > 0) {
        --s.allocSkip;
    } else if (TakeFailure(s.allocFails)) {
        return nullptr;
    }
    auto* block = new ClipBlock;
    block->bytes.assign(size, 0xCD);  // not zeroed, as the platform's blocks are not
    ++s.liveBlocks;
    return block;
}

void* LockClipBlock(ClipBlockHandle block) {
    if (block == nullptr || TakeFailure(S().lockFails)) return nullptr;
    return block->bytes.data();
}

void UnlockClipBlock(ClipBlockHandle) {}

std::size_t ClipBlockSize(ClipBlockHandle block) {
    return block ? block->bytes.size() : 0;
}

void FreeClipBlock(ClipBlockHandle block) {
    if (block == nullptr) return;
    --S().liveBlocks;
    delete block;
}

namespace fake {
void SetClipboardBytes(ClipFormat format, std::vector<std::uint8_t> bytes) {
    auto block = std::make_unique<ClipBlock>();
    block->bytes = std::move(bytes);
    Put(format, std::move(block));
}
void SetClipboardText(const std::u16string& text) {
    // The two extra zero bytes are the terminator; "ab" takes 6 bytes.
    std::vector<std::uint8_t> bytes((text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    SetClipboardBytes(kClipUnicodeText, std::move(bytes));
}
bool ClipboardHas(ClipFormat format) {
    return Find(format) != nullptr;
}
std::vector<std::uint8_t> ClipboardBytes(ClipFormat format) {
    ClipBlock* b = Find(format);
    return b ? b->bytes : std::vector<std::uint8_t>{};
}
std::u16string ClipboardText() {
    std::vector<std::uint8_t> bytes = ClipboardBytes(kClipUnicodeText);
    std::u16string out;
    // Stops before an odd last byte, which cannot form a whole unit.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t u = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (u == 0) break;
        out.push_back(u);
    }
    return out;
}
std::string ClipboardNamed(const char* name) {
    // Looking up an unknown name registers it, which takes the next format number.
    std::vector<std::uint8_t> bytes = ClipboardBytes(RegisterClipboardFormat(name));
    std::string out;
    for (std::uint8_t b : bytes) {
        if (b == 0) break;
        out.push_back(static_cast<char>(b));
    }
    return out;
}
std::vector<ClipFormat> ClipboardFormats() {
    std::vector<ClipFormat> out;
    for (const auto& e : S().content) out.push_back(e.first);
    return out;
}
void FailClipboardOpens(int count) {
    S().failOpens = count;
}
void FailClipBlockAllocations(int skip, int count) {
    S().allocSkip = skip;
    S().allocFails = count;
}
void FailClipBlockLocks(int count) {
    S().lockFails = count;
}
const std::vector<std::string>& ClipboardCalls() {
    return S().calls;
}
bool ClipboardIsOpen() {
    return S().open;
}
int LiveClipBlocks() {
    return S().liveBlocks;
}
void ResetClipboard() {
    // The registered names are kept, so format numbers stay the same across resets.
    ClipState& s = S();
    s.content.clear();
    s.calls.clear();
    s.open = false;
    s.failOpens = s.allocSkip = s.allocFails = s.lockFails = 0;
    s.liveBlocks = 0;
}
}  // namespace fake
}  // namespace tavrel
