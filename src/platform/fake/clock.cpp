// Fake clock family: a date a test sets.
#include "platform/clock.h"
#include "platform/fake/fake.h"

namespace tavrel {
namespace {
constexpr LocalDate kDefaultDate{2001, 1, 1};
LocalDate& Today() {
    static LocalDate d = kDefaultDate;
    return d;
}
}  // namespace

LocalDate GetLocalDate() {
    return Today();
}

namespace fake {
void SetLocalDate(std::int32_t year, std::int32_t month, std::int32_t day) {
    Today() = {year, month, day};
}
void ResetClock() {
    Today() = kDefaultDate;
}
}  // namespace fake
}  // namespace tavrel
