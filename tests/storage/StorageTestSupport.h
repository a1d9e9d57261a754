/*
 * Helpers for storage tests: Hex builds a byte string from hexadecimal text, and MessageCatcher
 * collects message box texts while it exists.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Dialogs.h"

// Bytes from hexadecimal pairs, blanks ignored: Hex("01 02 6C").
inline std::string Hex(const std::string& text) {
  std::string bytes;
  int nibbles = 0, value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    // Any non-hex character is skipped. Every two digits make one byte, for example "6C" gives
    // 6*16+12=108.
    if (digit < 0) continue;
    value = value * 16 + digit;
    if (++nibbles == 2) {
      bytes.push_back(static_cast<char>(value));
      nibbles = value = 0;
    }
  }
  return bytes;
}

// Answers every message box and keeps its text.
class MessageCatcher {
 public:
  MessageCatcher() {
    // Removed again by the destructor, so the catcher's lifetime bounds the collection.
    SetMessageHookForTests([this](const std::string& m) { messages.push_back(m); });
  }
  ~MessageCatcher() { SetMessageHookForTests(nullptr); }
  std::vector<std::string> messages;
};
