#pragma once

#include <optional>

// The keyboard's modifier state at this moment, outside any key event.
namespace Keyboard {

// True while a Shift key is held down.
bool ShiftKey();

// Tests fix the answer; nullopt reads the real keyboard again.
void SetShiftKeyForTests(std::optional<bool> down);

}  // namespace Keyboard
