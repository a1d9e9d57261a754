#pragma once

#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "app/PXMLmodule.h"
#include "app/UpdateFile.h"
#include "framework/ShowURL.h"

namespace fuzzcheck {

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
  std::string dv = PXMLmodule::GetPXML(input, "dv").value_or("");
  FUZZ_CHECK(dv.compare(0, file.dv.size(), file.dv) == 0);
  FUZZ_CHECK(CutToCharacters(file.dv, UpdateFile::kMaxDisplayVersionCharacters) == file.dv);
  FUZZ_CHECK(file.dv.size() == dv.size() ||
             CutToCharacters(dv, UpdateFile::kMaxDisplayVersionCharacters + 1).size() >
                 file.dv.size());
  FUZZ_CHECK(file.url.empty() || IsWebAddress(file.url));
  FUZZ_CHECK(file.productUrl.empty() || IsWebAddress(file.productUrl));
  FUZZ_CHECK(file.sv == PXMLmodule::GetPXML(input, "sv").value_or(""));
  file.IsNewer();
  return 0;
}

}  // namespace fuzzcheck
