#pragma once

#include <string>

// Number to text as the stored records write numbers: no leading zero, up
// to seven decimals rounded, no trailing zeros or point; 0 (or anything
// that rounds to it) is "". Kept apart so that the keyed list needs
// nothing of the preferences file.
std::string StrLong(double x);
