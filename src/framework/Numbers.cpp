/*
 * Number conversion that never depends on the locale, and Int32 arithmetic that saturates instead
 * of wrapping. Val scans the leading number by hand and hands exactly that span to
 * std::from_chars; CLong chains Val into ToInt32.
 */
#include "framework/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

int32_t ToInt32(double value) {
  if (std::isnan(value)) return 0;
  // The bounds are tested in double before the cast, which would be undefined out of range.
  // 2147483647.5 gives the maximum, and -2.7 gives -2.
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);  // truncates toward zero
}

double Val(std::string_view text) {
  size_t i = 0;
  // Any white space, line breaks too: a hand-written file may put the
  // number on a line of its own.
  while (i < text.size() &&
         std::string_view(" \t\n\r\v\f").find(text[i]) != std::string_view::npos) {
    ++i;
  }
  size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // A sign or a point with no digit, such as "-." or "e5", reads 0.
  if (digits == 0) return 0.0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++expDigits;
    // An exponent without digits is left off, so "3e" and "3e+" read 3.
    if (expDigits > 0) end = j;
  }
  std::string_view number = text.substr(start, end - start);
  // from_chars does not accept a leading plus, so it is dropped here.
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  double result = 0.0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), result);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Too large gives the largest finite value of its sign, too small 0.
    bool tiny =
        number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
    if (tiny) return 0.0;
    return number[0] == '-' ? -std::numeric_limits<double>::max()
                            : std::numeric_limits<double>::max();
  }
  if (ec != std::errc() || !std::isfinite(result)) return 0.0;
  return result;
}

int32_t CLong(std::string_view text) {
  return ToInt32(Val(text));
}

std::string Str(int64_t value) {
  return std::to_string(value);
}

std::string StrDouble(double value) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, ptr);
}

std::string BoolText(bool value) {
  return value ? "True" : "False";
}

int32_t IntDiv(int32_t a, int32_t b) {
  if (b == 0) return 0;
  // The only quotient that does not fit Int32 is clamped rather than trapping.
  if (a == std::numeric_limits<int32_t>::min() && b == -1) {
    return std::numeric_limits<int32_t>::max();
  }
  return a / b;
}

int32_t AddClamped(int32_t a, int64_t b) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // b itself may lie anywhere; clamp it first so the sum cannot overflow.
  int64_t sum = static_cast<int64_t>(a) + std::clamp(b, 2 * kMin, 2 * kMax);
  return static_cast<int32_t>(std::clamp(sum, kMin, kMax));
}
