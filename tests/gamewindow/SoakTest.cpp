// Many games of random keys, clicks, wheel steps, pauses and clock
// advances through the window, checking after every step that the play
// state holds together.

#include <algorithm>

#include "gamewindow/GameWindowTestSupport.h"

namespace {

class Soak : public GameWindowTest {
 protected:
  // Only the combinations of the play state that winGame.h lists.
  static void CheckStage(winGame& w, GameCanvas& b, bool dropping) {
    // The four stages come from the start overlay, whether the board runs, and the game clock's
    // mode. For example, a running board with its clock off must be paused with the pause button
    // enabled.
    const bool clock = w.GameClock->Mode() != Timer::kModeOff;
    const bool button = w.btnPause->Enabled();
    if (w.bStartupOverlay) {
      ASSERT_TRUE(!clock && b.Running() && !button) << "start screen";
    } else if (!b.Running()) {
      ASSERT_TRUE(!clock && !w.bPaused && !button) << "game over";
    } else if (clock) {
      ASSERT_TRUE(!w.bPaused && button) << "running";
    } else {
      ASSERT_TRUE(w.bPaused && button) << "paused";
    }
    ASSERT_TRUE(!dropping || (b.Running() && !w.bStartupOverlay)) << "a drop outside play";
    ASSERT_TRUE(!w.bHighscoreAfterClear || !b.Running()) << "highscores waiting in play";
    // The transient resize, minimize, close and load flags must all be clear between steps.
    ASSERT_FALSE(w.bResizing() || w.bMinimizing || w.bClosing || w.bLoading);
  }

  void Check(int step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    winGame& w = *win;
    GameCanvas& b = Board();
    const bool turning = w.tmrAnimateRotate->Mode() != Timer::kModeOff;
    const bool dropping = w.tmrAnimateDrop->Mode() != Timer::kModeOff;
    // The rotate and drop animations never run at the same time.
    ASSERT_FALSE(turning && dropping);
    CheckStage(w, b, dropping);
    // During a turn the canvas is rotated and moved, so its place and width are checked only when
    // straight. The width is the smaller of the window width minus 120 and 80% of it: a 700-wide
    // window gives 560, and a 463-wide window gives 343.
    if (!turning) {
      // Straight, and the canvas back in its place.
      ASSERT_EQ(b.grid->Rotation, 0);
      ASSERT_EQ(b.Left(), 4);
      ASSERT_EQ(b.Top(), 35);
      ASSERT_EQ(b.Width(), static_cast<int32_t>(std::min(w.Width() - 120.0, w.Width() * 0.8)));
    }
    ASSERT_EQ(b.FieldWidth, b.FieldHeight);
    ASSERT_TRUE(b.FieldWidth == 16 || b.FieldWidth == 20 || b.FieldWidth == 24);
    if (w.IsGameRunning()) {
      ASSERT_FALSE(w.cOverlay->Visible());
    }
    ASSERT_GE(b.score, 0);
    ASSERT_GE(b.iGameTotalTime, 0);
    const Array2D<bool>& piece = BoardAccess::Piece(b);
    if (piece.HasElements()) {
      ASSERT_GE(BoardAccess::X(b), 0);
      // Ubound is the last index and the board bounds are inclusive, so this keeps the piece's
      // last column and row inside the field.
      ASSERT_LE(BoardAccess::X(b) + piece.Ubound1(), b.xBoardBounds);
      ASSERT_LE(b.mCurrentY + piece.Ubound2(), b.yBoardBounds);
    }
    for (int32_t r = 0; r <= b.yBoardBounds; ++r) {
      for (int32_t c = 0; c <= b.xBoardBounds; ++c) {
        const int32_t v = b.mBlockField(c, r);
        ASSERT_TRUE((v >= 0 && v <= 6) || v == GameCanvas::kEleminator) << v;
      }
    }
  }
};

TEST_F(Soak, RandomPlayThroughTheWindowStaysConsistent) {
  // A fixed seed makes any failing run repeat exactly.
  Random r(77);
  int games = 0;
  int ended = 0;
  size_t highscores = 0;
  bool startNext = true;
  auto startGame = [&] {
    // From wherever play stands, as the player would.
    PreferenceVariables::iMaximumLevelReached = 10;
    Click(win->btnNewGame, 10, 10);
    win->popBoardSize->SetListIndex(r.InRange(0, 2));
    win->popLevelStart->SetListIndex(r.InRange(0, 9));
    Key(Qt::Key_Return, "\r");
    ++games;
  };
  for (int step = 0; step < 3000; ++step) {
    // Out of 200, one pick starts a game and 69 send keys. The remaining picks cover wheel, board
    // clicks, the pause button, the window edge, a resize and a pause, and the remaining 101 picks
    // advance the clock.
    const int32_t pick = r.InRange(0, 199);
    if (startNext || pick < 1) {
      startGame();
      startNext = false;
    } else if (pick < 70) {
      // Play keys, mostly the drop, and a few that are no play key.
      switch (r.InRange(0, 11)) {
        case 0:
          Left();
          break;
        case 1:
          Right();
          break;
        case 2:
          Up();
          break;
        case 3:
          Down();
          break;
        case 4:
          Space();
          break;
        case 5:
          Letter(r.InRange(0, 3) == 0 ? 't' : 'q');
          break;
        case 6:
          Key(Qt::Key_Escape, "\x1B");
          break;
        case 7:
          Key(Qt::Key_Return, "\r");
          break;
        default:
          Letter('d');
          break;
      }
    } else if (pick < 84) {
      Wheel(Board().Widget(), r.InRange(-1, 1), r.InRange(-1, 1));
    } else if (pick < 90) {
      Click(win->GameView, r.InRange(0, 300), r.InRange(0, 300));
    } else if (pick < 94) {
      Click(win->btnPause, 12, 12);
    } else if (pick < 97) {
      Click(win->Widget(), 1, r.InRange(0, 330));
    } else if (pick < 98) {
      win->SetSize(r.InRange(463, 900), r.InRange(336, 700));
    } else if (pick < 99) {
      win->PauseGame();
    } else {
      Clock::Advance(r.InRange(1, 700));
    }
    // Half of the steps also let time pass, so the timers fire between inputs.
    if (r.InRange(0, 1) == 0) Clock::Advance(r.InRange(1, 300));
    Check(step);
    // ASSERTs inside Check return only from Check, so the test stops here on a fatal failure.
    if (HasFatalFailure()) return;

    // Every finished game reaches the highscores once, with its score.
    if (win->highscores.size() > highscores) {
      ASSERT_EQ(win->highscores.size(), highscores + 1);
      ASSERT_FALSE(Board().Running());
      // A step down that ends the game adds its row after the page came.
      EXPECT_GE(Board().score, win->highscores.back().score);
      EXPECT_LE(Board().score, win->highscores.back().score + 1);
      highscores = win->highscores.size();
      ++ended;
      win->HideOverlay();
      // In one case of four the game stays over until a pick of 0 starts the next one.
      startNext = r.InRange(0, 3) != 0;
    }
  }
  // These minimums make sure the random walk actually started and finished games.
  EXPECT_GT(games, 12);
  EXPECT_GT(ended, 5);
}

}  // namespace
