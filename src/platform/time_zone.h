// Time-zone family: the standard-time name of the local zone.
//
// The name is the one the reader tests for the Israel reading custom ("Israel Standard Time" for
// the zone of Jerusalem). The program's side maps the system zone to that naming; the fake returns
// whatever name a test set.
#pragma once

#include <string>

namespace tavrel {

// The local zone's standard-time name in UTF-16, at most 31 units; empty when the zone is unknown.
std::u16string GetStandardTimeName();

}  // namespace tavrel
