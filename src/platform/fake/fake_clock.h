// Test controls of the fake clock family.
#pragma once

#include <cstdint>

namespace tavrel::fake {

// Sets the date GetLocalDate returns until the next call or reset.
void SetLocalDate(std::int32_t year, std::int32_t month, std::int32_t day);
// Back to the fixed default date, Monday 1 January 2001.
void ResetClock();

}  // namespace tavrel::fake
