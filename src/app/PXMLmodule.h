#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reads tagged fields out of free text: <tag>value</tag>, no nesting, no
// escapes, anything around them ignored.
namespace PXMLmodule {

// The text between the first "<tag>" and the first "</tag>" after it,
// exactly as it stands (blanks and line breaks kept). None when either tag
// is missing. Tags are matched with regard to case.
std::optional<std::string> GetPXML(std::string_view source, std::string_view tag);

}  // namespace PXMLmodule
