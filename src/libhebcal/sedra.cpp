// The sedra module's week sequences and lookups. See sedra.h.
#include "libhebcal/sedra.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libhebcal/hebcal.h"

namespace tavrel {
namespace {

// The 15 distinct week sequences, slot 0 = the first Sabbath on or after 1 Tishrei. A year uses
// as many slots as it has Sabbaths (50, 51, 54 or 55); the rest stay 0 and are never reached.
// Negative entries are double portions (-p reads p and p + 1) and -1 a festival Sabbath.
constexpr std::int32_t kWeekSequences[15][kWeekSequenceSlots] = {
    // Sequence 1: 50 Sabbaths.
    {51, 52, -1, 0,  1,  2,  3,  4,   5,  6,  7,  8,  9,   10,  11, 12,  13,
     14, 15, 16, 17, 18, 19, 20, -21, 23, 24, -1, 25, -26, -28, 30, -31, 33,
     34, 35, 36, 37, 38, 39, 40, -41, 43, 44, 45, 46, 47,  48,  49, -50},
    // Sequence 2: 50 Sabbaths.
    {51, 52, -1, 0,  1,  2,   3,  4,   5,  6,  7,  8,  9,   10,  11, 12,  13,
     14, 15, 16, 17, 18, 19,  20, -21, 23, 24, -1, 25, -26, -28, 30, -31, 33,
     -1, 34, 35, 36, 37, -38, 40, -41, 43, 44, 45, 46, 47,  48,  49, -50},
    // Sequence 3: 51 Sabbaths.
    {52, -1, -1, 0,  1,  2,  3,  4,   5,   6,  7,  8,  9,  10,  11,  12, 13,
     14, 15, 16, 17, 18, 19, 20, -21, 23,  24, -1, -1, 25, -26, -28, 30, -31,
     33, 34, 35, 36, 37, 38, 39, 40,  -41, 43, 44, 45, 46, 47,  48,  49, 50},
    // Sequence 4: 51 Sabbaths.
    {52, -1, -1, 0,  1,  2,  3,  4,   5,   6,  7,  8,  9,   10,  11, 12, 13,
     14, 15, 16, 17, 18, 19, 20, -21, 23,  24, -1, 25, -26, -28, 30, 31, 32,
     33, 34, 35, 36, 37, 38, 39, 40,  -41, 43, 44, 45, 46,  47,  48, 49, 50},
    // Sequence 5: 51 Sabbaths.
    {52, -1, -1, 0,  1,  2,  3,  4,  5,   6,  7,  8,  9,  10,  11,  12, 13,
     14, 15, 16, 17, 18, 19, 20, 21, 22,  23, 24, -1, 25, -26, -28, 30, -31,
     33, 34, 35, 36, 37, 38, 39, 40, -41, 43, 44, 45, 46, 47,  48,  49, 50},
    // Sequence 6: 51 Sabbaths.
    {-1, 52, -1, -1, 0,  1,  2,  3,  4,   5,  6,  7,  8,  9,   10,  11, 12,
     13, 14, 15, 16, 17, 18, 19, 20, -21, 23, 24, -1, 25, -26, -28, 30, -31,
     33, 34, 35, 36, 37, 38, 39, 40, -41, 43, 44, 45, 46, 47,  48,  49, 50},
    // Sequence 7: 51 Sabbaths.
    {-1, 52, -1, -1, 0,  1,  2,  3,  4,   5,  6,  7,  8,  9,   10,  11, 12,
     13, 14, 15, 16, 17, 18, 19, 20, -21, 23, 24, -1, 25, -26, -28, 30, -31,
     33, 34, 35, 36, 37, 38, 39, 40, -41, 43, 44, 45, 46, 47,  48,  49, -50},
    // Sequence 8: 54 Sabbaths.
    {51, 52, -1, 0,  1,  2,  3,  4,   5,  6,   7,  8,  9,  10, 11, 12, 13, 14,
     15, 16, 17, 18, 19, 20, 21, 22,  23, 24,  25, 26, 27, -1, 28, 29, 30, 31,
     32, 33, -1, 34, 35, 36, 37, -38, 40, -41, 43, 44, 45, 46, 47, 48, 49, -50},
    // Sequence 9: 54 Sabbaths.
    {51, 52, -1, 0,  1,  2,  3,  4,  5,  6,   7,  8,  9,  10, 11, 12, 13, 14,
     15, 16, 17, 18, 19, 20, 21, 22, 23, 24,  25, 26, 27, -1, 28, 29, 30, 31,
     32, 33, 34, 35, 36, 37, 38, 39, 40, -41, 43, 44, 45, 46, 47, 48, 49, -50},
    // Sequence 10: 55 Sabbaths.
    {51, 52, -1, 0,  1,  2,  3,  4,  5,   6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24,  25, 26, 27, -1, -1, 28, 29, 30, 31, 32,
     33, 34, 35, 36, 37, 38, 39, 40, -41, 43, 44, 45, 46, 47, 48, 49, 50},
    // Sequence 11: 55 Sabbaths.
    {51, 52, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, -1, 28, 29, 30, 31, 32, 33,
     34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50},
    // Sequence 12: 55 Sabbaths.
    {52, -1, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, -1, 29, 30, 31, 32, 33,
     34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50},
    // Sequence 13: 55 Sabbaths.
    {52, -1, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, -1, 29, 30, 31, 32, 33,
     34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, -50},
    // Sequence 14: 55 Sabbaths.
    {-1, 52, -1, -1, 0,  1,  2,  3,  4,   5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
     15, 16, 17, 18, 19, 20, 21, 22, 23,  24, 25, 26, 27, -1, 28, 29, 30, 31, 32,
     33, 34, 35, 36, 37, 38, 39, 40, -41, 43, 44, 45, 46, 47, 48, 49, -50},
    // Sequence 15: 55 Sabbaths.
    {-1, 52, -1, -1, 0,  1,  2,   3,  4,   5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
     15, 16, 17, 18, 19, 20, 21,  22, 23,  24, 25, 26, 27, -1, 28, 29, 30, 31, 32,
     33, -1, 34, 35, 36, 37, -38, 40, -41, 43, 44, 45, 46, 47, 48, 49, -50},
};

constexpr const std::int32_t* Seq(int n) {
    return kWeekSequences[n - 1];
}

// Year form to sequence, 48 slots:
//   slot = 2 * (3 * (weekday index + 4 * leap) + length class) + Israel flag
// weekday index of 1 Tishrei: Monday 0, Tuesday 1, Thursday 2, Saturday 3; leap 1 for 13 months;
// length class 0 deficient (353/383 days), 1 regular (354/384), 2 complete (355/385).
// The 20 null slots are forms the calendar never produces.
constexpr const std::int32_t* kYearForms[48] = {
    // 12 months, Monday: deficient, regular, complete (diaspora, Israel each)
    Seq(1),
    Seq(1),
    nullptr,
    nullptr,
    Seq(2),
    Seq(1),
    // 12 months, Tuesday
    nullptr,
    nullptr,
    Seq(2),
    Seq(1),
    nullptr,
    nullptr,
    // 12 months, Thursday
    nullptr,
    nullptr,
    Seq(3),
    Seq(4),
    Seq(5),
    Seq(5),
    // 12 months, Saturday
    Seq(6),
    Seq(6),
    nullptr,
    nullptr,
    Seq(7),
    Seq(7),
    // 13 months, Monday
    Seq(8),
    Seq(9),
    nullptr,
    nullptr,
    Seq(10),
    Seq(11),
    // 13 months, Tuesday
    nullptr,
    nullptr,
    Seq(10),
    Seq(11),
    nullptr,
    nullptr,
    // 13 months, Thursday
    Seq(12),
    Seq(12),
    nullptr,
    nullptr,
    Seq(13),
    Seq(13),
    // 13 months, Saturday
    Seq(14),
    Seq(14),
    nullptr,
    nullptr,
    Seq(15),
    Seq(14),
};

std::int32_t FirstSabbathOf(std::int32_t year) {
    return DayOnOrBefore(kSaturday, HebrewToAbsolute({7, 1, year}) + 6);
}

}  // namespace

void InitPortionState(PortionState& state, const char* programName) {
    state = PortionState{};
    state.programName = programName;
}

void SetupPortionYear(PortionState& state, std::int32_t year) {
    const bool longCheshvan = LongCheshvan(year);
    const bool shortKislev = ShortKislev(year);
    const std::int32_t lengthClass =
        longCheshvan && !shortKislev ? 2 : (shortKislev && !longCheshvan ? 0 : 1);
    const std::int32_t newYear = HebrewToAbsolute({7, 1, year});
    const std::int32_t weekday = newYear % 7;
    state.firstSabbath = DayOnOrBefore(kSaturday, newYear + 6);
    state.nextYear = year + 1;
    state.nextFirstSabbath = FirstSabbathOf(year + 1);
    const std::int32_t weekdayIndex = weekday == 1 ? 0 : weekday / 2;
    const std::int32_t leap = HebrewLeapYear(year) ? 1 : 0;
    const std::int32_t slot =
        2 * (3 * (weekdayIndex + 4 * leap) + lengthClass) + (state.israel ? 1 : 0);
    state.weekSequence = kYearForms[slot];
    if (state.weekSequence == nullptr) {
        ReportCalendarError(state, "improper sedra year type calculated.");
    }
}

std::int32_t WeekEntry(const PortionState& state, std::int32_t sabbath) {
    return state.weekSequence[(sabbath - state.firstSabbath) / 7];
}

std::int32_t PortionOf(const PortionState& state, std::int32_t sabbath) {
    std::int32_t k = (sabbath - state.firstSabbath) / 7;
    std::int32_t result = state.weekSequence[k];
    while (result == kFestivalSabbath) {
        // A festival Sabbath is known by the portion that comes next; the festival that closes
        // the annual cycle, right before Bereshit, is Vezot Haberakha's.
        ++k;
        result = state.weekSequence[k];
        if (result == 0) result = kVezotHaberakha;
    }
    return result;
}

void ReportCalendarError(const PortionState& state, const char* message) {
    const char* name = state.programName != nullptr ? state.programName : "tavrel-33";
    if (errno == 0) {
        std::fprintf(stderr, "%s: ", name);
    } else {
        std::fprintf(stderr, "%s: %s\n", name, std::strerror(errno));
    }
    std::fprintf(stderr, "%s\n", message);
    errno = 0;
    std::exit(1);
}

}  // namespace tavrel
