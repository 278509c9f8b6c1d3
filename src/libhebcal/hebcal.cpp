// Gregorian and Hebrew calendar arithmetic. See hebcal.h for the conventions.
#include "libhebcal/hebcal.h"

#include "platform/clock.h"

namespace tavrel {
namespace {

constexpr std::int32_t kGregorianMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Where AbsoluteToHebrew starts its month walk, by Gregorian month: a Hebrew month that is never
// after any day of that Gregorian month within the same Hebrew year.
constexpr std::int32_t kHebrewStartMonth[12] = {9, 10, 11, 12, 1, 2, 3, 4, 7, 7, 7, 8};

// Day number of 1 Tishrei of year 1 is HebrewElapsedDays(1) + kHebrewEpochOffset + 1.
constexpr std::int32_t kHebrewEpochOffset = -1373429;

bool GregorianLeapYear(std::int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int32_t GregorianMonthDays(std::int32_t month, std::int32_t year) {
    if (month == 2 && GregorianLeapYear(year)) return 29;
    return kGregorianMonthDays[month - 1];
}

std::int32_t LastMonthOfHebrewYear(std::int32_t year) {
    return HebrewLeapYear(year) ? 13 : 12;
}

}  // namespace

bool HebrewLeapYear(std::int32_t year) {
    return (7 * year + 1) % 19 < 7;
}

std::int32_t GregorianDayOfYear(CalendarDate date) {
    std::int32_t n = date.day + 31 * (date.month - 1);
    if (date.month > 2) {
        n -= (4 * date.month + 23) / 10;
        if (GregorianLeapYear(date.year)) n += 1;
    }
    return n;
}

std::int32_t GregorianToAbsolute(CalendarDate date) {
    const std::int32_t y1 = date.year - 1;
    return GregorianDayOfYear(date) + 365 * y1 + y1 / 4 - y1 / 100 + y1 / 400;
}

CalendarDate AbsoluteToGregorian(std::int32_t day) {
    const std::int32_t d0 = day - 1;
    const std::int32_t q400 = d0 / 146097, d1 = d0 % 146097;
    const std::int32_t q100 = d1 / 36524, d2 = d1 % 36524;
    const std::int32_t q4 = d2 / 1461, d3 = d2 % 1461;
    const std::int32_t q1 = d3 / 365;
    std::int32_t dayOfYear = d3 % 365 + 1;
    std::int32_t year = 400 * q400 + 100 * q100 + 4 * q4 + q1;
    // The four-century and four-year cycles end on a leap day the quotients cannot express.
    if (q100 == 4 || q1 == 4) return {12, 31, year};
    year += 1;
    std::int32_t month = 1;
    while (GregorianMonthDays(month, year) < dayOfYear) {
        dayOfYear -= GregorianMonthDays(month, year);
        ++month;
    }
    return {month, dayOfYear, year};
}

std::int32_t HebrewElapsedDays(std::int32_t year) {
    // Lunar months from the epoch to the molad of Tishrei: 235 in each 19-year cycle, then 12 a
    // year and the leap months of the cycle so far.
    const std::int32_t y = year - 1;
    const std::int32_t months = 235 * (y / 19) + 12 * (y % 19) + (7 * (y % 19) + 1) / 19;
    // A month is 29 days 12 hours 793 parts (1080 parts an hour); the epoch's molad is day 1,
    // 5 hours 204 parts. Split so that nothing overflows 32 bits.
    const std::int32_t parts = 204 + 793 * (months % 1080);
    const std::int32_t hours = 5 + 12 * months + 793 * (months / 1080) + parts / 1080;
    const std::int32_t partsOfDay = parts % 1080 + 1080 * (hours % 24);
    std::int32_t day = 1 + 29 * months + hours / 24;
    // Postponements: a molad at or after noon (18 hours from the evening), and the two rules that
    // keep a year from running 356 or 382 days.
    if (partsOfDay >= 19440 || (day % 7 == 2 && partsOfDay >= 9924 && !HebrewLeapYear(year)) ||
        (day % 7 == 1 && partsOfDay >= 16789 && HebrewLeapYear(year - 1))) {
        day += 1;
    }
    // 1 Tishrei is never a Sunday, Wednesday or Friday.
    if (day % 7 == 0 || day % 7 == 3 || day % 7 == 5) day += 1;
    return day;
}

std::int32_t DaysInHebrewYear(std::int32_t year) {
    return HebrewElapsedDays(year + 1) - HebrewElapsedDays(year);
}

bool LongCheshvan(std::int32_t year) {
    return DaysInHebrewYear(year) % 10 == 5;
}

bool ShortKislev(std::int32_t year) {
    return DaysInHebrewYear(year) % 10 == 3;
}

std::int32_t DaysInHebrewMonth(std::int32_t month, std::int32_t year) {
    switch (month) {
        case 2:
        case 4:
        case 6:
        case 10:
        case 13:
            return 29;
        case 12:
            if (!HebrewLeapYear(year)) return 29;
            break;
        case 8:
            if (!LongCheshvan(year)) return 29;
            break;
        case 9:
            if (ShortKislev(year)) return 29;
            break;
        default:
            break;
    }
    return 30;
}

std::int32_t HebrewToAbsolute(CalendarDate date) {
    std::int32_t t = date.day;
    if (date.month < 7) {
        const std::int32_t last = LastMonthOfHebrewYear(date.year);
        for (std::int32_t m = 7; m <= last; ++m) t += DaysInHebrewMonth(m, date.year);
        for (std::int32_t m = 1; m < date.month; ++m) t += DaysInHebrewMonth(m, date.year);
    } else {
        for (std::int32_t m = 7; m < date.month; ++m) t += DaysInHebrewMonth(m, date.year);
    }
    return t + HebrewElapsedDays(date.year) + kHebrewEpochOffset;
}

CalendarDate AbsoluteToHebrew(std::int32_t day) {
    const CalendarDate g = AbsoluteToGregorian(day);
    std::int32_t month = kHebrewStartMonth[g.month - 1];
    std::int32_t year = g.year + 3760;
    while (day >= HebrewToAbsolute({7, 1, year + 1})) ++year;
    const std::int32_t monthCount = LastMonthOfHebrewYear(year);
    while (day > HebrewToAbsolute({month, DaysInHebrewMonth(month, year), year})) {
        month = month % monthCount + 1;
    }
    return {month, day - HebrewToAbsolute({month, 1, year}) + 1, year};
}

std::int32_t DayOnOrBefore(std::int32_t weekday, std::int32_t day) {
    return day - (day - weekday) % 7;
}

CalendarDate LocalToday() {
    const LocalDate d = GetLocalDate();
    return {d.month, d.day, d.year};
}

}  // namespace tavrel
