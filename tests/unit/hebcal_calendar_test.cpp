// Gregorian and Hebrew calendar arithmetic: fixed dates, then whole-range invariants.
#include <gtest/gtest.h>

#include "libhebcal/hebcal.h"
#include "platform/fake/fake.h"

namespace tavrel {
namespace {

// Compares field by field, so two spellings of the same day, such as 30 February and 1 March,
// count as different.
bool SameDate(CalendarDate a, CalendarDate b) {
    return a.month == b.month && a.day == b.day && a.year == b.year;
}

::testing::AssertionResult DateIs(CalendarDate actual, CalendarDate expected) {
    // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both dates when they
    // differ.
    if (SameDate(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << actual.month << "/" << actual.day << "/" << actual.year << ", expected "
           << expected.month << "/" << expected.day << "/" << expected.year;
}

// Day 1 is 1 January of year 1. The last days of cycles are the risky ones: 31 December 2000 is
// 730485 = 5 x 146097, an exact multiple of the 400-year cycle, where a plain division would
// already land in 2001.
TEST(HebcalGregorian, DayNumbersAndRoundTrips) {
    struct Row {
        const char* name;
        CalendarDate date;
        // Zero can serve as the marker because the dates in this table have day numbers of 1 or
        // more.
        std::int32_t absolute;  // 0 = only the round trip is checked
    } rows[] = {
        {"1 January 1", {1, 1, 1}, 1},
        {"1 January 2000", {1, 1, 2000}, 730120},
        {"29 February 2000", {2, 29, 2000}, 730179},
        {"31 December 2000 (end of a 400-year cycle)", {12, 31, 2000}, 730485},
        {"31 December 2004 (end of a 4-year cycle)", {12, 31, 2004}, 0},
        {"1 March 1900 (no leap day)", {3, 1, 1900}, 0},
        {"31 December 1 (365th day)", {12, 31, 1}, 365},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::int32_t a = GregorianToAbsolute(r.date);
        if (r.absolute != 0) {
            EXPECT_EQ(a, r.absolute);
        }
        EXPECT_TRUE(DateIs(AbsoluteToGregorian(a), r.date));
    }
    // 2000 is divisible by 400 and so a leap year, while 1900 is divisible by 100 only and is not.
    // 1 March 2004 is 31 + 29 + 1 = 61.
    EXPECT_EQ(GregorianDayOfYear({12, 31, 2000}), 366);
    EXPECT_EQ(GregorianDayOfYear({12, 31, 1900}), 365);
    EXPECT_EQ(GregorianDayOfYear({3, 1, 2004}), 61);
}

// Months are numbered from Nisan = 1, but the year number changes at Tishrei = 7. Months 1 to 6
// therefore close a year: 29 Elul 5784 is {6, 29, 5784} and the next day is {7, 1, 5785}. The rows
// lie on both sides of that change and of 1 January.
TEST(HebcalHebrew, KnownDates) {
    struct Row {
        const char* name;
        CalendarDate gregorian;
        CalendarDate hebrew;
    } rows[] = {
        {"17 Tammuz 5767", {7, 3, 2007}, {4, 17, 5767}},
        {"1 Tishrei 5767", {9, 23, 2006}, {7, 1, 5767}},
        {"1 Tishrei 5768", {9, 13, 2007}, {7, 1, 5768}},
        {"1 Tishrei 5785", {10, 3, 2024}, {7, 1, 5785}},
        {"13 Adar II 5768", {3, 20, 2008}, {13, 13, 5768}},
        {"Av in early September", {9, 1, 2024}, {5, 28, 5784}},
        {"Elul in September, the year before", {9, 10, 2024}, {6, 7, 5784}},
        {"last day of Elul, in October", {10, 2, 2024}, {6, 29, 5784}},
        {"12 September 2007, day before the new year", {9, 12, 2007}, {6, 29, 5767}},
        {"Kislev in January", {1, 1, 1987}, {9, 30, 5747}},
        {"Tevet on 1 January", {1, 1, 2025}, {10, 1, 5785}},
        {"Adar I of a leap year", {2, 10, 2024}, {12, 1, 5784}},
        {"Adar of a common year", {3, 13, 2025}, {12, 13, 5785}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The day number is the link between the calendars, so each row checks the Hebrew
        // conversion in both directions against the same number.
        const std::int32_t a = GregorianToAbsolute(r.gregorian);
        EXPECT_TRUE(DateIs(AbsoluteToHebrew(a), r.hebrew));
        EXPECT_EQ(HebrewToAbsolute(r.hebrew), a);
    }
    // The remainder by 7 is the weekday, with Sunday as 0.
    EXPECT_EQ(GregorianToAbsolute({7, 3, 2007}) % 7, 2);  // a Tuesday
    // The first Hebrew year starts long before 1 January 1, so day numbers can be negative.
    EXPECT_EQ(HebrewToAbsolute({7, 1, 1}), -1373427);
    EXPECT_EQ(HebrewElapsedDays(1), 1);
}

// Only months 8 and 9 vary with the length of the year. 5767 is a common year with both at 30
// days, 354 + 1 = 355. 5768 is a leap year with both at 29, 384 - 1 = 383.
TEST(HebcalHebrew, YearAndMonthLengths) {
    EXPECT_EQ(DaysInHebrewYear(5767), 355);
    EXPECT_TRUE(LongCheshvan(5767));
    EXPECT_FALSE(ShortKislev(5767));
    EXPECT_EQ(DaysInHebrewMonth(8, 5767), 30);
    EXPECT_EQ(DaysInHebrewMonth(9, 5767), 30);

    EXPECT_EQ(DaysInHebrewYear(5768), 383);
    EXPECT_TRUE(HebrewLeapYear(5768));
    EXPECT_TRUE(ShortKislev(5768));
    EXPECT_EQ(DaysInHebrewMonth(8, 5768), 29);
    EXPECT_EQ(DaysInHebrewMonth(9, 5768), 29);
    EXPECT_EQ(DaysInHebrewMonth(12, 5768), 30);  // Adar I
    EXPECT_EQ(DaysInHebrewMonth(13, 5768), 29);  // Adar II

    EXPECT_FALSE(HebrewLeapYear(5767));
    EXPECT_EQ(DaysInHebrewMonth(12, 5767), 29);  // Adar of a common year
}

// Adding 6 turns "on or before" into "on or after". Sunday 1 July + 6 is the Sabbath of 7 July
// itself, and 7 July + 6 = 13 July still goes back to the 7th. From 8 July the answer moves on a
// week.
TEST(HebcalHebrew, DayOnOrBeforeFindsTheComingSabbath) {
    const std::int32_t sabbath = GregorianToAbsolute({7, 7, 2007});
    for (std::int32_t day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(DayOnOrBefore(kSaturday, GregorianToAbsolute({7, day, 2007}) + 6), sabbath);
    }
    EXPECT_EQ(DayOnOrBefore(kSaturday, GregorianToAbsolute({7, 8, 2007}) + 6), sabbath + 7);
    EXPECT_EQ(DayOnOrBefore(kSunday, sabbath), sabbath - 6);
}

TEST(HebcalHebrew, LocalTodayReadsTheClock) {
    // The fake clock takes year, month, day, whereas CalendarDate holds month, day, year.
    fake::SetLocalDate(2007, 7, 3);
    EXPECT_TRUE(DateIs(LocalToday(), {7, 3, 2007}));
    fake::ResetClock();
}

// Every Hebrew year whose days fall in 1600-2400: new-year weekday, length and leap status.
TEST(HebcalInvariants, HebrewYearsFrom1600To2400) {
    // 1 January 1600 falls in 5360 and 31 December 2400 in 6161.
    for (std::int32_t y = 5360; y <= 6161; ++y) {
        SCOPED_TRACE(y);
        // The new year is never on a Sunday, Wednesday or Friday, which are the remainders 0, 3
        // and 5.
        const std::int32_t weekday = HebrewToAbsolute({7, 1, y}) % 7;
        EXPECT_NE(weekday, 0);
        EXPECT_NE(weekday, 3);
        EXPECT_NE(weekday, 5);
        const std::int32_t length = DaysInHebrewYear(y);
        // A leap year has a 30-day month more, so its three possible lengths are those of a common
        // year plus 30.
        if (HebrewLeapYear(y)) {
            EXPECT_TRUE(length == 383 || length == 384 || length == 385) << length;
        } else {
            EXPECT_TRUE(length == 353 || length == 354 || length == 355) << length;
        }
        // The month lengths have to add up to the year length, or the conversions would leave a
        // gap or an overlap before the next new year.
        std::int32_t sum = 0;
        for (std::int32_t m = 1; m <= (HebrewLeapYear(y) ? 13 : 12); ++m) {
            sum += DaysInHebrewMonth(m, y);
        }
        EXPECT_EQ(sum, length);
    }
}

// Every day of 1600-2400: both conversions are inverse and give valid, consecutive dates.
TEST(HebcalInvariants, EveryDayFrom1600To2400) {
    const std::int32_t first = GregorianToAbsolute({1, 1, 1600});
    const std::int32_t last = GregorianToAbsolute({12, 31, 2400});
    // Starting from the day before the range lets the first pass compare with a predecessor too.
    CalendarDate prevG = AbsoluteToGregorian(first - 1);
    CalendarDate prevH = AbsoluteToHebrew(first - 1);
    int failures = 0;
    // Stops after ten failures, since one common error could otherwise report most of about
    // 292,000 days.
    for (std::int32_t a = first; a <= last && failures < 10; ++a) {
        const CalendarDate g = AbsoluteToGregorian(a);
        const CalendarDate h = AbsoluteToHebrew(a);
        // Accepts the next day of the same month, the first of the next month, or 1 January after
        // December. It does not check that the old month was complete; a skipped day is caught by
        // the round trip below.
        const bool gNext =
            (g.day == prevG.day + 1 && g.month == prevG.month && g.year == prevG.year) ||
            (g.day == 1 && (g.month == prevG.month + 1 ||
                            (g.month == 1 && prevG.month == 12 && g.year == prevG.year + 1)));
        const bool hValid = h.day >= 1 && h.day <= DaysInHebrewMonth(h.month, h.year) &&
                            h.month >= 1 && h.month <= (HebrewLeapYear(h.year) ? 13 : 12);
        // Any day 1 is accepted because the month number does not simply rise by one: month 1
        // follows 12 in a common year and 13 in a leap year. The round trip settles which month it
        // has to be.
        const bool hNext = (h.day == prevH.day + 1 && h.month == prevH.month) || h.day == 1;
        if (GregorianToAbsolute(g) != a || !gNext || HebrewToAbsolute(h) != a || !hValid ||
            !hNext) {
            ADD_FAILURE() << "day " << a << ": " << g.month << "/" << g.day << "/" << g.year
                          << " = Hebrew " << h.month << "/" << h.day << "/" << h.year;
            ++failures;
        }
        prevG = g;
        prevH = h;
    }
}

}  // namespace
}  // namespace tavrel
