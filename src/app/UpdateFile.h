#pragma once

#include <string>

// The fields of the update file the maker's server offers. What comes from
// the network is kept only in a form that is safe to show and to follow.
struct UpdateFile {
  static constexpr size_t kMaxDisplayVersionCharacters = 64;

  std::string sv;          // the newest version's build number, as text
  std::string dv;          // its name for display, cut to 64 characters
  std::string note;        // read, not used
  std::string url;         // the next update file's address, or empty
  std::string productUrl;  // the homepage's address, or empty

  // Missing fields read as empty; an address that is not an absolute http
  // or https address with a host reads as empty too.
  static UpdateFile Read(const std::string& content);

  // Whether sv names a newer build than this program's.
  bool IsNewer() const;
};

// At most n characters of UTF-8 text, never cutting one in half.
std::string CutToCharacters(const std::string& text, size_t n);
