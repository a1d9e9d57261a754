#pragma once

#include <cstdint>

class Window;

// Window attributes and dragging that the desktop handles itself: called by
// the game window and its buttons, and deliberately without effect.
namespace CarbonWindowAttributes {

void Attribute(Window* window, int32_t attribute, bool value);
void StartDrag(Window* window);

}  // namespace CarbonWindowAttributes
