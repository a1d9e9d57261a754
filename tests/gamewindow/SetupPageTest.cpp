// The new-game setup page: its rows by the stored board size and the
// highest level reached, the game it starts, and the one-time share prompt.

#include "framework/Application.h"
#include "gamewindow/PagesTestSupport.h"

namespace {

// Fixture for the setup page: it stores the three preferences before reopening the window, counts
// the enabled level rows, and starts a game the way the player does.
class SetupPage : public PagesTest {
 protected:
  // A window opened on settings as the preferences file left them.
  void Reopen(int32_t boardSize, int32_t maxLevel, int32_t levelStart) {
    // The preferences are written before PagesTest::Reopen so that the reopened window reads these
    // values and not the ones left by the previous row.
    PreferenceVariables::iBoardSize = boardSize;
    PreferenceVariables::iMaximumLevelReached = maxLevel;
    PreferenceVariables::iLevelStart = levelStart;
    PagesTest::Reopen();
  }

  // RowEnabled's bool adds 0 or 1 per row, so the count equals the number of unlocked levels; for
  // example, a highest level of 6 gives 6.
  int EnabledLevels() const {
    int n = 0;
    for (int32_t i = 0; i < win->popLevelStart->ListCount(); ++i)
      n += win->popLevelStart->RowEnabled(i);
    return n;
  }

  // Starts the game the page shows, as Return does.
  void Start() {
    Key(Qt::Key_Return, "\r");
    // The clock advance lets timed steps that follow Return run before the caller checks the
    // board.
    Clock::Advance(20);
  }
};

TEST_F(SetupPage, RowsFollowTheStoredSizeAndTheHighestLevel) {
  // The inputs are the stored size index, the highest level and the stored start level; then come
  // the expected size row text, the enabled count, the level row text, and the field side and
  // level after starting. For example, size 5 or -1 falls back to Medium 20 x 20, and a highest
  // level of 15 still enables only the 10 rows.
  struct Row {
    int32_t boardSize, maxLevel, levelStart;
    const char* sizeRow;
    int enabledLevels;
    const char* levelRow;
    int32_t field, level;
  };
  // clang-format off
  const Row rows[] = {
      {1,  2,  1, "Medium (20 x 20)",  2, "1",  20, 1},
      {0, 10, 10, "Small (16 x 16)",  10, "10", 16, 10},
      {2,  4,  7, "Large (24 x 24)",   4, "7",  24, 7},   // a stored level above the highest still stands
      {2,  5,  3, "Large (24 x 24)",   5, "3",  24, 3},
      {5,  2,  1, "Medium (20 x 20)",  2, "1",  20, 1},   // a size that names no row
      {-1, 2,  2, "Medium (20 x 20)",  2, "2",  20, 2},
      {1,  2,  0, "Medium (20 x 20)",  2, "1",  20, 1},   // levels outside 1-10 start at 1
      {1,  2, 11, "Medium (20 x 20)",  2, "1",  20, 1},
      {1,  0,  1, "Medium (20 x 20)",  0, "1",  20, 1},
      {1, 15,  3, "Medium (20 x 20)", 10, "3",  20, 3},
  };
  // clang-format on
  for (const Row& row : rows) {
    // All rows run in one test, so the trace tags each failure with the row's inputs.
    SCOPED_TRACE(testing::Message() << "size " << row.boardSize << ", highest " << row.maxLevel
                                    << ", start " << row.levelStart);
    Reopen(row.boardSize, row.maxLevel, row.levelStart);
    Click(win->btnNewGame, 10, 10);
    // An ASSERT leaves the whole test, not only this row, because every later check assumes the
    // setup page is showing.
    ASSERT_EQ(win->overlayPage->Value(), winGame::PageNewGameSetup);
    EXPECT_EQ(win->popBoardSize->ListCount(), 3);
    EXPECT_EQ(win->popBoardSize->Text(), row.sizeRow);
    EXPECT_EQ(win->popLevelStart->ListCount(), 10);
    EXPECT_EQ(EnabledLevels(), row.enabledLevels);
    for (int32_t i = 0; i < 10; ++i) {
      // The index is zero-based, so row i is level i + 1, and it is enabled only below the highest
      // level; a highest level of 0 enables none.
      EXPECT_EQ(win->popLevelStart->RowEnabled(i), i < row.maxLevel) << "level " << i + 1;
    }
    EXPECT_EQ(win->popLevelStart->Text(), row.levelRow);
    // The level shown is written back to the preference, so a stored 0 or 11 becomes 1. A stored 7
    // above a highest level of 4 stays 7.
    EXPECT_EQ(PreferenceVariables::iLevelStart, std::stoi(row.levelRow));
    // The start button holds the focus, which is why the Return sent by Start presses it.
    EXPECT_TRUE(Focused(win->btnStartNewGame));
    Start();
    EXPECT_FALSE(win->cOverlay->Visible());
    EXPECT_EQ(Board().FieldWidth, row.field);
    EXPECT_EQ(Board().FieldHeight, row.field);
    EXPECT_EQ(Board().Level, row.level);
    EXPECT_TRUE(win->IsGameRunning());
    EXPECT_EQ(win->btnStartNewGame->Caption(), "New Game");
  }
}

// The popups store each choice as soon as it is made. Showing the page again rebuilds the level
// rows from the current highest level and keeps both earlier choices.
TEST_F(SetupPage, ChoicesAreStoredAndALevelReachedMeanwhileIsOffered) {
  Click(win->btnNewGame, 10, 10);
  EXPECT_EQ(EnabledLevels(), 2);
  // Index 0 is the Small row, and index 1 is level 2.
  win->popBoardSize->SetListIndex(0);
  win->popLevelStart->SetListIndex(1);
  EXPECT_EQ(PreferenceVariables::iBoardSize, 0);
  EXPECT_EQ(PreferenceVariables::iLevelStart, 2);
  // Raising the highest level between two showings checks that ShowNewGame reads it each time.
  PreferenceVariables::iMaximumLevelReached = 6;
  win->ShowNewGame();
  EXPECT_EQ(EnabledLevels(), 6);
  EXPECT_EQ(win->popBoardSize->Text(), "Small (16 x 16)");
  EXPECT_EQ(win->popLevelStart->Text(), "2");
  // Opening the page over a running game pauses it and replaces nothing.
  Start();
  // A known score shows afterwards that the running board was kept, not replaced by a new game.
  const int32_t score = Board().score = 1234;
  win->ShowNewGame();
  EXPECT_TRUE(win->bPaused);
  EXPECT_EQ(Board().score, score);
  EXPECT_EQ(win->cOverlayTitle->Text(), "New Game Setup");
}

TEST_F(SetupPage, TheSharePromptComesOnceFromTheFourthLaunch) {
  // The handler registered under the share menu name counts each share, so the player's Share
  // answer is observed through the menu path.
  Application app;
  int shares = 0;
  app.AddMenuHandler("HelpShareFacebook", [&shares] {
    ++shares;
    return true;
  });
  // The prompt appears only from launch 4 on, and only if it was not shown before. For example,
  // {3, false} gives no prompt, {4, true} gives none, and {4, false} or {9, false} gives one.
  struct Row {
    int32_t runCount;
    bool shownBefore;
    bool share;  // the player's answer
    bool prompt;
  };
  // clang-format off
  const Row rows[] = {
      {1, false, true,  false},
      {3, false, true,  false},
      {4, true,  true,  false},
      {4, false, false, true},
      {4, false, true,  true},
      {9, false, true,  true},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "launch " << row.runCount << (row.shownBefore ? ", shown" : "")
                 << (row.share ? ", share" : ", cancel"));
    PreferenceVariables::RunCount = row.runCount;
    PreferenceVariables::ShownReviewDialog = row.shownBefore;
    DialogRecord dialog;
    const bool share = row.share;
    // The responder picks which button to press and also checks that the shown flag is already set
    // while the dialog is open.
    AnswerDialogs(dialog, [share](MessageDialog& d) {
      // The setting is made before the player can answer.
      EXPECT_TRUE(PreferenceVariables::ShownReviewDialog);
      return share ? &d.ActionButton : &d.CancelButton;
    });
    // The share count accumulates across rows, so each row compares against its own starting
    // value.
    const int sharesBefore = shares;
    win->ShowNewGame();
    Start();
    EXPECT_EQ(dialog.shown, row.prompt ? 1 : 0);
    EXPECT_EQ(shares - sharesBefore, row.prompt && row.share ? 1 : 0);
    // From launch 4 the flag ends up set whatever the answer, or because it was already set; on
    // launches 1 to 3 it may stay false.
    EXPECT_TRUE(PreferenceVariables::ShownReviewDialog || row.runCount <= 3);
    // Whatever the answer, the game starts.
    EXPECT_TRUE(win->IsGameRunning());
    if (row.prompt) {
      EXPECT_EQ(dialog.message,
                "Your purchase of Fenwix is appreciated. If you like it please take a moment to "
                "let your friends know. Thank you!");
      EXPECT_EQ(dialog.explanation,
                "You won't see this message again. You can always share via the Help menu at a "
                "later time.");
      EXPECT_EQ(dialog.action, "Share on Facebook");
      EXPECT_TRUE(dialog.cancelVisible);
      EXPECT_EQ(dialog.cancel, "Cancel");
      // Never again.
      win->ShowNewGame();
      Start();
      EXPECT_EQ(dialog.shown, 1);
    }
  }
}

}  // namespace

namespace {

class SetupDrawn : public SetupPage, public testing::WithParamInterface<int> {
 protected:
  SetupDrawn() { scale = GetParam(); }
};

TEST_P(SetupDrawn, LockedAndUnlockedLevels) {
  const int m = GetParam();
  for (int32_t highest : {2, 10}) {
    SCOPED_TRACE(testing::Message() << "highest level " << highest);
    Reopen(1, highest, highest);
    win->ShowNewGame();
    SaveShot(std::string("page_setup_") + (highest == 2 ? "locked" : "unlocked") + "_scale" +
             std::to_string(m));
    // Each popup shows its row's title in white at its left.
    for (SmallPopupBlack* popup : {win->popBoardSize, win->popLevelStart}) {
      const QImage shown = Shown(popup);
      const QRect caption =
          LightBox(shown, 0xE0, QRect(0, 0, shown.width() - 18 * m, shown.height()));
      ASSERT_TRUE(caption.isValid()) << popup->Name;
      EXPECT_LT(caption.left(), 14 * m);
    }
    // The white labels end at their right edge, beside the popups.
    for (EmbossStaticText* label : {win->cSettingNote1, win->cSettingNote11}) {
      const QRect text = LightBox(Shown(label), 0x90);
      ASSERT_TRUE(text.isValid()) << label->Text();
      EXPECT_GT(text.right(), (label->Width() - 6) * m);
    }
    EXPECT_EQ(win->popLevelStart->Text(), std::to_string(highest));
  }
}

INSTANTIATE_TEST_SUITE_P(Scale, SetupDrawn, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "x" + std::to_string(info.param);
                         });

}  // namespace
