// Clock family: today's date on the local clock.
//
// Only the calendar date is offered; the reader never looks at the time of day. The program's
// side reads the machine's local date; the fake returns whatever date a test set.
#pragma once

#include <cstdint>

namespace tavrel {

// A local calendar date in the Gregorian calendar: year (e.g. 2007), month 1 to 12, day 1 to 31.
struct LocalDate {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
};

LocalDate GetLocalDate();

}  // namespace tavrel
