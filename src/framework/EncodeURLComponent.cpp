/*
 * Percent-encodes text byte by byte: ASCII letters, digits and -._~ stay, and every other byte
 * becomes % plus two uppercase hex digits.
 */
#include "framework/EncodeURLComponent.h"

std::string EncodeURLComponent(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Unsigned, so a byte above 0x7F still indexes kHex in range: 0xE9 gives %E9.
    auto c = static_cast<unsigned char>(ch);
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}
