#pragma once

#include <optional>

// The pointer outside any mouse event: where it is on the screen (global
// screen coordinates) and whether a mouse button is held, for code that
// follows a drag by itself (the resize grip's timer).
namespace Mouse {

int ScreenX();
int ScreenY();
bool ButtonDown();

// Tests place the pointer and hold or release the button; nullopt reads
// the real pointer again.
struct State {
  int x = 0;
  int y = 0;
  bool down = false;
};
void SetForTests(std::optional<State> state);

}  // namespace Mouse
