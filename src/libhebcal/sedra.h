// The sedra module: which weekly Torah portion is read on a given Sabbath.
//
// One stored week sequence per form of the Hebrew year (leap status, weekday of 1 Tishrei,
// length class) and custom (Israel or diaspora) says what each Sabbath of the year reads, slot k
// being the k-th Sabbath from the year's first. A lookup is a PortionState: InitPortionState,
// set `israel`, SetupPortionYear for the Hebrew year of the Sabbath, then PortionOf. Nothing here
// is shown to the user; portions are numbers only (0 Bereshit ... 53 Vezot Haberakha).
//
// Listing a whole year, for either custom:
//   PortionState st;
//   InitPortionState(st, argv[0]);
//   st.israel = true;
//   SetupPortionYear(st, 5785);
//   for (std::int32_t s = st.firstSabbath; s < st.nextFirstSabbath; s += 7)
//       ... WeekEntry(st, s), PortionOf(st, s), AbsoluteToGregorian(s) (libhebcal/hebcal.h)
#pragma once

#include <cstdint>

namespace tavrel {

// Entries of a week sequence besides the portions 0 to 52.
inline constexpr std::int32_t kFestivalSabbath = -1;  // no portion: the Sabbath is a festival
// A double portion p with p + 1 is stored as -p, for p one of these (Vayakhel, Tazria,
// Acharei Mot, Behar, Chukat, Matot, Nitzavim).
inline constexpr std::int32_t kDoublePortionFirsts[7] = {21, 26, 28, 31, 38, 41, 50};
inline constexpr std::int32_t kVezotHaberakha = 53;

inline constexpr int kWeekSequenceSlots = 56;

struct PortionState {
    bool israel;              // Israel custom when set, diaspora otherwise
    const char* programName;  // the program's path as started; named by ReportCalendarError
    const std::int32_t* weekSequence;  // kWeekSequenceSlots entries; set by SetupPortionYear
    std::int32_t firstSabbath;         // first Saturday on or after 1 Tishrei of the year set up
    std::int32_t nextFirstSabbath;     // the same for the year after, for walks across years
    std::int32_t nextYear;
};

// Clears the state, stores the program name (not copied) and leaves the diaspora custom set.
void InitPortionState(PortionState& state, const char* programName);

// Selects the week sequence and the first Sabbath of Hebrew year `year` under state.israel.
// A year form without a sequence ends the process through ReportCalendarError; no year the
// calendar produces has that form.
void SetupPortionYear(PortionState& state, std::int32_t year);

// The stored entry for Sabbath `sabbath` (a day number with weekday 6 inside the year set up):
// a portion 0 to 52, a double-portion code -21 ... -50, or kFestivalSabbath.
std::int32_t WeekEntry(const PortionState& state, std::int32_t sabbath);

// The portion read on Sabbath `sabbath`, as WeekEntry, except that a festival Sabbath gives the
// portion of the next Sabbath that has one, and 53 (Vezot Haberakha) when that next one is
// Bereshit. Never kFestivalSabbath.
std::int32_t PortionOf(const PortionState& state, std::int32_t sabbath);

// Writes "<program>: <message>" to the standard error stream (with the text of a pending
// system error on its own line first, as perror does), clears errno and exits with status 1.
[[noreturn]] void ReportCalendarError(const PortionState& state, const char* message);

}  // namespace tavrel
