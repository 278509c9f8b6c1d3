// The settings store: the typed helpers over the registry family.
#include "settings/settings_store.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "platform/registry.h"
#include "platform/surface.h"
#include "platform/window_placement.h"
#include "resources/chooser_images.h"
#include "settings/app_state.h"
#include "settings/autosave.h"
#include "settings/bookmarks.h"
#include "settings/checked_alloc.h"
#include "view/text_view.h"

namespace tavrel {

namespace {

// A value's type and size, or false when the key or the value is missing.
bool QueryValue(RegistryKeyHandle key, const char16_t* name, std::uint32_t* type,
                std::uint32_t* size) {
    return key != nullptr && QueryRegistryValue(key, name, type, size);
}

// Reads a value of `size` bytes into a new zeroed buffer of `capacity` bytes (capacity >= size)
// taken from `alloc`. Null when memory runs out or the read fails.
void* ReadInto(RegistryKeyHandle key, const char16_t* name, std::uint32_t size,
               std::size_t capacity, void* (*alloc)(std::size_t)) {
    void* buffer = alloc(capacity);
    if (buffer == nullptr) return nullptr;
    std::memset(buffer, 0, capacity);
    std::uint32_t got = size;
    if (!ReadRegistryValue(key, name, nullptr, buffer, &got)) {
        RtFree(buffer);
        return nullptr;
    }
    return buffer;
}

// A buffer of the value's units plus a terminator: (ceil(size / 2) + 1) units, zeroed, so even
// an odd-sized or unterminated value ends in a 0 unit and nothing past its bytes is looked at.
char16_t* ReadAsText(RegistryKeyHandle key, const char16_t* name, std::uint32_t size) {
    std::size_t units = (std::size_t(size) + 1) / 2 + 1;
    return static_cast<char16_t*>(ReadInto(key, name, size, units * 2, &CheckedAlloc));
}

// Where the store stands between start and exit. Only a completed load is written back: a
// shutdown that comes while the settings are still being read (an allocation failure in a read)
// or a second one after the exit sequence has run must not overwrite the stored values with the
// zeros or the freed list it would find in AppState.
enum class StoreState { kNotLoaded, kLoading, kLoaded, kSaved };
StoreState g_state = StoreState::kNotLoaded;

// The values the load read (or found missing and so took the default for), as SettingBit
// (settings/autosave.h). A value whose read failed, because memory for it ran out, is not
// written back: the stored one stays.
std::uint32_t g_read = 0;

// What the user must know about the store: one notice, owned by no window (there is none yet
// at start, and none left at exit).
void TellUser(const std::string& text) {
    ShowMessageBox(nullptr, text, "Tavrel - 33", kMbIconWarning);
}

// A stored size of any magnitude becomes one the view can lay out and draw: at most
// kMaxFontSize points either way (a negative size asks for a cell height, as the font family
// reads it); 0 stays "the face's default".
std::int32_t ClampFontSize(std::int32_t size) {
    return std::clamp(size, -kMaxFontSize, kMaxFontSize);
}

constexpr int kShowHidden = 0, kShowNormal = 1;  // SW_HIDE, SW_SHOWNORMAL
constexpr int kShowMaximized = 3;                // SW_SHOWMAXIMIZED

std::vector<std::uint8_t> Utf16Bytes(const char16_t* text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t* p = text; p && *p; ++p) {
        bytes.push_back(std::uint8_t(*p & 0xFF));
        bytes.push_back(std::uint8_t(*p >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Reads through a key the caller has opened (a null key has no values), so that many values
// cost one read of the store. Each gives what its helper below gives, and returns false only
// when the value is there but could not be read because memory ran out (CheckedAlloc has then
// reported it); a missing value is no failure and gives the default, or null.
bool ReadKeyDwordFrom(RegistryKeyHandle key, const char16_t* name, std::uint32_t defaultValue,
                      std::uint32_t* out) {
    *out = defaultValue;
    std::uint32_t type = 0, size = 0;
    if (!QueryValue(key, name, &type, &size)) return true;  // missing: the default
    if (type == kRegDword) {
        // Little-endian, as stored; a shorter value reads as its bytes zero-extended, a longer
        // one does not fit and gives the default.
        std::uint8_t b[4] = {0, 0, 0, 0};
        std::uint32_t got = sizeof b;
        if (ReadRegistryValue(key, name, nullptr, b, &got)) {
            *out = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                   std::uint32_t(b[3]) << 24;
        }
        return true;
    }
    char16_t* text = ReadAsText(key, name, size);
    if (text == nullptr) return false;
    // Decimal text without a sign and without a check for digits: every unit counts.
    std::uint32_t n = 0;
    for (const char16_t* p = text; *p; ++p) n = n * 10 + (std::uint32_t(*p) - 48u);
    *out = n;
    RtFree(text);
    return true;
}

bool ReadKeyStringFrom(RegistryKeyHandle key, const char16_t* name, char16_t** out) {
    *out = nullptr;
    std::uint32_t size = 0;
    if (!QueryValue(key, name, nullptr, &size)) return true;
    *out = ReadAsText(key, name, size);
    return *out != nullptr;
}
}  // namespace

bool ReadKeyBytesFrom(RegistryKeyHandle key, const char16_t* name, void** out,
                      std::uint32_t* size) {
    *out = nullptr;
    std::uint32_t stored = 0;
    if (!QueryValue(key, name, nullptr, &stored)) return true;
    *out = ReadInto(key, name, stored, stored, &CheckedAlloc);
    if (*out == nullptr) return false;
    if (size) *size = stored;
    return true;
}

std::uint32_t ReadSettingDword(const char16_t* name, std::uint32_t defaultValue) {
    return ReadKeyDword(kMainKey, name, defaultValue);
}

std::uint32_t ReadKeyDword(const char16_t* keyPath, const char16_t* name,
                           std::uint32_t defaultValue) {
    RegistryKeyHandle key = OpenRegistryKey(keyPath);
    std::uint32_t result = defaultValue;
    if (!ReadKeyDwordFrom(key, name, defaultValue, &result)) result = defaultValue;
    CloseRegistryKey(key);
    return result;
}

bool WriteSettingDword(const char16_t* name, std::uint32_t value) {
    const std::uint8_t b[4] = {std::uint8_t(value), std::uint8_t(value >> 8),
                               std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
    return WriteRegistryValue(kMainKey, name, kRegDword, b, sizeof b);
}

char16_t* ReadSettingString(const char16_t* name) {
    RegistryKeyHandle key = OpenRegistryKey(kMainKey);
    char16_t* text = nullptr;
    ReadKeyStringFrom(key, name, &text);
    CloseRegistryKey(key);
    return text;
}

bool WriteSettingString(const char16_t* name, const char16_t* text) {
    std::vector<std::uint8_t> bytes = Utf16Bytes(text);
    return WriteRegistryValue(kMainKey, name, kRegSz, bytes.data(),
                              static_cast<std::uint32_t>(bytes.size()));
}

void* ReadSettingBytes(const char16_t* name) {
    return ReadSettingBytesSized(name, nullptr, nullptr);
}

void* ReadSettingBytesSized(const char16_t* name, void* fallback, std::uint32_t* size) {
    RegistryKeyHandle key = OpenRegistryKey(kMainKey);
    void* buffer = nullptr;
    ReadKeyBytesFrom(key, name, &buffer, size);
    CloseRegistryKey(key);
    return buffer != nullptr ? buffer : fallback;
}

bool WriteSettingBytes(const char16_t* name, const void* data, std::uint32_t size) {
    return WriteRegistryValue(kMainKey, name, kRegBinary, data, size);
}

bool WriteSettingText(const char16_t* name, const char* text) {
    return WriteSettingBytes(name, text, static_cast<std::uint32_t>(std::strlen(text) + 1));
}

void* ReadSettingBlock(const char16_t* name, void* fallback, std::uint32_t* size) {
    RegistryKeyHandle key = OpenRegistryKey(kMainKey);
    std::uint32_t stored = 0;
    void* block = nullptr;
    if (QueryValue(key, name, nullptr, &stored))
        block = ReadInto(key, name, stored, stored, &RtAlloc);
    CloseRegistryKey(key);
    if (block == nullptr) return fallback;
    if (size) *size = stored;
    return block;
}

void LoadBookmarks() {
    RegistryKeyHandle key = OpenRegistryKey(kMainKey);
    LoadBookmarksFrom(key);
    CloseRegistryKey(key);
}

void LoadSettings() {
    g_state = StoreState::kLoading;
    g_read = 0;

    RegistryProblem problem;
    RegistryStoreState store = OpenRegistryStore(&problem);
    if (store == RegistryStoreState::kUnreadable && problem.store.empty()) {
        // No file to name: there is no folder for it at all.
        TellUser("The reader has no folder for its settings: " + problem.reason +
                 ".\n\nIt starts with its default settings; the changes of this session will "
                 "not be kept.");
    } else if (store == RegistryStoreState::kUnreadable) {
        TellUser("The settings in\n" + problem.store + "\ncannot be read: " + problem.reason +
                 ".\n\nThe reader starts with its default settings and leaves the file as it "
                 "is; the changes of this session will not be kept.");
    } else if (store == RegistryStoreState::kLocked) {
        TellUser("The settings file\n" + problem.store +
                 "\nis read-only.\n\nThe reader leaves it as it is; the changes of this "
                 "session will not be kept.");
    }

    // One open: every value comes from one snapshot of the store, read once.
    RegistryKeyHandle key =
        store == RegistryStoreState::kUnreadable ? nullptr : OpenRegistryKey(kMainKey);
    std::uint32_t read = 0;

    char16_t* name = nullptr;
    if (ReadKeyStringFrom(key, u"FontName", &name)) read |= SettingBit(kSettingFontName);
    if (name != nullptr) {
        if (name[0] != 0) {
            std::size_t n = 0;
            for (; n < 31 && name[n] != 0; ++n) g_app.font.FontName[n] = name[n];
            g_app.font.FontName[n] = 0;
        }
        RtFree(name);
    }

    void* bytes = nullptr;
    std::uint32_t size = 0;
    if (ReadKeyBytesFrom(key, u"SearchString", &bytes, &size))
        read |= SettingBit(kSettingSearchString);
    if (auto* search = static_cast<char*>(bytes)) {
        if (size > 0 && search[0] != 0) {
            std::size_t n = 0;
            for (; n < 33 && n < size && search[n] != 0; ++n) g_app.SearchString[n] = search[n];
            g_app.SearchString[n] = 0;
        }
        RtFree(search);
    }

    struct DwordSetting {
        const char16_t* name;
        std::uint32_t defaultValue;
        std::uint32_t bit;
    };
    static constexpr DwordSetting kDwords[] = {
        {u"FontSize", 0, SettingBit(kSettingFontSize)},
        {u"FontAsciiBase", 1488, SettingBit(kSettingFontAsciiBase)},
        {u"LastPosition", 0, SettingBit(kSettingLastPosition)},
        {u"Flags", kDefaultFlags, SettingBit(kSettingFlags)},
        {u"PreviousLesson", 0, SettingBit(kSettingPreviousLesson)},
        {u"PreviousPosition", 0, SettingBit(kSettingPreviousPosition)},
        {u"Lesson", 0, SettingBit(kSettingLesson)},
        {u"PageColours", 0, SettingBit(kSettingPageColours)},
    };
    std::uint32_t values[std::size(kDwords)];
    for (std::size_t i = 0; i < std::size(kDwords); ++i)
        if (ReadKeyDwordFrom(key, kDwords[i].name, kDwords[i].defaultValue, &values[i]))
            read |= kDwords[i].bit;
    g_app.font.FontSize = ClampFontSize(std::int32_t(values[0]));
    g_app.font.FontAsciiBase = std::int32_t(values[1]);
    g_app.LastPosition = std::uint16_t(values[2]);
    g_app.Flags = values[3];
    g_app.PreviousLesson = std::uint16_t(values[4]);
    g_app.PreviousPosition = std::uint16_t(values[5]);
    g_app.Lesson = std::uint16_t(values[6]);
    g_app.PageColours = values[7];

    for (int k = 0; k < 3; ++k) g_app.chooserImages[k] = LoadChooserImage(201 + k);

    if (LoadBookmarksFrom(key)) read |= SettingBit(kSettingBookmarks);

    // A store that is not ours to write keeps every value; a shutdown that came while the values
    // were read (memory ran out) has already ended the session's writing.
    if (store != RegistryStoreState::kReady || g_state != StoreState::kLoading) read = 0;
    g_read = read;
    NoteStoredSettings(key, read);
    CloseRegistryKey(key);
    if (g_state == StoreState::kLoading) g_state = StoreState::kLoaded;
}

void SaveSettings() {
    for (BitmapHandle& image : g_app.chooserImages) {
        if (image != nullptr) DeleteBitmap(image);
        image = nullptr;
    }
    StopAutosave();
    if (g_state == StoreState::kLoaded && g_read != 0) {
        // Every value that changed reaches the file in one replacement; only the values the load
        // read are written, so a value it could not read keeps what is stored.
        RegistryProblem problem;
        if (!WriteChangedSettings(&problem)) TellWriteFailureOnce(WriteFailureText(problem, true));
    }
    // Written at most once: a second exit, or one during the load, only releases and quits.
    g_state = StoreState::kSaved;
    if (g_app.view != nullptr) {
        DestroyTextView(g_app.view, true);
        g_app.view = nullptr;
    }
    FreeBookmarks();
    PostQuitMessage(0);
}

void SaveWindowPlacement(WindowHandle mainWindow) {
    WindowPlacement placement;
    Rect outer;
    if (!GetWindowPlacement(mainWindow, &placement) || !GetWindowOuterRect(mainWindow, &outer))
        return;
    std::int32_t top = outer.top, left = outer.left;
    if (placement.showCmd == kShowMaximized) {
        // A maximized window's rectangle starts a frame outside the work area; the restored
        // rectangle is relative to the work area.
        Point frame = GetWindowFrameSize();
        top = outer.top + frame.y + placement.normalPosition.top;
        left = outer.left + frame.x + placement.normalPosition.left;
    }
    const Rect& normal = placement.normalPosition;
    const std::uint32_t values[5] = {
        std::uint32_t(top), std::uint32_t(left), std::uint32_t(normal.right - normal.left),
        std::uint32_t(normal.bottom - normal.top), std::uint32_t(placement.showCmd)};
    WriteChangedPlacement(values);
}

void RestoreWindowPlacement(WindowHandle mainWindow, int defaultShowCmd) {
    auto top = std::int32_t(ReadSettingDword(u"Top", 0));
    auto left = std::int32_t(ReadSettingDword(u"Left", 0));
    auto width = std::int32_t(ReadSettingDword(u"Width", 0));
    auto height = std::int32_t(ReadSettingDword(u"Height", 0));
    auto showCmd = std::int32_t(ReadSettingDword(u"showCmd", std::uint32_t(defaultShowCmd)));
    if (width > 0 || height > 0) MoveWindowOuter(mainWindow, left, top, width, height, true);
    // A stored hidden state would start the reader with no window to reach it by.
    if (showCmd == kShowHidden) showCmd = kShowNormal;
    ShowWindowState(mainWindow, showCmd);
}

}  // namespace tavrel
