// The window's opening and resizing.

#include "board/GameCanvas.h"
#include "controls/cButtonBlack.h"
#include "window/winGame.h"

void winGame::Event_Open() {
  // A fresh game gives the board something to draw; nobody plays it.
  NewGame(false);
  GameClock->SetMode(Timer::kModeOff);
  bStartupOverlay = true;
  btnPause->SetEnabled(false);
  AlignControls();
  GameView->ReDrawBoard();
}

void winGame::Event_Resized() {
  AlignControls();
}

void winGame::Event_Resizing() {
  AlignControls();
}

void winGame::tmrStartUpTimer_Action() {}

void winGame::tmrFullscreenToggleMenubar_Action() {}
