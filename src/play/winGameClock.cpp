// The game clock, its speed per level, the new-level panel's timing and
// every line score.

#include <algorithm>
#include <limits>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "controls/cDoubleBufferCanvas.h"
#include "framework/Canvas.h"
#include "framework/Numbers.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

namespace {

constexpr int32_t kEmptyBoardBonus = 4000;

int32_t LineScore(int32_t rows) {
  switch (rows) {
    case 1:
      return 40;
    case 2:
      return 100;
    case 3:
      return 300;
    case 4:
      return 600;
    default:
      return 0;
  }
}

}  // namespace

void winGame::AddPoints(int64_t points) {
  // A restored record may carry any score; it stops at the top, never wraps.
  int64_t sum = static_cast<int64_t>(GameView->score) + points;
  GameView->score = static_cast<int32_t>(std::clamp<int64_t>(
      sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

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

void winGame::GameView_RowsCleared(GameCanvas& board, int32_t rows) {
  AddPoints(LineScore(rows));
  if (board.IsBoardEmpty()) {
    AddPoints(kEmptyBoardBonus);
    EventManager::HandleEvent("tc", 0, -1);
  }
  UpdateScore();
  board.ReDrawBoard();
  ToggleRotate();
  if (bHighscoreAfterClear) tmrHighscoreAfterClear->SetMode(Timer::kModeSingle);
}

void winGame::GameView_ScoreboardNeedsUpdate(GameCanvas& board) {
  board.DrawScoreBoard(&cScoreBoard->Graphics(), false);
}

void winGame::UpdateScore() {
  GameView->DrawScoreBoard(&cScoreBoard->Graphics(), true);
}

void winGame::GameView_PieceLanded(GameCanvas& board) {
  EventManager::HandleEvent("ds", board.GetSoundPan(), -1);
}
