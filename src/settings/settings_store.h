// The settings store: typed helpers over the registry family, and the moves of AppState to and
// from it (LoadSettings at start, SaveSettings at exit) and of the main window's placement.
//
// Every value lives under HKEY_CURRENT_USER: the main key holds all settings, the maker key holds
// SurroundingGutter and Israel, which the reader only reads. Reads never fail loudly: a missing key
// or value, a failed read or a value of the wrong type gives the default (numbers) or null
// (buffers). Write results are there for tests; the reader never looks at them. Buffers a read
// returns belong to the caller and are released with RtFree; they come from CheckedAlloc, so an
// allocation failure shows the out-of-memory message and shuts the reader down (SaveSettings).
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "platform/registry.h"

namespace tavrel {

inline constexpr const char16_t* kMainKey = u"Software\\Korvane\\Tavrel - 33";
inline constexpr const char16_t* kMakerKey = u"software\\Korvane";

// The largest FontSize, in points either way, that a load keeps: a stored size beyond it (an
// edited file's 7fffffff, or 10000) is cut to it, as larger letters no longer fit a screen.
inline constexpr std::int32_t kMaxFontSize = 200;

bool ReadKeyBytesFrom(RegistryKeyHandle key, const char16_t* name, void** out, std::uint32_t* size);

// A 32-bit value of the main key (ReadKeyDword on kMainKey).
std::uint32_t ReadSettingDword(const char16_t* name, std::uint32_t defaultValue);

// A 32-bit value of any key. A REG_DWORD is returned as stored; a value of any other type is read
// as UTF-16 text and turned into a number unit by unit (n = n * 10 + unit - '0', up to the
// terminator or the value's end; no sign, no check for digits), so "42" gives 42 and "" gives 0.
std::uint32_t ReadKeyDword(const char16_t* keyPath, const char16_t* name,
                           std::uint32_t defaultValue);

// REG_DWORD, 4 bytes. True when stored.
bool WriteSettingDword(const char16_t* name, std::uint32_t value);

// A new buffer holding the value's bytes as UTF-16, with a terminator added after them; null when
// the key or value is missing or the read fails.
char16_t* ReadSettingString(const char16_t* name);

// REG_SZ of `text` including its terminator: (units + 1) * 2 bytes.
bool WriteSettingString(const char16_t* name, const char16_t* text);

// A new buffer of exactly the value's size (at least one byte is allocated), or null.
void* ReadSettingBytes(const char16_t* name);

// A new buffer of exactly the value's size and, when `size` is given, that size in bytes. On any
// failure returns `fallback` and leaves *size unchanged.
void* ReadSettingBytesSized(const char16_t* name, void* fallback, std::uint32_t* size);

// REG_BINARY of `size` bytes.
bool WriteSettingBytes(const char16_t* name, const void* data, std::uint32_t size);

// REG_BINARY of the 8-bit text and its NUL: strlen + 1 bytes.
bool WriteSettingText(const char16_t* name, const char* text);

// The printer set-up block: a buffer from the run-time allocator (not CheckedAlloc: a failure
// gives the fallback quietly) of exactly the value's size, with that size in *size when asked.
// On any failure returns `fallback` and leaves *size unchanged. Released with RtFree.
void* ReadSettingBlock(const char16_t* name, void* fallback, std::uint32_t* size);

// Fills AppState from the main key: FontName, SearchString, FontSize (cut to kMaxFontSize),
// FontAsciiBase, LastPosition, Flags, PreviousLesson, PreviousPosition, Lesson, then the bookmark
// list, all through one open of the key. Writes nothing. First it opens the store for the
// session (OpenRegistryStore); a store that cannot be read gives the defaults, and one that
// cannot be read or is write-protected is reported to the user once, in a message box, and is
// never written this session.
void LoadSettings();

// The exit sequence, also the shutdown CheckedAlloc runs when memory runs out: releases the
// chooser images that were loaded, ends the settings tick (settings/autosave.h), writes back the
// values of AppState and the bookmark list that differ from what the store was last known to
// hold (all in one replacement of the store, after any background write), destroys the main
// view, frees the list and posts the quit message with code 0. The values are written only once per
// completed LoadSettings: run before the load has finished, or a second time, it writes nothing
// and only releases and quits. Only values the load could read are written (one whose read ran
// out of memory keeps its stored value), and nothing when the store was found unreadable or
// write-protected. A write that fails (a full disk, a read-only folder) is reported to the user
// in a message box naming the file and the reason, unless a write of this session was reported
// already; the file stays as it was.
void SaveSettings();

// Writes Top, Left, Width, Height and showCmd for the main window, each only when it differs from
// what the store was last known to hold, in one replacement of the store (run when it is
// destroyed, before SaveSettings).
void SaveWindowPlacement(WindowHandle mainWindow);

// Moves the window to its stored rectangle when Width or Height is above 0, then shows it with
// the stored showCmd (default: `defaultShowCmd`, the show state the process was started with).
void RestoreWindowPlacement(WindowHandle mainWindow, int defaultShowCmd);

}  // namespace tavrel
