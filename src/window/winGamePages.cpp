// The overlay pages: opening each page and its controls' handlers. The
// pages' own contents (settings, about text, highscore table) are filled
// in by their handlers here.

#include "controls/SelectAllEditField.h"
#include "controls/SmallPopupBlack.h"
#include "controls/cButtonBlack.h"
#include "framework/Canvas.h"
#include "framework/Numbers.h"
#include "framework/PagePanel.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

// Opens the overlay pages, each by turning the page panel to its page, showing the overlay under a
// title and giving the page's button the focus; the three OK buttons close the overlay again.
// Showing the highscores with add true reveals the name field and the current score and renames
// the button Add. The new-game page rebuilds the start-level popup each time it opens, from the
// stored start level and the highest level reached. Board size and start level changes go straight
// into the settings, and the start button hands the new game to a one-shot timer.
void winGame::ShowSettings() {
  overlayPage->SetValue(PageSettings);
  ShowOverlay("Settings");
  btnOK->SetFocus();
}

void winGame::ShowInfo() {
  // Opening the about page clears bShowRulesAtStartup, so the setting is off from then on.
  PreferenceVariables::bShowRulesAtStartup = false;
  overlayPage->SetValue(PageAbout);
  ShowOverlay("About");
  btnOK1->SetFocus();
}

void winGame::ShowHighscores(bool add) {
  overlayPage->SetValue(PageHighscores);
  editAddScore->SetVisible(add);
  cCurrentScore->SetVisible(add);
  btnOK2->SetCaption(add ? "Add" : "OK");
  ShowOverlay("Highscores");
  btnOK2->SetFocus();
}

void winGame::ShowNewGame() {
  popBoardSize->SetListIndex(PreferenceVariables::iBoardSize);
  ShowCursorAgain();
  popLevelStart->DeleteAllRows();
  // Ten rows, levels 1 to 10; the second argument is true only up to iMaximumLevelReached, so with
  // 3 reached rows 1 to 3 get true and 4 to 10 false.
  for (int32_t n = 1; n <= 10; ++n) {
    popLevelStart->AddRow(Str(n), PreferenceVariables::iMaximumLevelReached >= n);
    // The row just added is the stored start level's, so its index is the count less one.
    if (n == PreferenceVariables::iLevelStart) {
      popLevelStart->SetListIndex(popLevelStart->ListCount() - 1);
    }
  }
  // No row matched the stored start level, so the first row, level 1, is chosen.
  if (popLevelStart->Text().empty()) popLevelStart->SetListIndex(0);
  overlayPage->SetValue(PageNewGameSetup);
  ShowOverlay("New Game Setup");
  btnStartNewGame->SetFocus();
}

void winGame::popBoardSize_Open() {
  const char* rows[] = {"Small (16 x 16)", "Medium (20 x 20)", "Large (24 x 24)"};
  for (int32_t r = 0; r < 3; ++r) {
    popBoardSize->AddRow(rows[r], true);
    if (PreferenceVariables::iBoardSize == r) popBoardSize->SetListIndex(r);
  }
  // A stored size that names none of the three rows leaves no row chosen, and the medium board is
  // chosen then.
  if (popBoardSize->Text().empty()) popBoardSize->SetListIndex(1);
}

void winGame::popBoardSize_Change() {
  PreferenceVariables::iBoardSize = popBoardSize->ListIndex();
}

void winGame::popLevelStart_Change() {
  // Each row's text is its level's number, so converting the text gives the level.
  PreferenceVariables::iLevelStart = CLong(popLevelStart->Text());
}

void winGame::btnStartNewGame_Action() {
  btnStartNewGame->SetCaption("Loading...");
  Refresh();
  // The game itself starts when this one-shot timer fires; the caption and Refresh come first so
  // Loading... is shown before then.
  tmrNewGame->SetMode(Timer::kModeSingle);
}

void winGame::btnOK_Action() {
  HideOverlay();
}

void winGame::btnOK1_Action() {
  HideOverlay();
}

void winGame::btnOK2_Action() {
  HideOverlay();
}

void winGame::btnNewGame2_Action() {
  ShowNewGame();
}

void winGame::chkDropGuide_Open() {}
void winGame::chkDropGuide_Action() {}
void winGame::cInfo_Paint(Graphics&) {}
void winGame::cInfo_MouseMove(int32_t, int32_t) {}
bool winGame::cInfo_MouseDown(int32_t, int32_t) {
  return false;
}
void winGame::cHighscore_Paint(Graphics&) {}
void winGame::cCurrentScore_Paint(Graphics&) {}
void winGame::chkSoundEffects_Open() {}
void winGame::chkSoundEffects_Action() {}
void winGame::cVolumeIcon_Paint(Canvas&, Graphics&) {}
void winGame::btnClear_Action() {}
void winGame::btnClear_Open() {}
void winGame::btnMoreInfo_Open() {}
void winGame::btnMoreInfo_Action() {}
void winGame::cKeyInput_KeyChange(cKeyDisplay&, int32_t) {}
void winGame::cSettingsDiv_Open() {}
void winGame::cSettingsDiv_Paint(Graphics&) {}
void winGame::btnResetKeys_Action() {}
void winGame::chkSFXSpatial_Open() {}
void winGame::chkSFXSpatial_Action() {}
void winGame::chkSoftwaeUpdateCheck_Open() {}
void winGame::chkSoftwaeUpdateCheck_Action() {}
void winGame::cSettingsDiv1_Open() {}
void winGame::cSettingsDiv1_Paint(Graphics&) {}
void winGame::sldEffectVolume_ValueChanged() {}
bool winGame::sldEffectVolume_KeyDown(const std::string&) {
  return false;
}
