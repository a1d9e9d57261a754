// The toolbar buttons' handlers: what each does and the icon it shows.

#include "controls/cButtonBlack.h"
#include "effects/FillRectPlusModule.h"
#include "framework/Graphics.h"
#include "framework/ResourcePictures.h"
#include "window/winGame.h"

// Handles the toolbar buttons: pause switches between pausing and resuming by the game clock's
// timer mode, and the new-game, highscores, settings and info buttons open their overlay pages.
// The icon requests pick a picture by the scale multiple asked for, the play picture while bPaused
// is set. The pause button's buffer is tinted green while the clock is off and the button is
// enabled.
void winGame::btnPause_Action() {
  // A mode at or below off counts as paused, so the press resumes.
  if (GameClock->Mode() <= Timer::kModeOff) {
    ResumeGame();
  } else {
    PauseGame();
  }
}

void winGame::btnPause_PaintBuffer(Graphics& g) {
  if (GameClock->Mode() != Timer::kModeOff || !btnPause->Enabled()) return;
  FillRectPlusModule::FillRectPlusSetup(Color::RGB(0, 255, 0), 0.15);
  FillRectPlusModule::FillRectPlus(g, 0, 0, g.Width(), g.Height());
}

PicturePtr winGame::btnPause_RequestIcon(int32_t multiple) {
  if (bPaused) return ResourcePictures::Named(multiple == 1 ? "ButtonPlay" : "ButtonPlayRetina");
  return ResourcePictures::Named(multiple == 1 ? "ButtonPause" : "ButtonPauseRetina");
}

void winGame::btnNewGame_Action() {
  ShowNewGame();
}

void winGame::btnNewGame_PaintBuffer(Graphics&) {}

void winGame::btnHighscoresSmall_Action() {
  ShowHighscores(false);
}

PicturePtr winGame::btnHighscoresSmall_RequestIcon(int32_t multiple) {
  if (multiple != 1) return ResourcePictures::Named("SmallHighscoreRetina");
  PicturePtr art = ResourcePictures::Named("SmallHighscore");
  if (!art) return nullptr;
  // One clear column more, so the glyph centres as the art intends.
  PicturePtr icon = Picture::Make(art->Width() + 1, art->Height());
  if (icon) icon->Graphics().DrawPicture(art, 0, 0);
  return icon;
}

void winGame::btnSettings_Action() {
  ShowSettings();
}

PicturePtr winGame::btnSettings_RequestIcon(int32_t multiple) {
  // Any multiple below 2 takes the plain picture, 0 included, where the checks above test for
  // exactly 1.
  return ResourcePictures::Named(multiple < 2 ? "SmallGear" : "SmallGearRetina");
}

void winGame::btnInfo_Action() {
  ShowInfo();
}

PicturePtr winGame::btnInfo_RequestIcon(int32_t multiple) {
  return ResourcePictures::Named(multiple < 2 ? "ButtonInfo" : "ButtonInfoRetina");
}
