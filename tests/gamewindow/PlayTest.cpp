// A game played through the window: start, clock, keys, pause and resume,
// clears and turns, drops and the end of a game.

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/FolderItem.h"
#include "framework/Keyboard.h"
#include "framework/Sound.h"
#include "gamewindow/GameWindowTestSupport.h"
#include "support/TestSupport.h"

namespace {

using Play = GameWindowTest;

// Advances the clock until exactly `ticks` ticks have passed since `from`.
void AdvanceUntilTicksAfter(int32_t from, int32_t ticks) {
  while (Ticks() - from < ticks) Clock::Advance(1);
}

TEST_F(Play, OpeningShowsTheStartScreenWithAStoppedStartUpGame) {
  EXPECT_TRUE(win->bStartupOverlay);
  // Opening pauses the fresh game when it finds no saved game to restore.
  EXPECT_TRUE(win->bPaused);
  EXPECT_EQ(win->GameClock->Mode(), Timer::kModeOff);
  EXPECT_TRUE(Board().Running());
  EXPECT_FALSE(win->btnPause->Enabled());
  EXPECT_FALSE(win->IsGameRunning());
  // The start-up game stands at level 0: nobody plays it.
  EXPECT_EQ(Board().Level, 0);
  EXPECT_EQ(win->GameClock->Period(), 420);
  const int32_t y = Board().mCurrentY;
  Clock::Advance(5000);
  EXPECT_EQ(Board().mCurrentY, y);
}

TEST_F(Play, EachLevelRunsTheClockAtItsPeriod) {
  // clang-format off
  const struct { int32_t level, period; } rows[] = {
      {1, 400}, {2, 380}, {3, 360}, {4, 310}, {5, 280}, {6, 200}, {7, 160}, {8, 120}, {9, 80},
      {10, 50},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    StartGame(row.level);
    ASSERT_TRUE(win->IsGameRunning());
    EXPECT_EQ(Board().Level, row.level);
    EXPECT_EQ(win->GameClock->Period(), row.period);
    // No panel at the start of a game, whatever its level.
    EXPECT_FALSE(win->cNewLevel->Visible());
    BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 0);
    Clock::Advance(row.period - 1);
    EXPECT_EQ(Board().mCurrentY, 0);
    Clock::Advance(1);
    EXPECT_EQ(Board().mCurrentY, 1);
    Clock::Advance(row.period * 3);
    EXPECT_EQ(Board().mCurrentY, 4);
  }
  // Beyond level 10 the clock stays at its fastest.
  for (int32_t level : {11, 20}) EXPECT_EQ(winGame::ClockPeriodForLevel(level), 50) << level;
}

TEST_F(Play, StartingTakesTheSizeAndLevelOfTheSetupPage) {
  // clang-format off
  const struct { int32_t sizeRow, cells; } rows[] = {{0, 16}, {1, 20}, {2, 24}, {-1, 20}};
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.sizeRow);
    // A restored game may carry the cheat flag; no new game does.
    Board().CheatMode = true;
    StartGame(3, row.sizeRow);
    EXPECT_FALSE(Board().CheatMode);
    EXPECT_EQ(Board().FieldWidth, row.cells);
    EXPECT_EQ(Board().FieldHeight, row.cells);
    EXPECT_FALSE(Board().IsRotated);
    EXPECT_FALSE(win->bStartupOverlay);
    EXPECT_FALSE(win->cOverlay->Visible());
    EXPECT_TRUE(win->btnPause->Enabled());
    EXPECT_EQ(win->btnStartNewGame->Caption(), "New Game");
    // The next row starts over a paused game: it runs.
    win->PauseGame();
    ASSERT_TRUE(win->bPaused);
  }
  StartGame();
  EXPECT_FALSE(win->bPaused);
  EXPECT_EQ(win->GameClock->Mode(), Timer::kModeMultiple);
}

TEST_F(Play, EachNewGameDrawsItsTurnDirection) {
  int clockwiseFirst = 0;
  for (int i = 0; i < 200; ++i) {
    win->NewGame(false);
    clockwiseFirst += Board().RotateToRight ? 1 : 0;
    ASSERT_FALSE(Board().IsRotated);
  }
  EXPECT_GT(clockwiseFirst, 70);
  EXPECT_LT(clockwiseFirst, 130);
}

TEST_F(Play, TheStartButtonReadsLoadingWhileTheGameIsPrepared) {
  Click(win->btnNewGame, 10, 10);
  EXPECT_EQ(win->btnStartNewGame->Caption(), "Start Game");
  Key(Qt::Key_Return, "\r");
  EXPECT_EQ(win->btnStartNewGame->Caption(), "Loading...");
  Clock::Advance(10);
  EXPECT_EQ(win->btnStartNewGame->Caption(), "New Game");
  EXPECT_TRUE(win->IsGameRunning());
}

TEST_F(Play, EachPlayKeyMovesTurnsOrDropsThePiece) {
  const Array2D<bool> corner = BoardAccess::Shape(GameCanvas::kCorner3);
  // clang-format off
  const struct {
    const char* name;
    std::function<bool(GameWindowTest&)> press;
    int32_t dx, dy;
    int turn;  // 1 clockwise, -1 counter-clockwise
    int32_t points;
    const char* cue;
    int cues;
  } rows[] = {
      {"left arrow",  [](GameWindowTest& t) { return t.Left(); },          -1, 0,  0, 0, "mp", 1},
      {"right arrow", [](GameWindowTest& t) { return t.Right(); },          1, 0,  0, 0, "mp", 1},
      {"up arrow",    [](GameWindowTest& t) { return t.Up(); },             0, 0,  1, 0, "mp", 1},
      {"down arrow",  [](GameWindowTest& t) { return t.Down(); },           0, 0, -1, 0, "mp", 1},
      {"space",       [](GameWindowTest& t) { return t.Space(); },          0, 2,  0, 2, "mp", 2},
      {"d",           [](GameWindowTest& t) { return t.Letter('d'); },      0, 0,  0, 0, "dh", 0},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    StartGame();
    BoardAccess::SetPiece(Board(), GameCanvas::kCorner3, 8, 5);
    const int32_t score = Board().score;
    const int cues = CuePlays(row.cue);
    EXPECT_TRUE(row.press(*this));
    EXPECT_EQ(BoardAccess::X(Board()), 8 + row.dx);
    EXPECT_EQ(Board().mCurrentY, 5 + row.dy);
    const Array2D<bool> want = row.turn == 0 ? corner : corner.QuarterTurned(row.turn > 0);
    EXPECT_TRUE(BoardAccess::Piece(Board()) == want);
    EXPECT_EQ(Board().score, score + row.points);
    EXPECT_EQ(CuePlays(row.cue), cues + row.cues);
  }
}

TEST_F(Play, PlayKeysAreTheOnesInTheSettings) {
  using namespace PreferenceVariables;
  iKeyMoveLeft = 'j';
  iKeyMoveRight = 'l';
  iKeyRotateLeft = 'i';
  iKeyRotateRight = 'k';
  iKeyStepDown = 'n';
  iKeyDropDown = 'm';
  StartGame();
  const Array2D<bool> corner = BoardAccess::Shape(GameCanvas::kCorner3);
  // clang-format off
  const struct { char key; int32_t dx, dy; int turn; } rows[] = {
      {'j', -1, 0, 0}, {'l', 1, 0, 0}, {'i', 0, 0, 1}, {'k', 0, 0, -1}, {'n', 0, 2, 0},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    BoardAccess::SetPiece(Board(), GameCanvas::kCorner3, 8, 5);
    EXPECT_TRUE(Letter(row.key));
    EXPECT_EQ(BoardAccess::X(Board()), 8 + row.dx);
    EXPECT_EQ(Board().mCurrentY, 5 + row.dy);
    EXPECT_TRUE(BoardAccess::Piece(Board()) ==
                (row.turn == 0 ? corner : corner.QuarterTurned(row.turn > 0)));
  }
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 0);
  EXPECT_TRUE(Letter('m'));
  EXPECT_TRUE(win->bAnimatingBoard());
  Clock::Advance(300);
  ASSERT_FALSE(win->bAnimatingBoard());
  // The default keys are no play keys any more.
  BoardAccess::SetPiece(Board(), GameCanvas::kCorner3, 8, 5);
  EXPECT_FALSE(Left());
  EXPECT_FALSE(Up());
  EXPECT_FALSE(Space());
  EXPECT_FALSE(Letter('d'));
  EXPECT_EQ(BoardAccess::X(Board()), 8);
  EXPECT_EQ(Board().mCurrentY, 5);
  EXPECT_FALSE(win->bAnimatingBoard());
}

TEST_F(Play, KeysWithoutTextAreNoKeysAndNeverDealTheOneCellPiece) {
  StartGame();
  for (bool cleared : {false, true}) {
    // A play key cleared on the settings page stands for no key either.
    if (cleared) PreferenceVariables::iKeyMoveLeft = 0;
    // clang-format off
    const struct { const char* name; int qtKey; QString text; Qt::KeyboardModifiers mods; } rows[] = {
        {"shift alone",  Qt::Key_Shift, {},                Qt::ShiftModifier},
        {"control alone", Qt::Key_Control, {},             Qt::ControlModifier},
        {"F5",           Qt::Key_F5,    {},                Qt::NoModifier},
        {"ctrl-@",       Qt::Key_At,    QString(QChar(0)), Qt::ControlModifier},
        {"ctrl-a",       Qt::Key_A,     QString("\x01"),   Qt::ControlModifier},
    };
    // clang-format on
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << row.name << (cleared ? ", left key cleared" : ""));
      BoardAccess::SetPiece(Board(), GameCanvas::kCorner3, 8, 5);
      const int32_t next = BoardAccess::NextPieceType(Board());
      EXPECT_FALSE(Key(row.qtKey, row.text, row.mods));
      EXPECT_EQ(BoardAccess::X(Board()), 8);
      EXPECT_EQ(Board().mCurrentY, 5);
      EXPECT_TRUE(BoardAccess::Piece(Board()) == BoardAccess::Shape(GameCanvas::kCorner3));
      EXPECT_EQ(BoardAccess::NextPieceType(Board()), next);
      EXPECT_NE(BoardAccess::NextPieceType(Board()), GameCanvas::kEleminator);
    }
  }
}

TEST_F(Play, TheDropKeyStartsAnAnimatedHardDropScoredByRows) {
  StartGame();
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 0);
  const int cues = CuePlays("dh");
  EXPECT_TRUE(Letter('d'));
  EXPECT_TRUE(win->bAnimatingBoard());
  // A row every 10 ms; the clock's ticks are dropped meanwhile.
  Clock::Advance(100);
  EXPECT_EQ(Board().mCurrentY, 10);
  EXPECT_TRUE(win->bAnimatingBoard());
  // Keys do nothing while it falls; the game keeps them all the same, so
  // no control that has the focus gets them.
  EXPECT_TRUE(Left());
  EXPECT_EQ(BoardAccess::X(Board()), 8);
  Clock::Advance(90);
  EXPECT_EQ(Board().mCurrentY, 19);
  Clock::Advance(10);
  EXPECT_FALSE(win->bAnimatingBoard());
  EXPECT_EQ(Board().score, 19);
  EXPECT_EQ(CuePlays("dh"), cues + 1);
  // The next clock tick fixes it.
  EXPECT_EQ(Board().mBlockField(8, 19), 0);
  Clock::Advance(400);
  EXPECT_EQ(Board().mBlockField(8, 19), GameCanvas::kBar3);
}

TEST_F(Play, TheDropGuardNeedsMoreThanFifteenTicksSinceTheLastPress) {
  // clang-format off
  const struct { int32_t apart; bool secondDrops; } rows[] = {{14, false}, {15, false}, {16, true}, {20, true}};
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.apart);
    StartGame();
    BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 0);
    ASSERT_TRUE(Letter('d'));
    Clock::AdvanceTicks(13);  // 19 rows of 10 ms and the end
    ASSERT_FALSE(win->bAnimatingBoard());
    BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 14, 0);
    Clock::AdvanceTicks(row.apart - 13);
    EXPECT_TRUE(Letter('d'));
    EXPECT_EQ(win->bAnimatingBoard(), row.secondDrops);
    Clock::Advance(300);
  }
  // A refused press counts as a press: held down, the key drops no more.
  StartGame();
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 0);
  Letter('d');
  Clock::AdvanceTicks(13);
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 14, 0);
  Letter('d');
  EXPECT_FALSE(win->bAnimatingBoard());
  for (int i = 0; i < 5; ++i) {
    Clock::AdvanceTicks(10);
    BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 14, 0);
    Letter('d');
    EXPECT_FALSE(win->bAnimatingBoard()) << i;
  }
}

TEST_F(Play, StepDownStopsWhereThePieceLands) {
  // clang-format off
  const struct { int32_t y; int cues; int32_t points; bool fixed; } rows[] = {
      {10, 2, 2, false},  // room for two rows
      {18, 2, 1, true},   // one free row, then fixed
      {19, 1, 0, true},   // already landed: fixed at once
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.y);
    StartGame();
    BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, row.y);
    const int cues = CuePlays("mp");
    const int32_t score = Board().score;
    EXPECT_TRUE(Space());
    EXPECT_EQ(CuePlays("mp"), cues + row.cues);
    EXPECT_EQ(Board().score, score + row.points);
    EXPECT_EQ(Board().mBlockField(8, 19) != 0, row.fixed);
  }
}

TEST_F(Play, KeysThatAreNoPlayKeyAreLeftToTheFramework) {
  StartGame();
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 5);
  EXPECT_FALSE(Letter('D'));  // Shift-d is not the drop key
  EXPECT_FALSE(Letter('x'));
  EXPECT_FALSE(win->bAnimatingBoard());
  EXPECT_EQ(Board().mCurrentY, 5);
  // A key cleared to 0 matches nothing.
  PreferenceVariables::iKeyMoveLeft = 0;
  EXPECT_FALSE(Left());
  EXPECT_EQ(BoardAccess::X(Board()), 8);
}

TEST_F(Play, ASidewaysMoveByKeyHoldsALandedPieceForTwentyTwoTicks) {
  StartGame();
  // The clock ticks every 400 ms (24 ticks) from the start.
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 19);
  Clock::Advance(300);
  ASSERT_TRUE(Left());
  Clock::Advance(100);  // a tick 6 ticks after the move
  EXPECT_EQ(Board().mBlockField(7, 19), 0);
  Clock::Advance(400);  // 30 ticks after it
  EXPECT_EQ(Board().mBlockField(7, 19), GameCanvas::kBar3);

  // Moved by the wheel instead, it is fixed at the next tick.
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 13, 19);
  Clock::Advance(300);
  Wheel(Board().Widget(), 1, 0);
  ASSERT_EQ(BoardAccess::X(Board()), 12);
  Clock::Advance(100);
  EXPECT_EQ(Board().mBlockField(12, 19), GameCanvas::kBar3);

  // Every sideways move renews the delay.
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 1, 19);
  Clock::Advance(300);
  ASSERT_TRUE(Right());
  Clock::Advance(100);  // 6 ticks after the first move
  EXPECT_EQ(Board().mBlockField(2, 19), 0);
  Clock::Advance(250);
  ASSERT_TRUE(Left());
  Clock::Advance(150);  // 30 ticks after the first move, 9 after the second
  EXPECT_EQ(Board().mBlockField(1, 19), 0);
  Clock::Advance(400);
  EXPECT_EQ(Board().mBlockField(1, 19), GameCanvas::kBar3);
}

TEST_F(Play, TheLockDelayHoldsALandedPieceUpToTwentyOneTicksAfterAMove) {
  StartGame();
  // The test runs the game cycles itself: the clock's next tick is far off.
  win->GameClock->SetPeriod(60000);
  // clang-format off
  const struct { bool left; int32_t after; bool held; } rows[] = {
      {true,  21, true}, {true,  22, false}, {true,  23, false},
      {false, 21, true}, {false, 22, false}, {false, 23, false},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.left ? "left " : "right ") << row.after);
    BoardAccess::ClearField(Board());
    BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 19);
    ASSERT_TRUE(row.left ? Left() : Right());
    const int32_t x = BoardAccess::X(Board());
    AdvanceUntilTicksAfter(Ticks(), row.after);
    Board().GameCycle();
    EXPECT_EQ(Board().mBlockField(x, 19) == 0, row.held);
  }
}

TEST_F(Play, ASidewaysMoveThatIsBlockedDoesNotRenewTheLockDelay) {
  StartGame();
  win->GameClock->SetPeriod(60000);
  // clang-format off
  const struct { const char* by; bool left; int32_t x; int32_t block; } rows[] = {
      {"the wall", true,  1,  -1},
      {"a block",  false, 10, 14},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.by);
    BoardAccess::ClearField(Board());
    if (row.block >= 0) Board().mBlockField(row.block, 19) = 2;
    BoardAccess::SetPiece(Board(), GameCanvas::kBar3, row.x, 19);
    ASSERT_TRUE(row.left ? Left() : Right());
    const int32_t moved = Ticks();
    const int32_t x = BoardAccess::X(Board());
    AdvanceUntilTicksAfter(moved, 15);
    // Refused, and answered all the same.
    EXPECT_TRUE(row.left ? Left() : Right());
    ASSERT_EQ(BoardAccess::X(Board()), x);
    // The move that went no longer holds it; the refused one, 10 ticks old,
    // would.
    AdvanceUntilTicksAfter(moved, 25);
    Board().GameCycle();
    EXPECT_EQ(Board().mBlockField(x, 19), GameCanvas::kBar3);
  }
}

TEST_F(Play, TheWheelMovesAndTurnsOnlyARunningGame) {
  StartGame();
  const Array2D<bool> corner = BoardAccess::Shape(GameCanvas::kCorner3);
  // clang-format off
  const struct { int dx, dy; int32_t moved; int turn; } rows[] = {
      { 1, 0, -1,  0},  // sideways right: moves left
      {-1, 0,  1,  0},
      { 0, 1,  0,  1},  // down: clockwise
      { 0, -1, 0, -1},
  };
  // clang-format on
  for (const auto& row : rows) {
    BoardAccess::SetPiece(Board(), GameCanvas::kCorner3, 8, 5);
    Wheel(Board().Widget(), row.dx, row.dy);
    EXPECT_EQ(BoardAccess::X(Board()), 8 + row.moved);
    EXPECT_TRUE(BoardAccess::Piece(Board()) ==
                (row.turn == 0 ? corner : corner.QuarterTurned(row.turn > 0)));
  }
  // A step takes 120 units, gathered over several events.
  BoardAccess::SetPiece(Board(), GameCanvas::kCorner3, 8, 5);
  WheelUnits(Board().Widget(), 0, -60);
  EXPECT_TRUE(BoardAccess::Piece(Board()) == corner);
  WheelUnits(Board().Widget(), 0, -60);
  EXPECT_TRUE(BoardAccess::Piece(Board()) == corner.QuarterTurned(true));
  WheelUnits(Board().Widget(), 100, 0);
  EXPECT_EQ(BoardAccess::X(Board()), 8);
  WheelUnits(Board().Widget(), 20, 0);
  EXPECT_EQ(BoardAccess::X(Board()), 9);  // scrolled left: moves right

  win->PauseGame();
  BoardAccess::SetPiece(Board(), GameCanvas::kCorner3, 8, 5);
  Wheel(Board().Widget(), 1, 0);
  EXPECT_EQ(BoardAccess::X(Board()), 8);
}

TEST_F(Play, PauseAndResumeByButtonBoardClickKeyAndWindowClick) {
  // clang-format off
  const struct {
    const char* name;
    std::function<void(GameWindowTest&)> pause, resume;
  } rows[] = {
      {"button",
       [](GameWindowTest& t) { t.Click(t.win->btnPause, 12, 12); },
       [](GameWindowTest& t) { t.Click(t.win->btnPause, 12, 12); }},
      {"board click",
       [](GameWindowTest& t) { t.Click(t.win->GameView, 100, 100); },
       [](GameWindowTest& t) { t.Click(t.win->GameView, 100, 100); }},
      {"board click, then a key",
       [](GameWindowTest& t) { t.Click(t.win->GameView, 100, 100); },
       [](GameWindowTest& t) { t.Letter('q'); }},
      {"button, then a click beside the board",
       [](GameWindowTest& t) { t.Click(t.win->btnPause, 12, 12); },
       [](GameWindowTest& t) { t.Click(t.win->Widget(), 1, 200); }},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    StartGame();
    Clock::Advance(2000);
    const int beeps = BeepCountForTests();
    row.pause(*this);
    EXPECT_TRUE(win->bPaused);
    // A click on the board beeps.
    EXPECT_EQ(BeepCountForTests() - beeps, std::string(row.name).rfind("board", 0) == 0 ? 1 : 0);
    EXPECT_EQ(win->GameClock->Mode(), Timer::kModeOff);
    EXPECT_TRUE(win->btnPause->Enabled());
    const int32_t y = Board().mCurrentY;
    const int32_t time = Board().iGameTotalTime;
    Clock::Advance(10000);
    EXPECT_EQ(Board().mCurrentY, y);
    row.resume(*this);
    EXPECT_FALSE(win->bPaused);
    EXPECT_TRUE(win->IsGameRunning());
    // The pause is no game time.
    Clock::Advance(400);
    EXPECT_EQ(Board().mCurrentY, y + 1);
    EXPECT_LE(Board().iGameTotalTime, time + 1);
  }
}

TEST_F(Play, PausingTwiceCountsTheTimeOnce) {
  StartGame();
  Clock::Advance(1000);
  win->PauseGame();
  const int32_t time = Board().iGameTotalTime;
  Clock::Advance(1000);
  win->PauseGame();
  EXPECT_EQ(Board().iGameTotalTime, time);
  EXPECT_EQ(Board().iGameLastCycleTick, 0);
}

TEST_F(Play, DeactivatingTheWindowPausesAndActivatingItDoesNotResume) {
  win->Deactivate();  // nothing runs on the start screen
  EXPECT_TRUE(win->bStartupOverlay);
  StartGame();
  ASSERT_TRUE(win->IsGameRunning());
  win->Deactivate();
  EXPECT_TRUE(win->bPaused);
  EXPECT_EQ(win->GameClock->Mode(), Timer::kModeOff);
  win->Activate();
  EXPECT_TRUE(win->bPaused);
  EXPECT_FALSE(win->IsGameRunning());
}

TEST_F(Play, ALandingAsksForTheLandingCueAtThePiecesPlace) {
  // The sound table has no landing cue; one put in here shows it is asked for.
  EventManager::LoadSounds();
  std::shared_ptr<Sound> landing = Sound::Open(FolderItem(TestResources() / "MovePiece.wav"));
  ASSERT_TRUE(landing);
  EventManager::CodeLookup.push_back("ds");
  EventManager::EventSound.push_back(landing);
  EventManager::EventVolume.push_back(100);
  PreferenceVariables::bSoundEffectsSpatial = true;
  StartGame();
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 0, 19);
  const int32_t pan = Board().GetSoundPan();
  ASSERT_LT(pan, 0);
  Clock::Advance(400);  // the next tick fixes it
  ASSERT_EQ(Board().mBlockField(0, 19), GameCanvas::kBar3);
  EXPECT_EQ(landing->PlayCount(), 1);
  EXPECT_EQ(landing->Pan(), pan);
  EXPECT_EQ(landing->Volume(), PreferenceVariables::iEffectsVolume);
}

TEST_F(Play, KeysOnTheStartScreenOpenTheNewGamePage) {
  EXPECT_TRUE(Letter('q'));
  EXPECT_EQ(win->newGamePages, 1);
  EXPECT_TRUE(win->cOverlay->Visible());
  EXPECT_EQ(win->overlayPage->Value(), winGame::PageNewGameSetup);
  // While the page shows, keys go to it: the arrows move nothing.
  EXPECT_TRUE(Left());
  // Escape closes it without starting anything.
  EXPECT_TRUE(Key(Qt::Key_Escape, "\x1B"));
  EXPECT_FALSE(win->cOverlay->Visible());
  EXPECT_FALSE(win->IsGameRunning());
}

TEST_F(Play, ClicksOnTheStartScreenOfAPausedStartUpGame) {
  // As when the opening paused the start-up game: a click beside the board
  // opens the New Game page, a click on the board does nothing at all.
  win->bPaused = true;
  Click(win->GameView, 100, 100);
  EXPECT_EQ(win->newGamePages, 0);
  Click(win->Widget(), 200, 20);  // in the toolbar band
  EXPECT_EQ(win->newGamePages, 0);
  Click(win->Widget(), 1, 200);
  EXPECT_EQ(win->newGamePages, 1);
  EXPECT_TRUE(win->cOverlay->Visible());
}

TEST_F(Play, ControlPeriodClosesAPageAndPlayStaysPaused) {
  StartGame();
  win->ShowSettings();
  EXPECT_TRUE(win->bPaused);
  EXPECT_TRUE(Key(Qt::Key_Period, "."));  // a plain period does nothing
  EXPECT_TRUE(win->cOverlay->Visible());
  Keyboard::SetCommandKeyForTests(true);
  EXPECT_TRUE(Key(Qt::Key_Period, ".", Qt::ControlModifier));
  Keyboard::SetCommandKeyForTests(std::nullopt);
  EXPECT_FALSE(win->cOverlay->Visible());
  EXPECT_TRUE(win->bPaused);
}

TEST_F(Play, EscapeClosesAPageAndPlayStaysPaused) {
  StartGame();
  win->ShowSettings();
  EXPECT_TRUE(win->bPaused);
  EXPECT_TRUE(Key(Qt::Key_Escape, "\x1B"));
  EXPECT_FALSE(win->cOverlay->Visible());
  EXPECT_TRUE(win->bPaused);
  // Return on the settings page pushes its OK button.
  win->ShowSettings();
  EXPECT_TRUE(Key(Qt::Key_Return, "\r"));
  EXPECT_FALSE(win->cOverlay->Visible());
}

TEST_F(Play, TheBoardTurnsByKeyWhilePausedAndOnTheStartScreen) {
  for (bool started : {false, true}) {
    SCOPED_TRACE(started);
    if (started) {
      StartGame();
      win->PauseGame();
    }
    const bool rotated = Board().IsRotated;
    EXPECT_TRUE(Letter('t'));
    EXPECT_TRUE(win->bAnimatingBoard());
    EXPECT_NE(Board().IsRotated, rotated);
    FinishTurn();
    EXPECT_FALSE(win->bAnimatingBoard());
    EXPECT_EQ(win->GameClock->Mode(), Timer::kModeOff);
    EXPECT_TRUE(Letter('T'));  // either case
    FinishTurn();
    EXPECT_EQ(Board().IsRotated, rotated);
  }
}

TEST_F(Play, EachTurnTakesTwentyTicksAndTheDirectionsAlternate) {
  // clang-format off
  const struct { bool toRight; int32_t first, second; } rows[] = {{true, 90, -90}, {false, -90, 90}};
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.toRight);
    StartGame();
    Board().RotateToRight = row.toRight;
    BoardAccess::ClearField(Board());
    Board().mBlockField(10, 19) = 3;
    const Array2D<int32_t> field = Board().mBlockField;
    for (int32_t angle : {row.first, row.second}) {
      SCOPED_TRACE(angle);
      ASSERT_TRUE(Letter('t'));
      const int32_t start = Ticks();
      EXPECT_EQ(win->dRotateBy, angle);
      EXPECT_EQ(win->iRotateAnimEnd, start + 20);
      // The angle moves a twentieth of the turn a tick, never back.
      double last = 0;
      int steps = 0;
      while (win->tmrAnimateRotate->Mode() != Timer::kModeOff && steps < 40) {
        Clock::AdvanceTicks(1);
        ++steps;
        if (win->tmrAnimateRotate->Mode() == Timer::kModeOff) break;
        EXPECT_LT(Ticks(), win->iRotateAnimEnd);
        double now = Board().grid->Rotation;
        if (now > 180) now -= 360;
        const double k = now / angle * 20;
        EXPECT_NEAR(k, std::round(k), 1e-9);
        EXPECT_GE(k, std::max(0, Ticks() - start - 1) - 1e-9);
        EXPECT_LE(k, Ticks() - start + 1e-9);
        EXPECT_GE(k, last / angle * 20 - 1e-9);
        last = now;
      }
      EXPECT_GE(Ticks(), start + 20);
      EXPECT_LE(Ticks(), start + 21);
      EXPECT_NEAR(std::fabs(last), 85.5, 4.6);  // the frame before the end
      EXPECT_FALSE(win->bAnimatingBoard());
      EXPECT_EQ(Board().grid->Rotation, 0);
    }
    // Two turns bring the field back.
    EXPECT_FALSE(Board().IsRotated);
    EXPECT_TRUE(Board().mBlockField == field);
  }
}

TEST_F(Play, ATurnDrawsOneFrameInEachOfItsTicksAlsoWhenItsTimerFiresLate) {
  // The key pressed some milliseconds into a tick; the turn's timer then
  // fires that late at each firing in turn, as on a busy machine.
  // clang-format off
  const struct { int32_t pressedAt; std::vector<int32_t> late; } rows[] = {
      {0, {0}}, {3, {0}}, {9, {0}}, {16, {0}},
      {0, {1}}, {5, {2}}, {9, {4}}, {16, {6}}, {3, {8}},
      {7, {0, 8, 3, 6, 1, 5}}, {15, {8, 0, 7, 2}},
      {0, {8, 8, 8, 0}}, {9, {8, 8, 8, 0}},  // late for a while, then on time again
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "pressed " << row.pressedAt << " ms into a tick, late "
                                    << testing::PrintToString(row.late));
    StartGame();
    Clock::SetTimerLatenessForTests(0);
    const int32_t tick = Ticks();
    while (Ticks() == tick) Clock::Advance(1);
    Clock::Advance(row.pressedAt);
    // Each firing of the turn's timer, and the frame it drew, if any.
    struct Firing {
      int32_t tick;
      bool drew;
      double rotation;
    };
    std::vector<Firing> firings;
    Graphics& canvas = Board().Graphics();
    win->tmrAnimateRotate->Action.Bind([&] {
      const uint64_t changes = canvas.Changes();
      const int32_t at = Ticks();
      win->tmrAnimateRotate_Action();
      // The last frame is taken before the turn ends and sets the angle back.
      const double rotation = Board().grid->Rotation != 0 ? Board().grid->Rotation : win->dDestRot;
      firings.push_back({at, canvas.Changes() != changes, rotation});
      Clock::SetTimerLatenessForTests(row.late[firings.size() % row.late.size()] * 1000);
    });
    Clock::SetTimerLatenessForTests(row.late[0] * 1000);
    ASSERT_TRUE(Letter('t'));
    const int32_t start = Ticks();
    const double angle = win->dRotateBy;
    for (int i = 0; i < 1000 && win->tmrAnimateRotate->Mode() != Timer::kModeOff; ++i) {
      Clock::Advance(1);
    }
    Clock::SetTimerLatenessForTests(0);
    EXPECT_FALSE(win->bAnimatingBoard());
    // Every tick after the start gets its frame, drawn within it and showing
    // its angle; the turn's timer wakes for nothing else.
    std::vector<int32_t> drawn, idle, want;
    for (int32_t i = 1; i <= 20; ++i) want.push_back(i);
    for (const Firing& f : firings) {
      (f.drew ? drawn : idle).push_back(f.tick - start);
      if (f.drew) {
        EXPECT_NEAR(std::remainder(f.rotation, 360), angle * (f.tick - start) / 20, 1e-9)
            << "tick " << f.tick - start;
      }
    }
    EXPECT_EQ(drawn, want) << "the ticks whose frames were drawn";
    EXPECT_EQ(idle, std::vector<int32_t>()) << "firings that drew nothing";
  }
}

// A board whose bottom row lacks three cells that a bar fills, with
// fullAbove full rows over it and, with leaveMore, one cell above those.
class Clear : public GameWindowTest {
 protected:
  void PrepareClear(bool leaveMore, int32_t fullAbove = 0, int32_t level = 1) {
    StartGame(level);
    BoardAccess::ClearField(Board());
    BoardAccess::FillRow(Board(), 19, 2, {0, 1, 2});
    for (int32_t r = 18; r > 18 - fullAbove; --r) BoardAccess::FillRow(Board(), r, 5);
    if (leaveMore) Board().mBlockField(10, 18 - fullAbove) = 3;
    BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 0, 19);
    Board().ReDrawBoard();
  }
};

TEST_F(Clear, ScoresBlinksAndTurnsTheBoard) {
  // Rows already full count with the one the bar completes; five at once
  // (full columns turned into rows) score no line points. No level factor.
  // clang-format off
  const struct { bool leaveMore; int32_t fullAbove, level, points; int bonusCues; } rows[] = {
      {true,  0, 1,   40, 0},   // one row
      {false, 0, 1, 4040, 1},   // one row that empties the board
      {true,  1, 9,  100, 0},   // two rows at level 9
      {true,  2, 1,  300, 0},
      {false, 3, 1, 4600, 1},   // four rows that empty the board
      {true,  4, 1,    0, 0},   // five rows
      {false, 4, 1, 4000, 1},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.fullAbove + 1 << " rows, " << row.points);
    PrepareClear(row.leaveMore, row.fullAbove, row.level);
    Board().RotateToRight = true;
    Board().IsRotated = false;
    const int blinks = CuePlays("fr");
    const int bonus = CuePlays("tc");
    const int turns = CuePlays("rb");
    Clock::Advance(400);  // the tick that fixes the bar
    ASSERT_TRUE(Board().IsAnimating());
    EXPECT_EQ(Board().score, 0);
    // Keys and "t" wait for the blink, kept by the game meanwhile.
    EXPECT_TRUE(Letter('t'));
    FinishBlink();
    EXPECT_EQ(CuePlays("fr"), blinks + 5);
    EXPECT_EQ(Board().score, row.points);
    EXPECT_EQ(CuePlays("tc"), bonus + row.bonusCues);
    EXPECT_EQ(CuePlays("rb"), turns + 1);
    EXPECT_TRUE(win->bAnimatingBoard());
    EXPECT_EQ(win->dRotateBy, 90);  // the first turn of this game is clockwise
    FinishTurn();
    EXPECT_TRUE(Board().IsRotated);
    EXPECT_EQ(Board().grid->Rotation, 0);
    if (row.leaveMore) {
      // The cell at (10, 19) after the clear turned clockwise to (0, 10).
      EXPECT_EQ(Board().mBlockField(0, 10), 3);
    }
  }
}

TEST_F(Clear, TheTurnWidensTheCanvasAndDrawsTheSidePanelsInPlace) {
  PrepareClear(true);
  Board().RotateToRight = false;
  // A new-level panel that shows when the turn starts is held too.
  Board().Level = 5;
  win->cNewLevel->SetVisible(true);
  const int32_t left = Board().Left();
  const int32_t width = Board().Width();
  Clock::Advance(400);
  FinishBlink();
  ASSERT_TRUE(win->bAnimatingBoard());
  EXPECT_EQ(win->dRotateBy, -90);
  const int32_t newWidth = width + 2 * (win->Width() - width);
  EXPECT_EQ(Board().Width(), newWidth);
  EXPECT_EQ(Board().Left(), static_cast<int32_t>(left + width / 2.0 - newWidth / 2.0));
  ASSERT_TRUE(win->pAnimRotScoreBoardCache);
  EXPECT_EQ(win->pAnimRotScoreBoardCache->Width(), win->cScoreBoard->Width());

  // Halfway through, the grid stands halfway and the cached score board
  // lies in the canvas exactly where the score board is.
  Clock::AdvanceTicks(10);
  EXPECT_NEAR(std::fmod(Board().grid->Rotation + 360, 360), 315, 5);
  const QImage& canvas = Board().BackingImage();
  const QImage cache = win->pAnimRotScoreBoardCache->ImageForReading();
  const int32_t x = win->cScoreBoard->Left() - Board().Left();
  const int32_t y = win->cScoreBoard->Top() - Board().Top();
  for (QPoint p : {QPoint(2, 2), QPoint(cache.width() / 2, cache.height() * 3 / 4),
                   QPoint(cache.width() - 3, cache.height() - 3)}) {
    EXPECT_EQ(QColor(canvas.pixel(x + p.x(), y + p.y())).rgb(), QColor(cache.pixel(p)).rgb())
        << p.x() << "," << p.y();
  }
  ASSERT_TRUE(win->pAnimRotNewLevelCache);
  const QImage panel = win->pAnimRotNewLevelCache->ImageForReading();
  EXPECT_EQ(panel.width(), win->cNewLevel->Width());
  const int32_t px = win->cNewLevel->Left() - Board().Left();
  const int32_t py = win->cNewLevel->Top() - Board().Top();
  for (QPoint p : {QPoint(0, 0), QPoint(panel.width() / 2, panel.height() / 2),
                   QPoint(panel.width() - 2, panel.height() - 2)}) {
    EXPECT_EQ(QColor(canvas.pixel(px + p.x(), py + p.y())).rgb(), QColor(panel.pixel(p)).rgb())
        << p.x() << "," << p.y();
  }
  win->Refresh();
  win->Widget()->grab().toImage().save(
      QString::fromStdString((ScreenshotFolder() / "window_turning.png").string()));
  // Clock ticks are dropped while it turns.
  const int32_t pieceY = Board().mCurrentY;
  Clock::Advance(150);
  EXPECT_EQ(Board().mCurrentY, pieceY);

  FinishTurn();
  EXPECT_EQ(Board().Left(), left);
  EXPECT_EQ(Board().Width(), width);
  EXPECT_EQ(Board().grid->Rotation, 0);
}

TEST_F(Clear, ANewLevelShowsThePanelForFourSeconds) {
  PrepareClear(true);
  Board().linesCleared = 9;
  PreferenceVariables::iMaximumLevelReached = 1;
  Clock::Advance(400);
  FinishBlink();
  EXPECT_EQ(Board().Level, 2);
  EXPECT_EQ(PreferenceVariables::iMaximumLevelReached, 2);
  EXPECT_EQ(win->GameClock->Period(), 380);
  EXPECT_TRUE(win->cNewLevel->Visible());
  // The panel came after the turn began, so the turn holds no copy of it.
  EXPECT_FALSE(win->pAnimRotNewLevelCache);
  Clock::Advance(3990);
  EXPECT_TRUE(win->cNewLevel->Visible());
  Clock::Advance(20);
  EXPECT_FALSE(win->cNewLevel->Visible());
}

// A full top band that no new piece fits into.
void BlockTheEntry(GameCanvas& board) {
  for (int32_t r = 0; r <= 3; ++r) BoardAccess::FillRow(board, r, 4, {r});
}

TEST_F(Clear, AGameOverWithoutAClearShowsTheHighscoresTenTicksLater) {
  StartGame();
  BoardAccess::ClearField(Board());
  BlockTheEntry(Board());
  Board().score = 123;
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 19);
  const int cues = CuePlays("go");
  const int32_t start = Ticks();
  Clock::Advance(400);
  EXPECT_FALSE(Board().Running());
  EXPECT_EQ(CuePlays("go"), cues + 1);
  EXPECT_FALSE(win->btnPause->Enabled());
  EXPECT_EQ(win->GameClock->Mode(), Timer::kModeOff);
  ASSERT_EQ(win->highscores.size(), 1u);
  EXPECT_TRUE(win->highscores[0].add);
  EXPECT_EQ(win->highscores[0].score, 123);
  EXPECT_GE(win->highscores[0].tick - start, 24 + 10);  // the tick of the landing, then 10
  EXPECT_TRUE(win->cOverlay->Visible());
  EXPECT_EQ(win->overlayPage->Value(), winGame::PageHighscores);

  // After game over a click on the board does nothing.
  win->HideOverlay();
  Click(win->GameView, 100, 100);
  EXPECT_FALSE(win->IsGameRunning());
  EXPECT_FALSE(win->cOverlay->Visible());
}

TEST_F(Clear, AClockStillRunningWhenTheBoardHasEndedStopsAtItsNextTick) {
  StartGame();
  BoardAccess::ClearField(Board());
  BlockTheEntry(Board());
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 19);
  Clock::Advance(400);
  ASSERT_FALSE(Board().Running());
  win->HideOverlay();
  win->GameClock->SetMode(Timer::kModeMultiple);
  const int32_t y = Board().mCurrentY;
  Clock::Advance(win->GameClock->Period());
  EXPECT_EQ(win->GameClock->Mode(), Timer::kModeOff);
  EXPECT_EQ(Board().mCurrentY, y);
  EXPECT_EQ(win->highscores.size(), 1u);
}

// Ends the game with a landing that also fills the bottom row.
void EndWithAFinalClear(GameCanvas& board) {
  BoardAccess::ClearField(board);
  BlockTheEntry(board);
  BoardAccess::FillRow(board, 19, 2, {0, 1, 2});
  BoardAccess::SetPiece(board, GameCanvas::kBar3, 0, 19);
}

// The window on a screen of double density.
class ClearAtScaleTwo : public Clear {
 public:
  ClearAtScaleTwo() { scale = 2; }
};

TEST_F(ClearAtScaleTwo, TheTurnsFramesShowTheScoreBoardPixelForPixel) {
  PrepareClear(true);
  Clock::Advance(400);
  FinishBlink();
  ASSERT_TRUE(win->bAnimatingBoard());
  Clock::AdvanceTicks(10);
  // What the score board itself shows, drawn by the board at its scale.
  Board().DrawScoreBoard(&win->cScoreBoard->Graphics(), false);
  const QImage panel = win->cScoreBoard->BackingImage().copy();
  const QImage& canvas = Board().BackingImage();
  ASSERT_EQ(panel.width(), win->cScoreBoard->Width() * 2);
  const int32_t x = (win->cScoreBoard->Left() - Board().Left()) * 2;
  const int32_t y = (win->cScoreBoard->Top() - Board().Top()) * 2;
  int differ = 0;
  for (int py = 0; py < panel.height(); ++py) {
    for (int px = 0; px < panel.width(); ++px) {
      differ += QColor(canvas.pixel(x + px, y + py)).rgb() != QColor(panel.pixel(px, py)).rgb();
    }
  }
  EXPECT_EQ(differ, 0);
  FinishTurn();
}

TEST_F(Clear, AGameOverWithAFinalClearWaitsForItsScoreAndTheTurn) {
  StartGame();
  const int32_t normalWidth = Board().Width();
  EndWithAFinalClear(Board());
  Clock::Advance(400);
  EXPECT_FALSE(Board().Running());
  EXPECT_TRUE(Board().IsAnimating());
  EXPECT_TRUE(win->highscores.empty());
  // The blink shows five frames 116 ms apart, then removes the row.
  Clock::Advance(579);
  EXPECT_EQ(Board().score, 0);
  Clock::Advance(1);
  EXPECT_FALSE(Board().IsAnimating());
  EXPECT_EQ(Board().score, 40);
  // The clear turns the board; the page, which lays the window out again,
  // waits for the turn to end, then the 10 ticks.
  const int32_t scored = Ticks();
  ASSERT_NE(win->tmrAnimateRotate->Mode(), Timer::kModeOff);
  int32_t turnEnded = 0;
  for (int ms = 0; ms < 3000 && win->highscores.empty(); ++ms) {
    Clock::Advance(1);
    if (turnEnded == 0 && win->tmrAnimateRotate->Mode() == Timer::kModeOff) turnEnded = Ticks();
  }
  ASSERT_EQ(win->highscores.size(), 1u);
  ASSERT_NE(turnEnded, 0);
  EXPECT_GE(turnEnded - scored, 20);
  EXPECT_GE(win->highscores[0].tick - turnEnded, 10);
  EXPECT_LE(win->highscores[0].tick - turnEnded, 11);
  EXPECT_EQ(Board().Width(), normalWidth);
  EXPECT_EQ(Board().grid->Rotation, 0);
  EXPECT_EQ(win->highscores[0].score, 40);
  EXPECT_EQ(win->highscores[0].lines, 1);
}

TEST_F(Clear, AGameOverWithAFinalClearWaitsForATurnThePlayerStarts) {
  StartGame();
  EndWithAFinalClear(Board());
  Clock::Advance(400);
  FinishBlink();
  FinishTurn();
  // "t" within the 10 ticks after the clear's turn: the page waits for
  // that turn as well.
  Clock::AdvanceTicks(5);
  ASSERT_TRUE(win->highscores.empty());
  Letter('t');
  ASSERT_NE(win->tmrAnimateRotate->Mode(), Timer::kModeOff);
  Clock::Advance(300);
  EXPECT_TRUE(win->highscores.empty());
  FinishTurn();  // ends it at most 17 ms ago
  Clock::AdvanceTicks(8);
  EXPECT_TRUE(win->highscores.empty());
  Clock::Advance(40);
  EXPECT_EQ(win->highscores.size(), 1u);
}

TEST_F(Clear, ANewGameDropsAWaitingHighscoreStepAndEndsTheAnimations) {
  StartGame();
  BoardAccess::ClearField(Board());
  BlockTheEntry(Board());
  BoardAccess::FillRow(Board(), 19, 2, {0, 1, 2});
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 0, 19);
  Clock::Advance(400);
  ASSERT_TRUE(win->bHighscoreAfterClear);
  win->NewGame(false);
  EXPECT_FALSE(win->bHighscoreAfterClear);
  Clock::Advance(2000);
  EXPECT_TRUE(win->highscores.empty());

  // A turn and a drop under way end with the old game.
  Letter('t');
  ASSERT_TRUE(win->bAnimatingBoard());
  win->NewGame(false);
  EXPECT_FALSE(win->bAnimatingBoard());
  EXPECT_EQ(win->tmrAnimateRotate->Mode(), Timer::kModeOff);
  EXPECT_EQ(Board().grid->Rotation, 0);
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 0);
  Letter('d');
  ASSERT_TRUE(win->bAnimatingBoard());
  win->NewGame(false);
  EXPECT_FALSE(win->bAnimatingBoard());
  EXPECT_EQ(win->tmrAnimateDrop->Mode(), Timer::kModeOff);
}

TEST_F(Play, AHardDropEndingWhilePausedCountsNoPausedTime) {
  StartGame();
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 0);
  Letter('d');
  win->PauseGame();
  Clock::Advance(300);
  ASSERT_FALSE(win->bAnimatingBoard());
  EXPECT_EQ(Board().score, 19);
  EXPECT_EQ(Board().iGameLastCycleTick, 0);
  const int32_t time = Board().iGameTotalTime;
  Clock::Advance(60000);
  win->ResumeGame();
  Clock::Advance(400);
  Clock::Advance(400);
  EXPECT_LE(Board().iGameTotalTime, time + 30);
}

TEST_F(Play, TheCursorHidesTwoSecondsAfterPlayStartsAndAMoveShowsIt) {
  StartGame();
  Clock::Advance(1990);
  EXPECT_FALSE(win->CursorHidden());
  Clock::Advance(20);
  EXPECT_TRUE(win->CursorHidden());
  MoveMouse(Board().Widget(), 50, 50);
  EXPECT_FALSE(win->CursorHidden());
  Clock::Advance(2010);
  EXPECT_TRUE(win->CursorHidden());
  // Wherever the mouse moves: over a side panel, over the window itself.
  for (QWidget* over : {win->cScoreBoard->Widget(), win->Widget()}) {
    MoveMouse(over, 5, 5);
    EXPECT_FALSE(win->CursorHidden());
    Clock::Advance(2010);
    EXPECT_TRUE(win->CursorHidden());
  }
  // Paused, a move shows it for good.
  win->PauseGame();
  EXPECT_FALSE(win->CursorHidden());
  Clock::Advance(5000);
  EXPECT_FALSE(win->CursorHidden());
}

}  // namespace
