#pragma once

#include <string>

#include "framework/CutToCharacters.h"

// The fields of the update file the maker's server offers. What comes from
// the network is kept only in a form that is safe to show and to follow.
struct UpdateFile {
  // The version texts are cut to this many characters.
  static constexpr size_t kMaxDisplayVersionCharacters = kMaxShownDownloadedCharacters;

  std::string sv;          // the newest version's build number, as text, cut like dv
  std::string dv;          // its name for display, cut
  std::string note;        // read, not used
  std::string url;         // the next update file's address, or empty
  std::string productUrl;  // the homepage's address, or empty

  // Missing fields read as empty; an address that is not an absolute http
  // or https address with a host reads as empty too.
  static UpdateFile Read(const std::string& content);

  // Whether sv names a newer build than this program's.
  bool IsNewer() const;
};
