// The hard drop (animated, a row every 10 ms) and the step down (two game
// cycles at once), each scored by the rows the piece fell.

#include <algorithm>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "framework/Numbers.h"
#include "window/winGame.h"

void winGame::DoDrop(bool animated) {
  if (animated) {
    iDropStartY = GameView->mCurrentY;
    tmrAnimateDrop->SetMode(Timer::kModeMultiple);
    return;
  }

  int32_t y = GameView->mCurrentY;
  const int32_t pan = GameView->GetSoundPan();
  int32_t rows = 0;
  for (int i = 0; i < 2; ++i) {
    EventManager::HandleEvent("mp", pan, -1);
    GameView->GameCycle();
    if (GameView->mCurrentY <= y) break;
    ++rows;
    ++y;
  }
  AddPoints(rows);
  UpdateScore();
}

void winGame::tmrAnimateDrop_Action() {
  if (!GameView->PieceHasLanded()) {
    GameView->GameCycle();
    return;
  }
  tmrAnimateDrop->SetMode(Timer::kModeOff);
  AddPoints(std::max<int64_t>(0, static_cast<int64_t>(GameView->mCurrentY) - iDropStartY));
  UpdateScore();
  EventManager::HandleEvent("dh", GameView->GetSoundPan(), -1);
  // Drop rows that fell while the game was paused are game time up to
  // here; the pause itself is not.
  if (bPaused) StopGameTime();
}
