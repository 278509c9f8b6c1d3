// Gregorian and arithmetic Hebrew calendar arithmetic over a running count of days.
//
// Everything here is stateless integer arithmetic on signed 32-bit values: `/` truncates toward
// zero and `%` takes the sign of the dividend, as C++ defines them, and no result is cached. Dates
// meet through the absolute day number: day 1 is Monday 1 January of year 1 (proleptic
// Gregorian), and a day's weekday is its number mod 7 (0 Sunday ... 6 Saturday). The only
// outside input is LocalToday, which asks the platform's clock family.
#pragma once

#include <cstdint>

namespace tavrel {

// A date of either calendar: month, day, year. Gregorian months run 1 to 12; Hebrew months are
// numbered from Nisan (1 Nisan ... 6 Elul, 7 Tishrei, 8 Cheshvan, 9 Kislev, 10 Tevet, 11 Shevat,
// 12 Adar or Adar I, 13 Adar II), and a Hebrew year starts on 1 Tishrei.
struct CalendarDate {
    std::int32_t month;
    std::int32_t day;
    std::int32_t year;
};

inline constexpr std::int32_t kSunday = 0;
inline constexpr std::int32_t kSaturday = 6;

// A Hebrew year has 13 months when (7y + 1) mod 19 < 7.
bool HebrewLeapYear(std::int32_t year);

// 1-based day of the year of a Gregorian date.
std::int32_t GregorianDayOfYear(CalendarDate date);
// Day number of a Gregorian date of year 1 or later.
std::int32_t GregorianToAbsolute(CalendarDate date);
// Gregorian date of a day number of 1 or more.
CalendarDate AbsoluteToGregorian(std::int32_t day);

// Days from the Hebrew epoch to 1 Tishrei of `year` (1 for year 1), with the molad and the
// postponement rules; 1 Tishrei never falls on a Sunday, Wednesday or Friday.
std::int32_t HebrewElapsedDays(std::int32_t year);
// 353, 354 or 355 days in a common year, 383, 384 or 385 in a leap year.
std::int32_t DaysInHebrewYear(std::int32_t year);
// Cheshvan has 30 days (the year is complete: 355 or 385 days).
bool LongCheshvan(std::int32_t year);
// Kislev has 29 days (the year is deficient: 353 or 383 days).
bool ShortKislev(std::int32_t year);
// 29 or 30.
std::int32_t DaysInHebrewMonth(std::int32_t month, std::int32_t year);
// Day number of a Hebrew date (1 Tishrei of year 1 is day -1373427).
std::int32_t HebrewToAbsolute(CalendarDate date);
// Hebrew date of a day number of 1 or more.
CalendarDate AbsoluteToHebrew(std::int32_t day);

// The latest day on or before `day` whose weekday is `weekday` (0 to 6), for positive day
// numbers. DayOnOrBefore(kSaturday, day + 6) is the coming Sabbath, or `day` itself on a Saturday.
std::int32_t DayOnOrBefore(std::int32_t weekday, std::int32_t day);

// Today's Gregorian date from the local clock.
CalendarDate LocalToday();

}  // namespace tavrel
