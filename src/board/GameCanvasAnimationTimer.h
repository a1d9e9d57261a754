#pragma once

#include "framework/Timer.h"

class GameCanvas;

// The board's row-blink timer: each firing advances the blink of its
// target. The board makes one per blink and drops it, from inside this
// timer's own Action, when the blink ends.
class GameCanvasAnimationTimer : public Timer {
 public:
  GameCanvasAnimationTimer();
  ~GameCanvasAnimationTimer() override;

  GameCanvas* target = nullptr;
};
