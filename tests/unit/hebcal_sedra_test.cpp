// The weekly portion of a Sabbath: fixed weeks of real years, the cross-check against libhdate
// over five centuries in both customs, and the internal-error report.
#include <gtest/gtest.h>
#include <hdate.h>

#include <cerrno>

#include "libhebcal/hebcal.h"
#include "libhebcal/sedra.h"

namespace tavrel {
namespace {

PortionState StateFor(bool israel, std::int32_t hebrewYear) {
    PortionState state;
    InitPortionState(state, "tavrel-test");
    state.israel = israel;
    SetupPortionYear(state, hebrewYear);
    return state;
}

TEST(HebcalSedra, PortionsOfKnownSabbaths) {
    struct Row {
        const char* name;
        bool israel;
        CalendarDate sabbath;
        std::int32_t entry;    // what the year's sequence holds
        std::int32_t portion;  // what PortionOf gives
    } rows[] = {
        {"5767 diaspora, Bamidbar", false, {5, 19, 2007}, 33, 33},
        {"5767 diaspora, Naso", false, {5, 26, 2007}, 34, 34},
        {"5767 diaspora, Chukat", false, {6, 23, 2007}, 38, 38},
        {"5767 diaspora, Balak", false, {6, 30, 2007}, 39, 39},
        {"5767 diaspora, Matot-Masei", false, {7, 14, 2007}, -41, -41},
        {"5780 diaspora, second day of Shavuot", false, {5, 30, 2020}, -1, 34},
        {"5780 diaspora, Chukat-Balak", false, {7, 4, 2020}, -38, -38},
        {"5780 Israel, Naso", true, {5, 30, 2020}, 34, 34},
        {"5780 Israel, Behaalotecha", true, {6, 6, 2020}, 35, 35},
        {"5780 Israel, Chukat", true, {6, 27, 2020}, 38, 38},
        {"5780 Israel, Balak", true, {7, 4, 2020}, 39, 39},
        // 5781: 12 months, 1 Tishrei on a Saturday, deficient; the new year is slot 0.
        {"5781 Rosh Hashana on the Sabbath", false, {9, 19, 2020}, -1, 52},
        // 5778: 12 months, Thursday, regular; slots 1 and 2 are festivals before Bereshit.
        {"5778 diaspora, Yom Kippur", false, {9, 30, 2017}, -1, 53},
        {"5778 diaspora, Sukkot", false, {10, 7, 2017}, -1, 53},
        {"5778 Israel, Sukkot", true, {10, 7, 2017}, -1, 53},
        {"5778 Bereshit", false, {10, 14, 2017}, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::int32_t s = GregorianToAbsolute(r.sabbath);
        ASSERT_EQ(s % 7, kSaturday);
        const PortionState state = StateFor(r.israel, AbsoluteToHebrew(s).year);
        EXPECT_EQ(WeekEntry(state, s), r.entry);
        EXPECT_EQ(PortionOf(state, s), r.portion);
    }
}

TEST(HebcalSedra, SetupFindsTheYearsFirstSabbaths) {
    const PortionState state = StateFor(false, 5768);  // 1 Tishrei 5768: Thursday 13 Sep 2007
    EXPECT_EQ(state.firstSabbath, GregorianToAbsolute({9, 15, 2007}));
    EXPECT_EQ(state.nextYear, 5769);
    EXPECT_EQ(state.nextFirstSabbath, GregorianToAbsolute({10, 4, 2008}));  // 1 Tishrei 5769 + 4
    // A year starting on a Saturday has that day as its first Sabbath.
    EXPECT_EQ(StateFor(false, 5781).firstSabbath, GregorianToAbsolute({9, 19, 2020}));
}

// libhdate numbers portions from 1 (Bereshit) to 54 (Vezot Haberakha), double portions 55 to 61
// in the order of kDoublePortionFirsts, and 0 for a Sabbath without a portion, except that a
// Sabbath on 22 Tishrei (right before Bereshit) is 54 where the week sequences hold -1.
std::int32_t LibhdateNumber(std::int32_t entry, CalendarDate hebrew) {
    if (entry >= 0) return entry + 1;
    if (entry == kFestivalSabbath) return hebrew.month == 7 && hebrew.day == 22 ? 54 : 0;
    for (int i = 0; i < 7; ++i) {
        if (kDoublePortionFirsts[i] == -entry) return 55 + i;
    }
    return -1000;  // not a valid entry
}

// libhdate's months: 1 Tishrei ... 6 Adar of a common year, 7 Nisan ... 12 Elul, 13 Adar I and
// 14 Adar II of a leap year.
std::int32_t LibhdateMonth(CalendarDate hebrew) {
    if (hebrew.month == 13) return 14;
    if (hebrew.month == 12) return HebrewLeapYear(hebrew.year) ? 13 : 6;
    return hebrew.month >= 7 ? hebrew.month - 6 : hebrew.month + 6;
}

struct Libhdate {
    hdate_struct h;
    void Set(std::int32_t absolute) {
        const CalendarDate g = AbsoluteToGregorian(absolute);
        hdate_set_gdate(&h, g.day, g.month, g.year);
    }
};

TEST(HebcalSedra, AgreesWithLibhdateEverySabbathFrom1900To2400) {
    const std::int32_t first = DayOnOrBefore(kSaturday, GregorianToAbsolute({1, 1, 1900}) + 6);
    const std::int32_t last = GregorianToAbsolute({12, 31, 2400});
    Libhdate lib;
    for (bool israel : {false, true}) {
        SCOPED_TRACE(israel ? "Israel" : "diaspora");
        int failures = 0;
        int sabbaths = 0;
        for (std::int32_t s = first; s <= last && failures < 10; s += 7) {
            ++sabbaths;
            const CalendarDate hebrew = AbsoluteToHebrew(s);
            const PortionState state = StateFor(israel, hebrew.year);
            const std::int32_t entry = WeekEntry(state, s);
            lib.Set(s);
            const int libNumber = hdate_get_parasha(&lib.h, israel ? 0 : 1);
            const bool sameDate = lib.h.hd_day == hebrew.day &&
                                  lib.h.hd_mon == LibhdateMonth(hebrew) &&
                                  lib.h.hd_year == hebrew.year;
            // A festival Sabbath gives the next portion read, or 53 when that is Bereshit.
            std::int32_t t = s;
            int next = libNumber;
            while (next == 0) {
                t += 7;
                lib.Set(t);
                next = hdate_get_parasha(&lib.h, israel ? 0 : 1);
            }
            const std::int32_t expectedPortion =
                next == 54 || (t != s && next == 1)
                    ? 53
                    : (next >= 55 ? -kDoublePortionFirsts[next - 55] : next - 1);
            if (!sameDate || libNumber != LibhdateNumber(entry, hebrew) ||
                PortionOf(state, s) != expectedPortion) {
                const CalendarDate g = AbsoluteToGregorian(s);
                ADD_FAILURE() << g.year << "-" << g.month << "-" << g.day << " (" << hebrew.day
                              << "/" << hebrew.month << "/" << hebrew.year << "): entry " << entry
                              << ", portion " << PortionOf(state, s) << ", libhdate " << libNumber
                              << " on " << lib.h.hd_day << "/" << lib.h.hd_mon;
                ++failures;
            }
        }
        EXPECT_GT(sabbaths, 26000);
    }
}

TEST(HebcalSedraDeathTest, ReportCalendarErrorWritesAndExits) {
    PortionState state;
    InitPortionState(state, "tavrel-test");
    EXPECT_EXIT(
        {
            errno = 0;
            ReportCalendarError(state, "improper sedra year type calculated.");
        },
        ::testing::ExitedWithCode(1), "^tavrel-test: improper sedra year type calculated\\.\n$");
    EXPECT_EXIT(
        {
            errno = ENOENT;
            ReportCalendarError(state, "improper sedra year type calculated.");
        },
        ::testing::ExitedWithCode(1),
        "^tavrel-test: No such file or directory\nimproper sedra year type calculated\\.\n$");
}

}  // namespace
}  // namespace tavrel
