// Bookmarks: the marked-article list, its stored form and the Bookmark command.
#include "settings/bookmarks.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/memory.h"
#include "platform/message_box.h"
#include "settings/app_state.h"
#include "settings/settings_store.h"

namespace tavrel {

namespace {
constexpr std::uint32_t kPromptNoAsk = 0x1;  // promptFlags bit 0: remove without asking
}

// LoadSettings sets the Bookmarks bit of its read mask only on true, so false keeps the autosave
// and the exit from writing over the stored value. A missing value also gives true, which lets the
// first bookmark be stored later.
bool LoadBookmarksFrom(RegistryKeyHandle key) {
    void* bytes = nullptr;
    std::uint32_t size = 0;
    bool read = ReadKeyBytesFrom(key, u"Bookmarks", &bytes, &size);
    FreeBookmarks();
    auto* stored = static_cast<std::uint8_t*>(bytes);
    if (stored == nullptr) return read;
    // Entries up to the closing 0 or the end of the value; never past the value's size.
    std::uint32_t count = 0;
    // Halving the size drops an odd last byte, and the cap keeps the count within the 16-bit
    // bookmarkCount. The bytes 07 00 2C 01 09 have size 5, so at most two entries are read: 7 and
    // 300.
    while (count < size / 2 && count < 0xFFFF && (stored[2 * count] | stored[2 * count + 1]) != 0)
        ++count;
    auto* list = static_cast<std::uint16_t*>(RtAlloc((std::size_t(count) + 1) * 2));
    if (list != nullptr) {
        for (std::uint32_t i = 0; i < count; ++i)
            list[i] = std::uint16_t(stored[2 * i] | stored[2 * i + 1] << 8);
        list[count] = 0;
        g_app.bookmarks = list;
        g_app.bookmarkCount = std::uint16_t(count);
    }
    RtFree(stored);
    return list != nullptr;
}

// The autosave compares these bytes with the stored ones to detect a change, so equal lists must
// give equal bytes.
std::vector<std::uint8_t> StoredBookmarks() {
    const std::uint32_t count = g_app.bookmarks ? g_app.bookmarkCount : 0;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(count) * 2 + 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        bytes.push_back(std::uint8_t(g_app.bookmarks[i] & 0xFF));
        bytes.push_back(std::uint8_t(g_app.bookmarks[i] >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

void SaveBookmarks() {
    const std::vector<std::uint8_t> bytes = StoredBookmarks();
    WriteSettingBytes(u"Bookmarks", bytes.data(), std::uint32_t(bytes.size()));
}

// Pointer and count are cleared together: IsBookmarked goes by the pointer, while AddBookmark
// tests the count for its limit without looking at the pointer.
void FreeBookmarks() {
    RtFree(g_app.bookmarks);
    g_app.bookmarks = nullptr;
    g_app.bookmarkCount = 0;
}

int IsBookmarked() {
    if (g_app.bookmarks == nullptr) return 0;
    // The scan relies on the closing 0, not on bookmarkCount, so a Lesson of 0 never matches.
    for (const std::uint16_t* p = g_app.bookmarks; *p; ++p)
        if (*p == g_app.Lesson) return 1;
    return 0;
}

void AddBookmark() {
    // A 0 entry would end the list early, and one more entry after 0xFFFF would wrap the count to
    // 0.
    if (g_app.Lesson == 0 || IsBookmarked() || g_app.bookmarkCount == 0xFFFF) return;
    std::size_t count = g_app.bookmarks ? g_app.bookmarkCount : 0;
    // Room for the old entries, the new one and the closing 0: three entries need 10 bytes.
    auto* list = static_cast<std::uint16_t*>(RtAlloc(count * 2 + 4));
    if (list == nullptr) return;
    if (count) std::memcpy(list, g_app.bookmarks, count * 2);
    RtFree(g_app.bookmarks);
    list[count] = g_app.Lesson;
    list[count + 1] = 0;
    g_app.bookmarks = list;
    g_app.bookmarkCount = std::uint16_t(count + 1);
}

namespace {
// Removes the current Lesson from the list, keeping the order of the others. No list: nothing.
void RemoveBookmark() {
    if (g_app.bookmarks == nullptr) return;
    // Compacts in place; out never gets ahead of p, so no unread entry is overwritten. With Lesson
    // 7, the list 5, 7, 9 becomes 5, 9 and the count 2.
    std::uint16_t* out = g_app.bookmarks;
    for (const std::uint16_t* p = g_app.bookmarks; *p; ++p) {
        if (*p == g_app.Lesson)
            --g_app.bookmarkCount;
        else
            *out++ = *p;
    }
    *out = 0;
}
}  // namespace

void ToggleBookmark(bool marked) {
    if (!marked) {
        AddBookmark();
        return;
    }
    int answer = kIdYes;
    if ((g_app.promptFlags & kPromptNoAsk) == 0) {
        answer = ShowMessageBox(g_app.mainWindow, "Remove Bookmark?\n\nCancel - Don't ask again",
                                "Bookmark", kMbYesNoCancel);
        // A box closed unanswered (a shutdown, a signal, the window manager) decides nothing.
        if (answer == kIdNoAnswer) return;
        if (answer == kIdCancel) g_app.promptFlags |= kPromptNoAsk;
    }
    // Yes, Cancel and a skipped question all remove.
    if (answer != kIdNo) RemoveBookmark();
}

}  // namespace tavrel
