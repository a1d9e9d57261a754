#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Outside bytes made fit to show: read as UTF-8, each stretch of bytes that
// begins no well-formed character becoming one U+FFFD, then cut to at most
// n characters. The result is always well-formed UTF-8, so what is shown
// is exactly what was counted. Reads no more of the input than it keeps.
std::string CutToCharacters(std::string_view text, size_t n);

// Downloaded text is shown no longer than this.
inline constexpr size_t kMaxShownDownloadedCharacters = 64;
