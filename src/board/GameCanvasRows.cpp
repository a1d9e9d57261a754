// Full rows: counting them into lines and level, the blink, and removing
// them when the blink ends.

#include <algorithm>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "framework/Numbers.h"

namespace {

constexpr int32_t kRowBlink = 1;
constexpr int kBlinkPeriodMs = 116;
// Five frames are shown; the sixth step removes the rows.
constexpr int32_t kBlinkEndStep = 6;

}  // namespace

bool GameCanvas::RowIsFull(int32_t row) const {
  if (row < 0 || row > mBlockField.Ubound2()) return false;
  for (int32_t c = 0; c <= xBoardBounds; ++c) {
    if (!mBlockField.Contains(c, row) || mBlockField(c, row) == 0) return false;
  }
  return true;
}

bool GameCanvas::RowsFilled() const {
  for (int32_t r = 0; r <= yBoardBounds; ++r) {
    if (RowIsFull(r)) return true;
  }
  return false;
}

void GameCanvas::DeleteFilledRows() {
  std::vector<int32_t> rows;
  for (int32_t r = 0; r <= yBoardBounds; ++r) {
    if (RowIsFull(r)) rows.push_back(r);
  }
  int32_t n = static_cast<int32_t>(rows.size());
  // Held at the top for a restored record near the limit.
  linesCleared = AddClamped(linesCleared, n);
  if (n == 0) return;

  // Counted now, so the piece dealt in this same cycle already follows the
  // new level; a game never falls below the level it was started at.
  int32_t oldLevel = Level;
  Level = std::max(mStartLevel, linesCleared / 10 + 1);

  DeleteRows_Rows = n;
  DeleteRows_RowList = rows;
  DeleteRows_LastLevel = oldLevel;

  // Both blink frames are made now, so the blink itself renders nothing.
  for (int32_t r : rows) RowVisible[static_cast<size_t>(r)] = false;
  RenderBoard();
  AnimationCache2 = CopyOfBuffer();
  Buffer = nullptr;
  for (int32_t r : rows) RowVisible[static_cast<size_t>(r)] = true;
  RenderBoard();
  AnimationCache1 = CopyOfBuffer();
  Buffer = nullptr;

  AnimationStart(kRowBlink);
}

void GameCanvas::AnimationStart(int32_t type) {
  AnimationType = type;
  AnimationStep = 0;
  AnimTimer = std::make_unique<GameCanvasAnimationTimer>();
  AnimTimer->target = this;
  AnimTimer->SetPeriod(kBlinkPeriodMs);
  AnimTimer->SetMode(Timer::kModeMultiple);
  AnimationDo();
}

void GameCanvas::AnimationDo() {
  if (AnimationType != kRowBlink) return;
  ++AnimationStep;
  if (AnimationStep == kBlinkEndStep) {
    AnimationEnd();
    DeleteFilledRows_Step2();
    return;
  }
  EventManager::HandleEvent("fr", 0, -1);
  AnimationFrame = AnimationStep % 2 == 0 ? AnimationCache1 : AnimationCache2;
  Refresh();
}

void GameCanvas::AnimationEnd() {
  AnimationType = 0;
  AnimationCache1 = nullptr;
  AnimationCache2 = nullptr;
  AnimationFrame = nullptr;
  if (AnimTimer) {
    AnimTimer->SetMode(Timer::kModeOff);
    AnimTimer->target = nullptr;
    // This may be the timer's own Action running: it touches nothing after.
    AnimTimer.reset();
  }
  Refresh();
}

void GameCanvas::FinishAnimation() {
  if (AnimationType != kRowBlink || !AnimTimer) return;
  AnimationEnd();
  DeleteFilledRows_Step2();
}

bool GameCanvas::IsAnimating() const {
  return AnimTimer != nullptr;
}

void GameCanvas::DeleteFilledRows_Step2() {
  // Top row first: removing a row moves only the rows above it.
  for (int32_t row : DeleteRows_RowList) DeleteRow(row);
  if (DeleteRows_Rows > 0) RowsCleared(DeleteRows_Rows);
  if (Level != DeleteRows_LastLevel) {
    EventManager::HandleEvent("nl", 0, -1);
    NewLevel();
  }
  ReDrawBoard();
}

void GameCanvas::DeleteRow(int32_t row) {
  if (row < 0 || row > mBlockField.Ubound2()) return;
  int32_t lastColumn = mBlockField.Ubound1();
  for (int32_t r = row; r >= 1; --r) {
    for (int32_t c = 0; c <= lastColumn; ++c) mBlockField(c, r) = mBlockField(c, r - 1);
  }
  for (int32_t c = 0; c <= lastColumn; ++c) mBlockField(c, 0) = 0;
}
