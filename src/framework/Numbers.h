#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The program's one real-to-whole rule: cut off the fraction toward zero,
// saturating at the Int32 range; NaN gives 0.
int32_t ToInt32(double value);

// Leading number of a text, as the stored formats write them: optional
// white space (line breaks too), sign, digits, fraction and exponent. Anything unreadable gives 0;
// never depends on the locale and never yields inf or NaN.
double Val(std::string_view text);

// Val converted with ToInt32; the empty text gives 0.
int32_t CLong(std::string_view text);

// Plain decimal text of a whole number.
std::string Str(int64_t value);

// Shortest decimal text that reads back to the same double, locale-free.
std::string StrDouble(double value);

// "True" / "False", as the framework writes Booleans.
std::string BoolText(bool value);

// a + b, held at the ends of the Int32 range instead of wrapping.
int32_t AddClamped(int32_t a, int64_t b);

// Integer division toward zero that never traps (x / 0 gives 0, and
// INT32_MIN / -1 saturates).
int32_t IntDiv(int32_t a, int32_t b);
