#pragma once

// The whole program in a test: the application object opening and quitting
// as the event loop would make it, with the game window of the play tests,
// its preferences file in the test's home and the clock under the test's
// hand.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/SoftwareUpdateManager.h"
#include "framework/MenuBar.h"
#include "gamewindow/GameWindowTestSupport.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/PreferenceVariables.h"
#include "support/WindowDriver.h"

class TestApp : public App {
 protected:
  std::unique_ptr<winGame> MakeGameWindow() override { return std::make_unique<TestWindow>(); }
};

// The game as the player sees it on the board and the score board.
struct BoardState {
  std::vector<int32_t> field;
  std::vector<bool> piece, next;
  int32_t pieceType = 0, nextType = 0, x = 0, y = 0;
  int32_t score = 0, lines = 0, level = 0, time = 0;
  bool rotated = false, toRight = false;

  static BoardState Of(GameCanvas& b) {
    BoardState s;
    for (int32_t r = 0; r <= b.yBoardBounds; ++r) {
      for (int32_t c = 0; c <= b.xBoardBounds; ++c) s.field.push_back(b.mBlockField(c, r));
    }
    auto cells = [](const Array2D<bool>& m) {
      std::vector<bool> v{static_cast<bool>(m.Ubound1()), static_cast<bool>(m.Ubound2())};
      for (int32_t j = 0; j <= m.Ubound2(); ++j) {
        for (int32_t i = 0; i <= m.Ubound1(); ++i) v.push_back(m(i, j));
      }
      return v;
    };
    s.piece = cells(BoardAccess::Piece(b));
    s.next = cells(Next(b));
    s.pieceType = BoardAccess::PieceType(b);
    s.nextType = BoardAccess::NextPieceType(b);
    s.x = BoardAccess::X(b);
    s.y = b.mCurrentY;
    s.score = b.score;
    s.lines = b.linesCleared;
    s.level = b.Level;
    s.time = b.iGameTotalTime;
    s.rotated = b.IsRotated;
    s.toRight = b.RotateToRight;
    return s;
  }
  bool operator==(const BoardState&) const = default;

 private:
  struct NextAccess : GameCanvas {
    static Array2D<bool>& Get(GameCanvas& b) { return b.*(&NextAccess::mNextPiece); }
  };
  static Array2D<bool>& Next(GameCanvas& b) { return NextAccess::Get(b); }
};

inline void PrintTo(const BoardState& s, std::ostream* os) {
  *os << "piece " << s.pieceType << " at (" << s.x << ", " << s.y << "), next " << s.nextType
      << ", score " << s.score << ", lines " << s.lines << ", level " << s.level << ", time "
      << s.time << (s.rotated ? ", turned" : "");
}

class AppTest : public testing::Test {
 public:
  // How the program is made to quit.
  enum class QuitBy { QuitItem, CloseBox, SessionEnd, Signal };

  void SetUp() override {
    GameWindowTest::DefaultSettings();
    // A start after the first: no about page, no update check.
    Seed([] {
      PreferenceVariables::bShowRulesAtStartup = false;
      PreferenceVariables::bSoftwareUpdateCheckOnStartup = false;
    });
  }

  void TearDown() override {
    app.reset();
    SoftwareUpdateManager::tmr.reset();
  }

  // Changes the preferences file as an earlier run would have left it.
  template <class F>
  static void Seed(F change) {
    EasyPreferenceManager::PreferencesRead();
    change();
    EasyPreferenceManager::PreferencesWrite();
  }

  // The program starts: the application opens, the window's start-up steps
  // run once the event loop does.
  void Start() {
    app = std::make_unique<TestApp>();
    Random::Default().Seed(4242);
    app->Open();
    drive = std::make_unique<WindowDriver>(Win());
    ASSERT_TRUE(drive->ShowActive());
    Clock::Advance(1);
  }

  // The program quits as it would in the event loop: the quit, then the
  // application's close when the loop ends.
  void Quit(QuitBy how) {
    switch (how) {
      case QuitBy::QuitItem:
        Win().ChooseMenuItem(*Item("FileQuit"));
        break;
      case QuitBy::CloseBox:
        Win().Close();
        break;
      case QuitBy::SessionEnd:
        app->SessionEnding();
        break;
      case QuitBy::Signal:
        raise(quitSignal);
        for (int i = 0; i < 50 && Win().Visible(); ++i) QCoreApplication::processEvents();
        break;
    }
    ASSERT_FALSE(Win().Visible());
    app->Close();
  }

  void Restart() {
    Quit(QuitBy::CloseBox);
    drive.reset();
    app.reset();
    Start();
  }

  TestWindow& Win() { return *static_cast<TestWindow*>(app->GameWindow()); }
  GameCanvas& Board() { return *Win().GameView; }
  MenuItem* Item(const std::string& name) { return app->MenuBar()->Find(name); }

  // A game at level 1 as the player starts one: the new-game page and its
  // start button.
  void StartGame() {
    // From the fourth start on, the first Start Game asks once to share the
    // game; these tests restart often and are not about that prompt.
    PreferenceVariables::ShownReviewDialog = true;
    Win().ShowNewGame();
    Win().popLevelStart->SetListIndex(0);
    Win().btnStartNewGame_Action();
    Clock::Advance(10);
    ASSERT_TRUE(Win().IsGameRunning());
  }

  // A piece that fills the bottom row when it is fixed at the next cycle.
  void PieceThatClearsTheBottomRow() {
    GameCanvas& b = Board();
    BoardAccess::ClearField(b);
    Array2D<bool> piece = BoardAccess::Shape(GameCanvas::kBar3);
    const int32_t x = 5;
    const int32_t h = piece.Ubound2();
    std::vector<int32_t> gaps;
    for (int32_t i = 0; i <= piece.Ubound1(); ++i) {
      if (piece(i, h)) gaps.push_back(x + i);
    }
    BoardAccess::FillRow(b, b.yBoardBounds, 1, gaps);
    BoardAccess::SetPiece(b, GameCanvas::kBar3, x, b.yBoardBounds - h);
  }
  // Runs the clock until the row blink has begun.
  void RunUntilBlink() {
    for (int i = 0; i < 10 && !Board().IsAnimating(); ++i)
      Clock::Advance(Win().GameClock->Period());
    ASSERT_TRUE(Board().IsAnimating());
  }

  // The signal of QuitBy::Signal.
  int quitSignal = SIGTERM;

  std::unique_ptr<TestApp> app;
  std::unique_ptr<WindowDriver> drive;
};
