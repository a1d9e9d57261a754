#pragma once

#include <optional>
#include <string>

// The one-character key text the program's key handlers receive: arrows
// 28-31, Return 13, keypad Enter 3, Escape 27, Backspace 8, Delete 127,
// Tab 9 (Shift+Tab too), space 32, other keys as typed. A key with no text
// (a modifier alone, a function key) gives nothing, so it never reads as
// code 0.
std::optional<std::string> TranslateKey(int qtKey, bool keypad, const std::string& typedText);

// Code of a key text's first character (its first code point).
int KeyCode(const std::string& keyText);
// Key text of a code.
std::string KeyTextFromCode(int code);
