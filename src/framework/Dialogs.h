#pragma once

#include <functional>
#include <string>

// A modal message with an OK button. Tests install a hook that answers it
// instead of showing it. While the application quits on a signal, the
// message goes to standard error instead.
void MsgBox(const std::string& message);
void SetMessageHookForTests(std::function<void(const std::string&)> hook);

// A dialog that would run its modal loop with no test answer ready (MsgBox
// without a message hook, a MessageDialog without an answerer) goes to this
// hook instead, with its text, and closes without a button: a test then
// fails at once rather than waiting on a loop nobody ends. Unset, the
// dialog is shown.
void SetUnansweredDialogHookForTests(std::function<void(const std::string& text)> hook);
// Hands the text to that hook; false when there is none.
bool TakeUnansweredDialog(const std::string& text);

// The system's alert sound.
void Beep();
// How many times Beep was called since the program started (tests count).
int BeepCountForTests();
