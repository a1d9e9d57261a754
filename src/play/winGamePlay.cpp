// A game's life in the window: starting, pausing, resuming and ending.

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "controls/SmallPopupBlack.h"
#include "controls/cButtonBlack.h"
#include "framework/Canvas.h"
#include "framework/Clock.h"
#include "framework/Numbers.h"
#include "framework/Random.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

namespace {

// The wait between the game-over screen and the highscores, in ticks.
constexpr int32_t kGameOverWaitTicks = 10;

}  // namespace

void winGame::NewGame(bool loadSounds) {
  // Nothing of the old game may play on into the new one.
  if (tmrAnimateRotate->Mode() != Timer::kModeOff) FinishBoardTurn();
  tmrAnimateDrop->SetMode(Timer::kModeOff);
  bHighscoreAfterClear = false;
  tmrHighscoreAfterClear->SetMode(Timer::kModeOff);

  if (loadSounds && PreferenceVariables::bSoundEffects) EventManager::LoadSounds();
  bStartupOverlay = false;

  int32_t size = 20;
  switch (popBoardSize->ListIndex()) {
    case 0:
      size = 16;
      break;
    case 2:
      size = 24;
      break;
    default:
      break;
  }
  GameView->FieldWidth = size;
  GameView->FieldHeight = size;
  GameView->RotateToRight = Random::Rnd() > 0.5;
  GameView->IsRotated = false;
  bPaused = false;
  GameView->ShowGhost = PreferenceVariables::bShowGhost;
  GameView->CheatMode = false;
  GameView->Start(CLong(popLevelStart->Text()));
  GameClock->SetMode(Timer::kModeMultiple);

  btnPause->ResetIcon();
  btnPause->SetEnabled(true);
  btnPause->Render();
  btnPause->Refresh();

  GameView->ReDrawBoard();
  tmrAutoHideCursor->SetMode(Timer::kModeSingle);
  GameView->SetFocus();
  // Once the new board is on the screen.
  ArmTurnPreparation();
}

void winGame::PauseGame() {
  ShowCursorAgain();
  if (!GameView->Running() || GameClock->Mode() == Timer::kModeOff) return;
  bPaused = true;
  GameClock->SetMode(Timer::kModeOff);
  RefreshPauseButton();
  StopGameTime();
  GameView->ReDrawBoard();
}

void winGame::ResumeGame() {
  bStartupOverlay = false;
  HideOverlay();
  ShowCursorAgain();
  tmrAutoHideCursor->SetMode(Timer::kModeSingle);
  bPaused = false;
  GameClock->SetMode(Timer::kModeMultiple);
  RefreshPauseButton();
  if (PreferenceVariables::bSoundEffects) EventManager::LoadSounds();
  cScoreBoard->Refresh();
  GameView->ReDrawBoard();
  GameView->SetFocus();
  ArmTurnPreparation();
}

bool winGame::IsGameRunning() {
  return GameClock && GameClock->Mode() != Timer::kModeOff && !bPaused;
}

bool winGame::GameView_IsRunning(GameCanvas&) {
  return IsGameRunning();
}

void winGame::GameView_Open(GameCanvas&) {}

void winGame::GameView_GameOver(GameCanvas& board) {
  btnNewGame->SetEnabled(true);
  btnPause->SetEnabled(false);
  RefreshPauseButton();
  EventManager::HandleEvent("go", 0, -1);
  GameClock->SetMode(Timer::kModeOff);
  board.ReDrawBoard();
  if (board.IsAnimating()) {
    // The landing that ended the game also filled rows: their score comes
    // when the blink ends, and the highscores wait for it and for the turn
    // that follows.
    bHighscoreAfterClear = true;
    return;
  }
  WaitTicks(kGameOverWaitTicks);
  ShowHighscores(!board.CheatMode);
}

void winGame::tmrHighscoreAfterClear_Action() {
  // A turn started meanwhile ("t") arms this again when it ends.
  if (!bHighscoreAfterClear || tmrAnimateRotate->Mode() != Timer::kModeOff) return;
  bHighscoreAfterClear = false;
  ShowHighscores(!GameView->CheatMode);
}

void winGame::tmrNewGame_Action() {
  HideOverlay();
  NewGame(true);
  btnStartNewGame->SetCaption("New Game");
}

void winGame::RefreshPauseButton() {
  btnPause->ResetIcon();
  btnPause->Render();
  btnPause->Refresh();
}

void winGame::StopGameTime() {
  if (GameView->iGameLastCycleTick > 0) {
    GameView->iGameTotalTime = AddClamped(
        GameView->iGameTotalTime, static_cast<int64_t>(Ticks()) - GameView->iGameLastCycleTick);
  }
  GameView->iGameLastCycleTick = 0;
}
