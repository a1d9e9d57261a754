#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "FuzzCheck.h"
#include "app/PXMLmodule.h"
#include "app/UpdateFile.h"
#include "framework/ShowURL.h"

namespace fuzzcheck {

// The number of characters of text when it is well-formed UTF-8 (every
// sequence decodes to a scalar value in its shortest form), else -1.
inline long WellFormedCharacters(const std::string& text) {
  long characters = 0;
  for (size_t i = 0; i < text.size(); ++characters) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = lead < 0x80       ? 1
                    : lead >> 5 == 6  ? 2
                    : lead >> 4 == 14 ? 3
                    : lead >> 3 == 30 ? 4
                                      : 0;
    if (length == 0 || i + length > text.size()) return -1;
    uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return -1;
      value = value << 6 | (byte(i + k) & 0x3F);
    }
    static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return -1;
    }
    i += length;
  }
  return characters;
}

// Any text from the network: each field is what stands between its first
// opening tag and the next closing tag; what is kept of it is safe to show
// and to follow.
inline int UpdateFileRead(const uint8_t* data, size_t size) {
  std::string input = Bytes(data, size);
  for (const std::string tag : {"sv", "dv", "note", "url", "product_url"}) {
    std::string opening = "<" + tag + ">", closing = "</" + tag + ">";
    std::optional<std::string> value = PXMLmodule::GetPXML(input, tag);
    size_t open = input.find(opening);
    if (value) {
      FUZZ_CHECK(input.compare(open, opening.size() + value->size() + closing.size(),
                               opening + *value + closing) == 0);
      FUZZ_CHECK(value->find(closing) == std::string::npos);
    } else {
      FUZZ_CHECK(open == std::string::npos ||
                 input.find(closing, open + opening.size()) == std::string::npos);
    }
  }
  UpdateFile file = UpdateFile::Read(input);
  // Text that is shown or kept is well-formed and short, whatever came; a
  // well-formed value keeps its start, and all of it when it is short.
  const long kMost = static_cast<long>(UpdateFile::kMaxDisplayVersionCharacters);
  for (const auto& [tag, kept] : {std::pair<std::string, const std::string&>{"dv", file.dv},
                                  std::pair<std::string, const std::string&>{"sv", file.sv}}) {
    std::string value = PXMLmodule::GetPXML(input, tag).value_or("");
    long characters = WellFormedCharacters(kept);
    FUZZ_CHECK(characters >= 0 && characters <= kMost);
    long valueCharacters = WellFormedCharacters(value);
    if (valueCharacters >= 0) {
      FUZZ_CHECK(value.compare(0, kept.size(), kept) == 0);
      FUZZ_CHECK(characters == std::min(valueCharacters, kMost));
    }
  }
  FUZZ_CHECK(file.url.empty() || IsWebAddress(file.url));
  FUZZ_CHECK(file.productUrl.empty() || IsWebAddress(file.productUrl));
  file.IsNewer();
  return 0;
}

}  // namespace fuzzcheck
