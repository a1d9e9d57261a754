/*
 * Formats a tick count as text by dividing out days, hours, minutes and seconds in turn, largest
 * unit first.
 */
#include "board/Globals.h"

#include "framework/Numbers.h"

std::string Globals::TicksToTime(int32_t ticks) {
  struct Unit {
    int32_t ticks;
    const char* suffix;
  };
  static constexpr Unit kUnits[] = {{5184000, "d"}, {216000, "h"}, {3600, "m"}, {60, "s"}};
  std::string text;
  for (const Unit& u : kUnits) {
    // The test is strictly greater, so exactly 60 ticks gives the empty text and 3600 ticks gives
    // "60s".
    if (ticks > u.ticks) {
      if (!text.empty()) text += ' ';
      text += Str(ticks / u.ticks) + u.suffix;
      ticks %= u.ticks;
    }
  }
  return text;
}
