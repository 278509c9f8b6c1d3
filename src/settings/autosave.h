// Keeping the settings while the reader runs: the values the exit sequence writes (the place, the
// bookmarks, the font, the search pattern, Flags) also reach the store within two seconds of a
// change, and the main window's restored placement two seconds after it stopped moving or
// resizing; the exit sequence writes what is left. Every write carries only the values this
// session changed from what it last knew to be stored (what the load found, or what it wrote
// since), so that two readers that both run never undo each other's other values.
//
// Flow: a tick from the message loop compares the values with the last ones it saw; once they
// have stood still for a second (or waited a second and a half while they kept changing) the
// changed ones go to the store's background writer, which re-reads and replaces the file off the
// main thread. Each tick also hands the store its "last words": what the exit sequence would
// write now, written by the platform should the process end without it (the display connection
// broken under the reader). A failed write is reported once per session.
#pragma once

#include <cstdint>
#include <string>

#include "platform/handles.h"
#include "platform/registry.h"

namespace tavrel {

inline constexpr int kAutosaveTickMs = 500;
inline constexpr std::uint64_t kSettingsQuietMs = 1000;    // unchanged this long: written
inline constexpr std::uint64_t kSettingsLongestMs = 1500;  // or changing, but waiting this long
inline constexpr std::uint64_t kPlacementQuietMs = 2000;   // the window still this long

// The values the exit sequence writes, in its order.
enum Setting : int {
    kSettingSearchString,
    kSettingFontName,
    kSettingFontSize,
    kSettingFontAsciiBase,
    kSettingLastPosition,
    kSettingFlags,
    kSettingPreviousLesson,
    kSettingPreviousPosition,
    kSettingLesson,
    kSettingBookmarks,
    kSettingPageColours,
    kSettingCount,
};
constexpr std::uint32_t SettingBit(Setting s) {
    return 1u << s;
}

// After LoadSettings has read the main key: what it found stored of each value, through the same
// open key, and which values it could read (`readMask` of SettingBit; only those are ever
// written). A mask of 0 (a store not ours to write) turns every write of the session off.
void NoteStoredSettings(RegistryKeyHandle key, std::uint32_t readMask);

// Starts the tick once the main window and its view exist; what the window and AppState hold
// now is the starting point that later changes are measured against.
void StartAutosave(WindowHandle mainWindow);
// Ends the tick and takes back the last words (the exit sequence writes from here on).
void StopAutosave();
// One tick (the timer's; tests call it through the fake clock).
void AutosaveTick();

// The exit sequence's write of the values: every value that differs from what this session last
// knew to be stored, in one replacement of the store, after any background write has finished.
// False, with *problem, when that write failed.
bool WriteChangedSettings(RegistryProblem* problem);
// The exit's placement write: Top, Left, Width, Height and showCmd as given, each only when it
// differs from what this session last knew to be stored.
void WriteChangedPlacement(const std::uint32_t values[5]);

// The one report of a failed write per session: true when this call showed it.
bool TellWriteFailureOnce(const std::string& text);
std::string WriteFailureText(const RegistryProblem& problem, bool atExit);

// Back to the state before any load (tests).
void ResetAutosave();

}  // namespace tavrel
