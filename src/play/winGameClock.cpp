// The game clock, its speed per level, the new-level panel's timing and
// the landing cue.

#include <algorithm>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "controls/cDoubleBufferCanvas.h"
#include "framework/Canvas.h"
#include "framework/Numbers.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

void winGame::GameClock_Action() {
  if (bResizing() || bAnimatingBoard()) return;
  if (GameView->Running()) {
    GameView->GameCycle();
  } else {
    GameClock->SetMode(Timer::kModeOff);
  }
}

int32_t winGame::ClockPeriodForLevel(int32_t level) {
  double step = level < 4 ? 20 : (level <= 5 ? 30 : 40);
  return ToInt32(std::max(50.0, 400.0 - step * (static_cast<double>(level) - 1)));
}

void winGame::GameView_NewLevel(GameCanvas& board) {
  const int32_t level = board.Level;
  if (level > PreferenceVariables::iMaximumLevelReached) {
    PreferenceVariables::iMaximumLevelReached = level;
  }
  GameClock->SetPeriod(ClockPeriodForLevel(level));
  if (level >= 2 && board.linesCleared > 0) {
    cNewLevel->SetVisible(true);
    cNewLevel->Invalidate();
    tmrNewLevelTimeout->SetMode(Timer::kModeSingle);
  }
}

void winGame::tmrNewLevelTimeout_Action() {
  cNewLevel->SetVisible(false);
}

void winGame::GameView_PieceLanded(GameCanvas& board) {
  // The sound table has no "ds": the request is kept, the landing silent.
  EventManager::HandleEvent("ds", board.GetSoundPan(), -1);
}
