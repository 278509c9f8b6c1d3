// Fake clipboard family: an in-memory clipboard holding at most one datum of each kind, with
// scripted "busy" answers and a record of the calls made.
#include <algorithm>
#include <cstring>

#include "platform/clipboard.h"
#include "platform/fake/fake.h"

namespace tavrel {
namespace {

// Keeps the whole fake clipboard in one static state shared by the clipboard calls and the test's
// helpers. A put, clear or read first passes through Busy, which logs it and may refuse it; only
// then is the content touched, so a refused call leaves it as it was. The helpers in the fake
// namespace work on the same state directly: they are not logged and use up no scripted busy
// answer.
struct ClipState {
    std::vector<std::pair<ClipKind, std::vector<std::uint8_t>>> content;  // in the order set
    std::vector<std::string> calls;
    int busy = 0;  // calls still to answer Busy (< 0: all)
};
ClipState& S() {
    static ClipState s;
    return s;
}
const char* NameOf(ClipKind kind) {
    return kind == ClipKind::Text ? "text" : "rtf";
}
// Records the call; true when it is to answer Busy.
bool Busy(std::string call) {
    ClipState& s = S();
    const bool busy = s.busy != 0;
    // Tested before counting down: with busy at 1 this call is refused and the next goes through.
    // A negative value never moves, so it refuses until it is set again or reset.
    if (s.busy > 0) --s.busy;
    s.calls.push_back(busy ? call + " busy" : std::move(call));
    return busy;
}
// The pointer leads into the content and holds only until the content next changes.
const std::vector<std::uint8_t>* Find(ClipKind kind) {
    for (const auto& [k, bytes] : S().content)
        if (k == kind) return &bytes;
    return nullptr;
}

}  // namespace

ClipAccess PutClipboard(ClipKind kind, const void* bytes, std::size_t size) {
    const ClipData data{kind, bytes, size};
    return PutClipboardKinds(&data, 1);
}

ClipAccess PutClipboardKinds(const ClipData* data, int count) {
    std::string call = "put";
    // Text and RTF together are logged as "put text+rtf".
    for (int i = 0; i < count; ++i) call += std::string(i ? "+" : " ") + NameOf(data[i].kind);
    if (Busy(call)) return ClipAccess::Busy;
    S().content.clear();
    for (int i = 0; i < count; ++i) {
        const auto* p = static_cast<const std::uint8_t*>(data[i].bytes);
        // A null pointer gives an empty entry whatever its size says; the kind still counts as
        // present.
        S().content.emplace_back(data[i].kind,
                                 std::vector<std::uint8_t>(p, p + (p ? data[i].size : 0)));
    }
    return ClipAccess::Done;
}

ClipAccess ClearClipboard() {
    if (Busy("clear")) return ClipAccess::Busy;
    S().content.clear();
    return ClipAccess::Done;
}

ClipAccess ReadClipboard(ClipKind kind, std::vector<std::uint8_t>* out) {
    // Emptied before the busy check, so Busy and Absent both leave nothing old in it.
    out->clear();
    if (Busy(std::string("read ") + NameOf(kind))) return ClipAccess::Busy;
    const std::vector<std::uint8_t>* held = Find(kind);
    if (held == nullptr) return ClipAccess::Absent;
    *out = *held;
    return ClipAccess::Done;
}

namespace fake {
void SetClipboardBytes(ClipKind kind, std::vector<std::uint8_t> bytes) {
    auto& c = S().content;
    // Only this kind is replaced; it moves to the end of the order, and other kinds stay, unlike
    // in a put.
    c.erase(std::remove_if(c.begin(), c.end(), [&](const auto& e) { return e.first == kind; }),
            c.end());
    c.emplace_back(kind, std::move(bytes));
}
void SetClipboardText(const std::u16string& text) {
    // One zero unit more than the text: "ab" becomes 6 bytes.
    std::vector<std::uint8_t> bytes((text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    SetClipboardBytes(ClipKind::Text, std::move(bytes));
}
bool ClipboardHas(ClipKind kind) {
    return Find(kind) != nullptr;
}
// Empty both for an absent kind and for one held with no bytes; ClipboardHas tells them apart.
std::vector<std::uint8_t> ClipboardBytes(ClipKind kind) {
    const std::vector<std::uint8_t>* b = Find(kind);
    return b ? *b : std::vector<std::uint8_t>{};
}
std::u16string ClipboardText() {
    std::vector<std::uint8_t> bytes = ClipboardBytes(ClipKind::Text);
    std::u16string out;
    // Low byte first: 0x41, 0x00 gives "A". An odd last byte is dropped, and the first zero unit
    // ends the text.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t u = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (u == 0) break;
        out.push_back(u);
    }
    return out;
}
std::string ClipboardRtf() {
    std::string out;
    for (std::uint8_t b : ClipboardBytes(ClipKind::Rtf)) {
        if (b == 0) break;
        out.push_back(static_cast<char>(b));
    }
    return out;
}
std::vector<ClipKind> ClipboardKinds() {
    std::vector<ClipKind> out;
    for (const auto& e : S().content) out.push_back(e.first);
    return out;
}
void MakeClipboardBusy(int count) {
    S().busy = count;
}
const std::vector<std::string>& ClipboardCalls() {
    return S().calls;
}
void ResetClipboard() {
    S() = ClipState{};
}
}  // namespace fake
}  // namespace tavrel
