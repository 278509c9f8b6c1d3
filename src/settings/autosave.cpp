// Keeping the settings while the reader runs (settings/autosave.h).
#include "settings/autosave.h"

#include <array>
#include <optional>
#include <vector>

#include "platform/message_box.h"
#include "platform/timer.h"
#include "platform/window_placement.h"
#include "settings/app_state.h"
#include "settings/bookmarks.h"
#include "settings/settings_store.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

constexpr const char16_t* kSettingNames[kSettingCount] = {
    u"SearchString", u"FontName",  u"FontSize",       u"FontAsciiBase",
    u"LastPosition", u"Flags",     u"PreviousLesson", u"PreviousPosition",
    u"Lesson",       u"Bookmarks", u"PageColours"};
constexpr const char16_t* kPlacementNames[5] = {u"Top", u"Left", u"Width", u"Height", u"showCmd"};
constexpr int kShowNormal = 1;

// One value as the store holds it: its type and bytes, or nothing.
struct Stored {
    bool present = false;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Stored&) const = default;
};
using Values = std::array<Stored, kSettingCount>;
using Placement = std::array<std::optional<std::uint32_t>, 5>;  // nullopt: not the normal state

Stored Dword(std::uint32_t v) {
    return {true,
            kRegDword,
            {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
}

struct State {
    std::uint32_t readMask = 0;
    Values stored;  // what this session last knew the store to hold
    std::array<std::optional<std::uint32_t>, 5> storedPlacement;  // dwords; nullopt: not there
    bool placementKnown = false;
    WindowHandle window = nullptr;
    int timer = 0;
    bool inTick = false;
    Values seen;  // what the last tick saw, and when it changed
    std::uint64_t seenAt = 0, dirtySince = 0;
    Placement seenPlacement;
    std::uint64_t placementAt = 0;
    bool told = false;
};
State g;

// What the exit sequence writes of each value now: only values the load could read, each under
// its own condition (the font and the pattern only when set, the place only with a view, ...).
Values Current() {
    Values v;
    auto has = [](Setting s) { return (g.readMask & SettingBit(s)) != 0; };
    if (has(kSettingSearchString) && g_app.SearchString[0] != 0) {
        Stored& s = v[kSettingSearchString];
        s = {true, kRegBinary, {}};
        for (std::size_t n = 0; n < 33 && g_app.SearchString[n] != 0; ++n)
            s.bytes.push_back(std::uint8_t(g_app.SearchString[n]));
        s.bytes.push_back(0);
    }
    if (has(kSettingFontName) && g_app.font.FontName[0] != 0) {
        Stored& s = v[kSettingFontName];
        s = {true, kRegSz, {}};
        for (std::size_t n = 0; n < 31 && g_app.font.FontName[n] != 0; ++n) {
            s.bytes.push_back(std::uint8_t(g_app.font.FontName[n] & 0xFF));
            s.bytes.push_back(std::uint8_t(g_app.font.FontName[n] >> 8));
        }
        s.bytes.insert(s.bytes.end(), {0, 0});
    }
    if (has(kSettingFontSize) && g_app.font.FontSize != 0)
        v[kSettingFontSize] = Dword(std::uint32_t(g_app.font.FontSize));
    if (has(kSettingFontAsciiBase) && g_app.font.FontAsciiBase != 0)
        v[kSettingFontAsciiBase] = Dword(std::uint32_t(g_app.font.FontAsciiBase));
    if (has(kSettingLastPosition) && g_app.view != nullptr)
        v[kSettingLastPosition] = Dword(g_app.view->topRow);
    if (has(kSettingFlags)) v[kSettingFlags] = Dword(g_app.Flags);
    if (has(kSettingPreviousLesson)) v[kSettingPreviousLesson] = Dword(g_app.PreviousLesson);
    if (has(kSettingPreviousPosition)) v[kSettingPreviousPosition] = Dword(g_app.PreviousPosition);
    if (has(kSettingLesson) && g_app.Lesson != 0) v[kSettingLesson] = Dword(g_app.Lesson);
    if (has(kSettingBookmarks)) v[kSettingBookmarks] = {true, kRegBinary, StoredBookmarks()};
    // The page's colours once chosen (following the desktop, 0, is not written until then).
    if (has(kSettingPageColours) &&
        (g_app.PageColours != 0 || g.stored[kSettingPageColours].present))
        v[kSettingPageColours] = Dword(g_app.PageColours);
    return v;
}

// The restored placement as the exit would store it, while the window is in its normal state;
// a maximized or minimized window has none to keep before its exit.
Placement CurrentPlacement() {
    Placement p;
    WindowPlacement placement;
    Rect outer;
    if (g.window == nullptr || !GetWindowPlacement(g.window, &placement) ||
        placement.showCmd != kShowNormal || !GetWindowOuterRect(g.window, &outer))
        return p;
    const Rect& normal = placement.normalPosition;
    p = {std::uint32_t(outer.top), std::uint32_t(outer.left),
         std::uint32_t(normal.right - normal.left), std::uint32_t(normal.bottom - normal.top),
         std::uint32_t(kShowNormal)};
    return p;
}

// Queues every value that differs from the stored one, and takes it as stored from now on.
// Returns how many were queued.
int QueueChangedValues(const Values& now, bool adopt) {
    int queued = 0;
    for (int i = 0; i < kSettingCount; ++i) {
        const Stored& v = now[i];
        if (!v.present || v == g.stored[i]) continue;
        WriteRegistryValue(kMainKey, kSettingNames[i], v.type, v.bytes.data(),
                           std::uint32_t(v.bytes.size()));
        if (adopt) g.stored[i] = v;
        ++queued;
    }
    return queued;
}

int QueueChangedPlacement(const Placement& p, bool adopt) {
    int queued = 0;
    for (int i = 0; i < 5; ++i) {
        if (!p[i] || !g.placementKnown || p[i] == g.storedPlacement[i]) continue;
        WriteSettingDword(kPlacementNames[i], *p[i]);
        if (adopt) g.storedPlacement[i] = p[i];
        ++queued;
    }
    return queued;
}

// What the exit sequence would write now, for the platform to write should the process end
// without it.
void HandLastWords() {
    BeginRegistryBatch();
    QueueChangedValues(Current(), false);
    QueueChangedPlacement(CurrentPlacement(), false);
    EndRegistryBatchAsLastWords();
}

// A background write that failed leaves the store's contents unknown: every value goes into the
// next write.
void CheckWriter() {
    RegistryProblem problem;
    if (!TakeRegistryWriterFailure(&problem)) return;
    for (Stored& s : g.stored) s = Stored{};
    g.storedPlacement.fill(std::nullopt);
    TellWriteFailureOnce(WriteFailureText(problem, false));
}

void ReadStoredPlacement() {
    RegistryKeyHandle key = OpenRegistryKey(kMainKey);
    for (int i = 0; i < 5; ++i) {
        std::uint32_t type = 0, size = 0;
        g.storedPlacement[i] = std::nullopt;
        if (key == nullptr || !QueryRegistryValue(key, kPlacementNames[i], &type, &size)) continue;
        std::uint8_t b[4] = {0, 0, 0, 0};
        std::uint32_t got = sizeof b;
        // Only a plain dword counts as what the exit would write; any other form gets rewritten.
        if (type == kRegDword && size == 4 &&
            ReadRegistryValue(key, kPlacementNames[i], nullptr, b, &got))
            g.storedPlacement[i] =
                std::uint32_t(b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24);
    }
    CloseRegistryKey(key);
    g.placementKnown = true;
}

}  // namespace

void NoteStoredSettings(RegistryKeyHandle key, std::uint32_t readMask) {
    ResetAutosave();  // a load starts the session
    g.readMask = readMask;
    for (int i = 0; i < kSettingCount; ++i) {
        Stored& s = g.stored[i];
        s = Stored{};
        std::uint32_t size = 0;
        if (key == nullptr || !QueryRegistryValue(key, kSettingNames[i], &s.type, &size)) continue;
        s.bytes.resize(size);
        std::uint32_t got = size;
        s.present = ReadRegistryValue(key, kSettingNames[i], nullptr, s.bytes.data(), &got);
        if (!s.present) s = Stored{};
    }
    g.placementKnown = false;
}

void StartAutosave(WindowHandle mainWindow) {
    if (g.readMask == 0 || g.timer != 0) return;  // nothing of this session may be written
    g.window = mainWindow;
    ReadStoredPlacement();
    g.seen = Current();
    g.seenPlacement = CurrentPlacement();
    g.seenAt = g.placementAt = MonotonicMilliseconds();
    g.dirtySince = 0;
    g.timer = StartRepeatingTimer(kAutosaveTickMs, &AutosaveTick);
    HandLastWords();
}

void StopAutosave() {
    StopTimer(g.timer);
    g.timer = 0;
    g.window = nullptr;
    BeginRegistryBatch();
    EndRegistryBatchAsLastWords();  // nothing left to say: the exit sequence writes
}

void AutosaveTick() {
    if (g.inTick || g.timer == 0) return;  // a message box of the tick runs a loop of its own
    g.inTick = true;
    CheckWriter();
    if (g.timer == 0) {  // the reader closed while the failure was shown
        g.inTick = false;
        return;
    }
    const std::uint64_t now = MonotonicMilliseconds();
    bool changed = false;
    Values values = Current();
    if (values != g.seen) {
        g.seen = values;
        g.seenAt = now;
        if (g.dirtySince == 0) g.dirtySince = now;
        changed = true;
    }
    if (g.dirtySince != 0 &&
        (now - g.seenAt >= kSettingsQuietMs || now - g.dirtySince >= kSettingsLongestMs)) {
        g.dirtySince = 0;
        BeginRegistryBatch();
        QueueChangedValues(values, true);
        EndRegistryBatchInBackground();
        changed = true;
    }
    Placement placement = CurrentPlacement();
    if (placement != g.seenPlacement) {
        g.seenPlacement = placement;
        g.placementAt = now;
        changed = true;
    } else if (now - g.placementAt >= kPlacementQuietMs) {
        BeginRegistryBatch();
        if (QueueChangedPlacement(placement, true) != 0) changed = true;
        EndRegistryBatchInBackground();
    }
    if (changed) HandLastWords();
    g.inTick = false;
}

bool WriteChangedSettings(RegistryProblem* problem) {
    WaitForRegistryWriter();
    CheckWriter();
    const Values now = Current();
    Values before = g.stored;
    BeginRegistryBatch();
    QueueChangedValues(now, true);
    if (EndRegistryBatch(problem)) return true;
    g.stored = before;
    return false;
}

void WriteChangedPlacement(const std::uint32_t values[5]) {
    WaitForRegistryWriter();  // an autosave still to run carries older values
    if (!g.placementKnown) ReadStoredPlacement();
    Placement p;
    for (int i = 0; i < 5; ++i) p[i] = values[i];
    BeginRegistryBatch();
    QueueChangedPlacement(p, true);
    EndRegistryBatch();
}

bool TellWriteFailureOnce(const std::string& text) {
    if (g.told) return false;
    g.told = true;
    ShowMessageBox(nullptr, text, "Tavrel - 33", kMbIconWarning);
    return true;
}

std::string WriteFailureText(const RegistryProblem& problem, bool atExit) {
    return "The settings could not be saved to\n" + problem.store + "\n" + problem.reason +
           (atExit ? ".\n\nThe file is left as it was; the changes of this session are lost."
                   : ".\n\nThe file is left as it was; the changes of this session may be lost.");
}

void ResetAutosave() {
    StopTimer(g.timer);
    g = State{};
}

}  // namespace tavrel
