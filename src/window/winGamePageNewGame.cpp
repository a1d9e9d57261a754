// The new-game setup page: the board size and the start level, and the
// button that starts the game, once asking the player to share it.

#include "controls/SmallPopupBlack.h"
#include "controls/cButtonBlack.h"
#include "framework/AppInfo.h"
#include "framework/Application.h"
#include "framework/MessageDialog.h"
#include "framework/Numbers.h"
#include "framework/PagePanel.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

void winGame::ShowNewGame() {
  // A stored size that names no row falls back to the medium board, the
  // row the popup's opening chose for it.
  const int32_t size = PreferenceVariables::iBoardSize;
  popBoardSize->SetListIndex(size >= 0 && size < popBoardSize->ListCount() ? size : 1);
  ShowCursorAgain();
  popLevelStart->DeleteAllRows();
  for (int32_t n = 1; n <= 10; ++n) {
    popLevelStart->AddRow(Str(n), PreferenceVariables::iMaximumLevelReached >= n);
    if (n == PreferenceVariables::iLevelStart) {
      popLevelStart->SetListIndex(popLevelStart->ListCount() - 1);
    }
  }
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
  if (popBoardSize->Text().empty()) popBoardSize->SetListIndex(1);
}

void winGame::popBoardSize_Change() {
  PreferenceVariables::iBoardSize = popBoardSize->ListIndex();
}

void winGame::popLevelStart_Change() {
  PreferenceVariables::iLevelStart = CLong(popLevelStart->Text());
}

void winGame::btnStartNewGame_Action() {
  using namespace PreferenceVariables;
  if (RunCount > 3 && !ShownReviewDialog) {
    // Asked once per installation, before the dialog can be left open.
    ShownReviewDialog = true;
    MessageDialog dialog;
    dialog.Message =
        std::string("Your purchase of ") + AppInfo::kName +
        " is appreciated. If you like it please take a moment to let your friends know. "
        "Thank you!";
    dialog.Explanation =
        "You won't see this message again. You can always share via the Help menu at a later "
        "time.";
    dialog.ActionButton.Caption = "Share on Facebook";
    dialog.CancelButton.Visible = true;
    if (dialog.ShowModal() == &dialog.ActionButton) ShareGame();
  }
  btnStartNewGame->SetCaption("Loading...");
  Refresh();
  tmrNewGame->SetMode(Timer::kModeSingle);
}

void winGame::ShareGame() {
  // The application object owns the share link; its Help menu item reaches it.
  if (Application* app = Application::Instance()) app->HandleMenuItem("HelpShareFacebook");
}
