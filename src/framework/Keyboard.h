#pragma once

#include <optional>

// The keyboard's modifier state at this moment, outside any key event.
namespace Keyboard {

// True while a Shift key is held down.
bool ShiftKey();

// True while the Command key is held; on this desktop that is Ctrl.
bool AsyncCommandKey();

// Tests fix the answers; nullopt reads the real keyboard again.
void SetShiftKeyForTests(std::optional<bool> down);
void SetCommandKeyForTests(std::optional<bool> down);

}  // namespace Keyboard
