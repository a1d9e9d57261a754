#include "app/UpdateFile.h"

#include "app/PXMLmodule.h"
#include "framework/AppInfo.h"
#include "framework/Numbers.h"
#include "framework/ShowURL.h"

namespace {

std::string Field(const std::string& content, const char* tag) {
  return PXMLmodule::GetPXML(content, tag).value_or(std::string());
}

std::string WebAddressOrEmpty(std::string address) {
  return IsWebAddress(address) ? address : std::string();
}

}  // namespace

UpdateFile UpdateFile::Read(const std::string& content) {
  UpdateFile file;
  file.sv = Field(content, "sv");
  file.dv = CutToCharacters(Field(content, "dv"), kMaxDisplayVersionCharacters);
  file.note = Field(content, "note");
  file.url = WebAddressOrEmpty(Field(content, "url"));
  file.productUrl = WebAddressOrEmpty(Field(content, "product_url"));
  return file;
}

bool UpdateFile::IsNewer() const {
  return Val(sv) > AppInfo::kSourceVersion;
}

std::string CutToCharacters(const std::string& text, size_t n) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes belong to the character before them.
    bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && ++characters > n) return text.substr(0, i);
  }
  return text;
}
