/*
 * Turns the update file's text into an UpdateFile: each field is its tag's text or empty, both
 * version texts are cut for display, and an address is kept only when IsWebAddress accepts it.
 */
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
  file.sv = CutToCharacters(Field(content, "sv"), kMaxDisplayVersionCharacters);
  file.dv = CutToCharacters(Field(content, "dv"), kMaxDisplayVersionCharacters);
  file.note = Field(content, "note");
  file.url = WebAddressOrEmpty(Field(content, "url"));
  file.productUrl = WebAddressOrEmpty(Field(content, "product_url"));
  return file;
}

// The build is compared as the number read from sv, not as text.
bool UpdateFile::IsNewer() const {
  return Val(sv) > AppInfo::kSourceVersion;
}
