#include "framework/CutToCharacters.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return c >= low && c <= high;
}

// The length of the well-formed character at text[i], or 0 when there is
// none; then *bad is how many bytes the one replacement stands for (the
// longest start of a character, at least one byte).
size_t CharacterAt(std::string_view text, size_t i, size_t* bad) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = at(i);
  *bad = 1;
  if (lead < 0x80) return 1;
  size_t length = 0;
  // The second byte's range depends on the lead: this keeps out overlong
  // forms, surrogates and values past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    if (i + k >= text.size() ||
        !IsContinuation(at(i + k), k == 1 ? low : 0x80, k == 1 ? high : 0xBF)) {
      *bad = k;
      return 0;
    }
  }
  return length;
}

}  // namespace

std::string CutToCharacters(std::string_view text, size_t n) {
  std::string out;
  size_t i = 0;
  for (size_t characters = 0; characters < n && i < text.size(); ++characters) {
    size_t bad = 0;
    size_t length = CharacterAt(text, i, &bad);
    if (length > 0) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out.append(kReplacement);
      i += bad;
    }
  }
  return out;
}
