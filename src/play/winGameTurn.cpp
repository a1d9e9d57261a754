// The animated quarter turn of the board after every clear, and the shade
// on the edge that the next turn brings to the bottom.

#include <algorithm>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "controls/cDoubleBufferCanvas.h"
#include "effects/FillRectPlusModule.h"
#include "framework/Canvas.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "window/winGame.h"

namespace {

constexpr int32_t kTurnTicks = 20;

// What a turn needs is made in pieces a frame apart, each writing an eighth
// of a window-sized picture: about what a frame that draws the whole window
// writes, so the whole is made in a few dozen frames at any size. At least
// a megabyte, and so at most one new huge page at small sizes: finding one
// took the system up to 10 ms on a busy machine.
constexpr size_t kPrepareStepMinBytes = size_t{1} << 20;
// The first piece waits until the board that play starts with has shown.
constexpr int kPrepareAfterMs = 200;

// The turn's angle moves once a tick, so it is drawn once a tick: the timer
// is aimed at the start of the next tick. Aimed any further, a timer that
// fires a little late on a busy machine would skip a tick's frame.
int FramePeriod() {
  const int64_t now = static_cast<int64_t>(Microseconds());
  const int64_t next = now * 60 / 1000000 + 1;
  const int64_t begins = (next * 1000000 + 59) / 60;
  return static_cast<int>((begins - now + 999) / 1000);
}

// Keeps picture while it is w × h, else puts a new one from make in its
// place; true when it was kept.
bool KeptAtSize(PicturePtr& picture, int32_t w, int32_t h,
                std::shared_ptr<Picture> (*make)(int, int)) {
  if (picture && picture->Width() == w && picture->Height() == h) return true;
  picture = make(w, h);
  return false;
}

}  // namespace

void winGame::ToggleRotate() {
  // A turn still under way ends before the next one starts.
  if (tmrAnimateRotate->Mode() != Timer::kModeOff) FinishBoardTurn();
  const bool counterClockwise =
      GameView->RotateToRight ? GameView->IsRotated : !GameView->IsRotated;
  GameView->IsRotated = !GameView->IsRotated;
  DoVisualRotate(counterClockwise ? -90 : 90);
}

void winGame::DoVisualRotate(double angle) {
  // What a start or a new size has not made yet is made before the first
  // frame rather than inside it.
  if (tmrPrepareTurn->Mode() != Timer::kModeOff) {
    tmrPrepareTurn->SetMode(Timer::kModeOff);
    PrepareBoardTurn();
  }
  // Armed first: the board counts as turning from here on, also for the
  // handlers that the canvas's widening below runs at once.
  iRotateFrameTick = 0;
  tmrAnimateRotate->SetPeriod(FramePeriod());
  tmrAnimateRotate->SetMode(Timer::kModeMultiple);
  iRotateAnimLength = kTurnTicks;
  iRotateAnimEnd = Ticks() + kTurnTicks;

  // The canvas reaches past both sides of the window, so the turned
  // board's corners are not cut off; the board stays where it was.
  const int32_t w = GameView->Width();
  const int32_t newW = TurnCanvasWidth();
  GameView->SetBounds(ToInt32(GameView->Left() + w / 2.0 - newW / 2.0), GameView->Top(), newW,
                      GameView->Height());

  dRotateBy = ToInt32(angle);
  dSourceRot = GameView->grid->Rotation;
  dDestRot = angle + GameView->grid->Rotation;

  // Kept from turn to turn while the score board keeps its size, white
  // again as a new picture is: a turn makes nothing it can reuse.
  const int32_t scoreW = cScoreBoard->Width(), scoreH = cScoreBoard->Height();
  if (KeptAtSize(pAnimRotScoreBoardCache, scoreW, scoreH, Picture::Make)) {
    pAnimRotScoreBoardCache->Graphics().ClearRect(0, 0, scoreW, scoreH);
  }
  if (pAnimRotScoreBoardCache) {
    GameView->DrawScoreBoard(&pAnimRotScoreBoardCache->Graphics(), false);
    KeepScoreBoardPixels();
  }

  pAnimRotNewLevelCache = nullptr;
  if (cNewLevel->Visible()) {
    pAnimRotNewLevelCache = Picture::Make(cNewLevel->Width(), cNewLevel->Height());
    if (pAnimRotNewLevelCache) cNewLevel->Redraw(&pAnimRotNewLevelCache->Graphics());
  }

  EventManager::HandleEvent("rb", 0, -1);
}

int32_t winGame::TurnCanvasWidth() const {
  const int32_t w = GameView->Width();
  return w + 2 * (Width() - w);
}

void winGame::PrepareBoardTurn() {
  size_t all = SIZE_MAX;
  PrepareBoardTurn(all);
}

bool winGame::PrepareBoardTurn(size_t& budget) {
  preparedWidth_ = Width();
  preparedHeight_ = Height();
  preparedScale_ = GameView->BackingScale();
  if (!GameView->ReserveBacking(TurnCanvasWidth(), GameView->Height(), budget)) return false;
  if (!GameView->PrepareTurn(budget)) return false;
  if (budget == 0) return false;
  // The score board's caches at their sizes, written once so their memory
  // is there; a turn draws them anew.
  const int32_t scoreW = cScoreBoard->Width(), scoreH = cScoreBoard->Height();
  KeptAtSize(pAnimRotScoreBoardCache, scoreW, scoreH, Picture::Make);
  const int32_t scale = ToInt32(GameView->BackingScale());
  if (scale > 1) {
    KeptAtSize(pAnimRotScoreBoardPixels, scoreW * scale, scoreH * scale, Picture::Make);
  }
  return true;
}

void winGame::ArmTurnPreparation() {
  tmrPrepareTurn->SetPeriod(kPrepareAfterMs);
  tmrPrepareTurn->SetMode(Timer::kModeSingle);
}

void winGame::PrepareBoardTurnAfterResize() {
  if (!IsGameRunning() || tmrAnimateRotate->Mode() != Timer::kModeOff) return;
  if (Width() == preparedWidth_ && Height() == preparedHeight_ &&
      GameView->BackingScale() == preparedScale_) {
    return;
  }
  // Once the size has settled: a window dragged larger would otherwise
  // make it all again at every step.
  ArmTurnPreparation();
}

size_t winGame::PrepareStepBudget() const {
  const double scale = GameView->BackingScale();
  const size_t window = static_cast<size_t>(std::max(0.0, Width() * scale)) *
                        static_cast<size_t>(std::max(0.0, Height() * scale)) * sizeof(uint32_t);
  return std::max(kPrepareStepMinBytes, window / 8);
}

void winGame::tmrPrepareTurn_Action() {
  if (!IsGameRunning() || tmrAnimateRotate->Mode() != Timer::kModeOff) return;
  size_t budget = PrepareStepBudget();
  if (PrepareBoardTurn(budget)) return;
  // The rest a frame later: keys and the falling piece are served between.
  tmrPrepareTurn->SetPeriod(kPrepareStepMs);
  tmrPrepareTurn->SetMode(Timer::kModeSingle);
}

void winGame::tmrAnimateRotate_Action() {
  // From now, not from when it fell due: a late firing must not bring the
  // next one forward into this tick.
  tmrAnimateRotate->SetPeriod(FramePeriod());
  tmrAnimateRotate->Reset();
  const double h = static_cast<double>(iRotateAnimEnd - Ticks()) / iRotateAnimLength;
  const double l = h > 0 ? h : 0;
  const double angle = dSourceRot * l + dDestRot * (1 - l);
  // The angle moves once a tick: a firing within the same tick would draw
  // the very frame already on screen.
  if (h > 0 && iRotateFrameTick == Ticks()) return;
  iRotateFrameTick = Ticks();
  GameView->grid->Rotate(angle);
  GameView->ReDrawBoard();
  if (h <= 0) FinishBoardTurn();
}

void winGame::FinishBoardTurn() {
  tmrAnimateRotate->SetMode(Timer::kModeOff);
  GameView->grid->Rotate(0);
  if (dRotateBy == 90) {
    GameView->RotateBoardRight();
  } else {
    GameView->RotateBoardLeft();
  }
  AlignControls();
  // A game that ended with a clear shows its highscores once the board
  // stands still.
  if (bHighscoreAfterClear) tmrHighscoreAfterClear->SetMode(Timer::kModeSingle);
}

void winGame::KeepScoreBoardPixels() {
  // The board drew the score board at its own scale and scaled it down into
  // the cache; every frame would scale the cache up again, blurred, and on
  // Qt's worker threads. A copy of what the board drew lands pixel for pixel.
  const int32_t scale = ToInt32(GameView->BackingScale());
  const PicturePtr& drawn = GameView->pScoreBuffer;
  const int32_t w = cScoreBoard->Width() * scale, h = cScoreBoard->Height() * scale;
  if (scale < 2 || !drawn || drawn->Width() != w || drawn->Height() != h) {
    pAnimRotScoreBoardPixels = nullptr;
    return;
  }
  KeptAtSize(pAnimRotScoreBoardPixels, w, h, Picture::MakeUnfilled);
  if (pAnimRotScoreBoardPixels) {
    pAnimRotScoreBoardPixels->Graphics().DrawPictureInDevicePixels(drawn, 0, 0, 0, 0, w, h);
  }
}

void winGame::GameView_Painted(GameCanvas&, Graphics& g) {
  if (!bAnimatingBoard()) return;
  const int32_t dx = GameView->Left();
  const int32_t dy = GameView->Top();
  const int32_t scale = ToInt32(g.ScaleFactor());
  if (pAnimRotScoreBoardPixels && scale > 1 &&
      pAnimRotScoreBoardPixels->Width() == cScoreBoard->Width() * scale) {
    g.DrawPictureInDevicePixels(pAnimRotScoreBoardPixels, (cScoreBoard->Left() - dx) * scale,
                                (cScoreBoard->Top() - dy) * scale, 0, 0,
                                pAnimRotScoreBoardPixels->Width(),
                                pAnimRotScoreBoardPixels->Height());
  } else if (pAnimRotScoreBoardCache) {
    g.DrawPicture(pAnimRotScoreBoardCache, cScoreBoard->Left() - dx, cScoreBoard->Top() - dy);
  }
  if (cGrowHandle->Visible() && cGrowHandle->Backdrop) {
    g.DrawPicture(cGrowHandle->Backdrop, cGrowHandle->Left() - dx, cGrowHandle->Top() - dy);
  }
  if (pAnimRotNewLevelCache) {
    g.DrawPicture(pAnimRotNewLevelCache, cNewLevel->Left() - dx, cNewLevel->Top() - dy);
  }
}

void winGame::GameView_BoardBackPaint(GameCanvas&, Graphics& g) {
  const double rotation = GameView->grid->Rotation;
  if (ToInt32(rotation) % 90 != 0) return;
  const int32_t s = ToInt32((g.Width() + g.Height()) / 2.0 * 0.015);
  int32_t n = ToInt32(rotation + (GameView->RotateToRight == GameView->IsRotated ? 0 : 180));
  while (n < 0) n += 360;
  while (n >= 360) n -= 360;
  FillRectPlusModule::FillRectPlusSetup(Color::RGB(0, 0, 0), 0.15);
  if (n == 0) {
    FillRectPlusModule::FillRectPlus(g, 0, 0, s, g.Height());
  } else if (n == 180) {
    FillRectPlusModule::FillRectPlus(g, g.Width() - s, 0, s, g.Height());
  }
}
