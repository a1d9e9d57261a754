#include "app/PXMLmodule.h"

std::optional<std::string> PXMLmodule::GetPXML(std::string_view source, std::string_view tag) {
  // Appended piece by piece: GCC 12 at -O3 takes "<" + string for an
  // overlapping copy (-Wrestrict).
  std::string opening = std::string("<").append(tag).append(">");
  size_t open = source.find(opening);
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view rest = source.substr(open + opening.size());
  std::string closing = std::string("</").append(tag).append(">");
  size_t close = rest.find(closing);
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, close));
}
