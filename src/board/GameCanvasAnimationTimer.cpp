#include "board/GameCanvasAnimationTimer.h"

#include "board/GameCanvas.h"

GameCanvasAnimationTimer::GameCanvasAnimationTimer() {
  // The target may destroy this timer: nothing of it is touched afterwards.
  Action.Bind([this] {
    if (GameCanvas* board = target) board->AnimationDo();
  });
}

GameCanvasAnimationTimer::~GameCanvasAnimationTimer() {
  target = nullptr;
}
