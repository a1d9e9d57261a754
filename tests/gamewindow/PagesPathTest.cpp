// A player's way through the pages under the virtual clock: a game chosen
// on the setup page, played to its end and added to the highscores, which
// the stored preferences then hold; a key and the drop guide changed on
// the settings page, which the next game and the preferences file follow.

#include "controls/SelectAllEditField.h"
#include "controls/SmallCheckbox.h"
#include "controls/cKeyDisplay.h"
#include "framework/PopupMenu.h"
#include "gamewindow/PagesTestSupport.h"
#include "storage/EasyPreferenceManager.h"

namespace {

class PagesPath : public PagesTest {
 protected:
  void TearDown() override {
    PopupMenu::SetRunnerForTests(nullptr);
    PagesTest::TearDown();
  }

  // Clicks a popup and picks the row with that text from its menu.
  void Choose(SmallPopupBlack* popup, const std::string& text) {
    PopupMenu::SetRunnerForTests([text](const PopupMenu& menu, int, int) {
      for (size_t i = 0; i < menu.Rows.size(); ++i) {
        if (menu.Rows[i].Text == text) return static_cast<int>(i);
      }
      return -1;
    });
    Click(popup, 10, 10);
    PopupMenu::SetRunnerForTests(nullptr);
  }

  // Hard drops until the game ends; answers how many pieces fell.
  int PlayToTheEnd(const QString& dropText, int dropKey) {
    int pieces = 0;
    for (; pieces < 400 && Board().Running(); ++pieces) {
      Key(dropKey, dropText);
      Clock::Advance(400);
      FinishBlink();
      FinishTurn();
    }
    Clock::Advance(400);
    return pieces;
  }
};

TEST_F(PagesPath, SetupPlayAddAndTheStoredTable) {
  PreferenceVariables::iMaximumLevelReached = 3;
  PreferenceVariables::sUserName = "Anonymous";
  Click(win->btnNewGame, 10, 10);
  Choose(win->popBoardSize, "Small (16 x 16)");
  Choose(win->popLevelStart, "3");
  EXPECT_EQ(PreferenceVariables::iBoardSize, 0);
  EXPECT_EQ(PreferenceVariables::iLevelStart, 3);
  Click(win->btnStartNewGame, 10, 10);
  Clock::Advance(20);
  ASSERT_TRUE(win->IsGameRunning());
  EXPECT_EQ(Board().FieldWidth, 16);
  EXPECT_EQ(Board().Level, 3);

  const int pieces = PlayToTheEnd("d", Qt::Key_D);
  ASSERT_FALSE(Board().Running()) << pieces << " pieces";
  // The highscores wait with a name field.
  ASSERT_TRUE(win->cOverlay->Visible());
  ASSERT_TRUE(win->editAddScore->Visible());
  EXPECT_EQ(win->editAddScore->Text(), "Anonymous");
  const int32_t score = Board().score;
  const int32_t level = Board().Level;
  const int32_t lines = Board().linesCleared;
  EXPECT_GT(score, 0);

  // The player types a name over the proposed one and presses Add.
  SystemClick(win->editAddScore, 5, 5);
  for (char c : std::string("Kim")) Letter(c);
  EXPECT_EQ(win->editAddScore->Text(), "Kim");
  Click(win->btnOK2, 5, 5);
  EXPECT_EQ(PreferenceVariables::sUserName, "Kim");

  // What the preferences file now holds, read back by the storage code.
  HighscoreManager::LoadScores("");
  PreferenceVariables::sUserName.clear();
  EasyPreferenceManager::PreferencesRead();
  ASSERT_EQ(HighscoreManager::dEntry.size(), 1u);
  const HighscoreEntry& row = HighscoreManager::dEntry[0];
  EXPECT_EQ(row.name, "Kim");
  EXPECT_EQ(row.score, score);
  EXPECT_EQ(row.level, level);
  EXPECT_EQ(row.Lines, lines);
  EXPECT_EQ(row.size, "16x16");
  EXPECT_TRUE(row.user);
  EXPECT_GT(row.gt, 0);
  EXPECT_EQ(PreferenceVariables::sUserName, "Kim");

  // OK after adding leads on to the next game's setup.
  Click(win->btnOK2, 5, 5);
  EXPECT_EQ(win->overlayPage->Value(), winGame::PageNewGameSetup);
}

TEST_F(PagesPath, SettingsTakeEffectInTheNextGameAndAreWrittenAtQuit) {
  PreferenceVariables::bShowGhost = true;
  StartGame();
  EXPECT_TRUE(Board().ShowGhost);

  // The drop becomes "x"; the drop guide goes off.
  Click(win->btnSettings, 5, 5);
  Click(win->cKeyInput[5], 10, 10);
  Letter('x');
  Click(win->chkDropGuide, 5, 5);
  Click(win->btnOK, 5, 5);
  EXPECT_EQ(PreferenceVariables::iKeyDropDown, 120);
  EXPECT_FALSE(PreferenceVariables::bShowGhost);

  // The next game drops on "x" and no longer on "d", and shows no guide.
  Click(win->btnNewGame, 10, 10);
  Click(win->btnStartNewGame, 10, 10);
  Clock::Advance(20);
  ASSERT_TRUE(win->IsGameRunning());
  EXPECT_FALSE(Board().ShowGhost);
  Clock::Advance(500);
  const int32_t y = Board().mCurrentY;
  Letter('d');
  EXPECT_FALSE(win->bAnimatingBoard());
  EXPECT_EQ(Board().mCurrentY, y);
  Letter('x');
  EXPECT_TRUE(win->bAnimatingBoard() || Board().mCurrentY > y + 3);

  // Quitting writes the preferences; the next start reads them back.
  EasyPreferenceManager::PreferencesWrite();
  PreferenceVariables::iKeyDropDown = PreferenceVariables::kDefaultKeyDropDown;
  PreferenceVariables::bShowGhost = true;
  EasyPreferenceManager::PreferencesRead();
  EXPECT_EQ(PreferenceVariables::iKeyDropDown, 120);
  EXPECT_FALSE(PreferenceVariables::bShowGhost);
}

}  // namespace
