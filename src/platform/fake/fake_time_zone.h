// Test controls of the fake time-zone family.
#pragma once

#include <string>

namespace tavrel::fake {

// Sets the standard-time name GetStandardTimeName returns (kept to 31 units, as the system does).
void SetStandardTimeName(std::u16string name);
// Back to the default name, "GMT Standard Time".
void ResetTimeZone();

}  // namespace tavrel::fake
