#pragma once

#include <cstdint>
#include <string>

namespace Globals {

// A tick count (sixtieths of a second) as days, hours, minutes and seconds:
// "1d 2h 3m 4s". A unit is written only when more than one whole unit
// remains; zero or negative time gives the empty text.
std::string TicksToTime(int32_t ticks);

}  // namespace Globals
