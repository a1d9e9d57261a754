/*
 * Prints the number with seven fixed decimals, then trims trailing zeros, a bare point and leading
 * zeros: 0.5 becomes ".5" and -0.25 becomes "-.25".
 */
#include "storage/StrLong.h"

#include <charconv>
#include <cmath>

std::string StrLong(double x) {
  if (!std::isfinite(x)) return "";
  char buffer[400];  // the largest double has 309 digits
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 7);
  if (ec != std::errc()) return "";
  std::string text(buffer, end);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  bool negative = text[0] == '-';
  size_t first = text.find_first_not_of('0', negative ? 1 : 0);
  // Only zeros were left, as happens with 1e-8 or -0.0, so the result is empty.
  if (first == std::string::npos) return "";
  std::string out = negative ? "-" : "";
  out.append(text, first, std::string::npos);
  return out;
}
