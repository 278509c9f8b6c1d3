// Fake time-zone family: a name a test sets.
#include "platform/time_zone.h"
#include "platform/fake/fake.h"

#include <cstddef>
#include <utility>

namespace tavrel {
namespace {
constexpr std::size_t kMaxNameUnits = 31;
const char16_t kDefaultName[] = u"GMT Standard Time";
std::u16string& Name() {
    static std::u16string n = kDefaultName;
    return n;
}
}  // namespace

std::u16string GetStandardTimeName() {
    return Name();
}

namespace fake {
void SetStandardTimeName(std::u16string name) {
    if (name.size() > kMaxNameUnits) name.resize(kMaxNameUnits);
    Name() = std::move(name);
}
void ResetTimeZone() {
    Name() = kDefaultName;
}
}  // namespace fake
}  // namespace tavrel
