// Scoring: the line scores and the empty-board bonus of a clear, every
// point added to the board's score, and the score board's redraws.

#include <algorithm>
#include <limits>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "framework/Canvas.h"
#include "window/winGame.h"

namespace {

constexpr int32_t kEmptyBoardBonus = 4000;

// Points for rows cleared at once, whatever the level.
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

void winGame::GameView_RowsCleared(GameCanvas& board, int32_t rows) {
  AddPoints(LineScore(rows));
  if (board.IsBoardEmpty()) {
    AddPoints(kEmptyBoardBonus);
    EventManager::HandleEvent("tc", 0, -1);
  }
  UpdateScore();
  board.ReDrawBoard();
  ToggleRotate();
}

void winGame::GameView_ScoreboardNeedsUpdate(GameCanvas& board) {
  board.DrawScoreBoard(&cScoreBoard->Graphics(), false);
}

void winGame::UpdateScore() {
  GameView->DrawScoreBoard(&cScoreBoard->Graphics(), true);
}
