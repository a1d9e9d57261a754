#pragma once

#include <functional>
#include <string>

// A modal message with an OK button. Tests install a hook that answers it
// instead of showing it.
void MsgBox(const std::string& message);
void SetMessageHookForTests(std::function<void(const std::string&)> hook);

// The system's alert sound.
void Beep();
// How many times Beep was called since the program started (tests count).
int BeepCountForTests();
