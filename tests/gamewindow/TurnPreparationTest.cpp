// What a board turn draws from is made while nothing moves, once play has
// started or resumed or the window has settled at a new size, so that the
// first turn of a game makes nothing and runs as the later ones do.

#include <cmath>

#include "framework/internal/PixelMemory.h"
#include "gamewindow/GameWindowTestSupport.h"

namespace {

struct BackdropAccess : GameCanvas {
  static PicturePtr& BackFade(GameCanvas& b) { return b.*(&BackdropAccess::pBackFade); }
};

class TurnPreparation : public GameWindowTest {
 public:
  TurnPreparation() { scale = 2; }

  void SetUp() override {
    GameWindowTest::SetUp();
    win->SetSize(700, 520);
  }

  // Whether the canvas's memory holds the canvas widened for a turn, and
  // the backdrop covers the board at its widest angle.
  bool Prepared() {
    const int32_t w = Board().Width();
    const auto wide = static_cast<size_t>((w + 2 * (win->Width() - w)) * scale) *
                      static_cast<size_t>(Board().Height() * scale);
    const double side = std::hypot(Board().grid->SourceWidth, Board().grid->SourceHeight) + 2;
    const PicturePtr& back = BackdropAccess::BackFade(Board());
    return Board().BackingCapacity() >= wide && back && back->Width() >= side &&
           back->Height() >= side;
  }

  // Every timer of the window that could wake the game.
  std::vector<Timer*> Timers() {
    return {win->GameClock.get(),
            win->tmrAutoHideCursor.get(),
            win->tmrFullscreenToggleMenubar.get(),
            win->tmrNewGame.get(),
            win->tmrNewLevelTimeout.get(),
            win->tmrStartUpTimer.get(),
            win->tmrWindowResize.get(),
            win->tmrAnimateRotate.get(),
            win->tmrAnimateDrop.get(),
            win->tmrHighscoreAfterClear.get(),
            win->tmrPrepareTurn.get()};
  }
  bool Asleep() {
    for (Timer* t : Timers()) {
      if (t->Mode() != Timer::kModeOff) return false;
    }
    return true;
  }

  // A turn by key, every frame of it, and what pixel memory it made.
  uint64_t MemoryMadeByATurn() {
    const uint64_t before = PixelMemory::AllocationsForTests();
    EXPECT_TRUE(Letter('t'));
    EXPECT_TRUE(win->bAnimatingBoard());
    FinishTurn();
    EXPECT_FALSE(win->bAnimatingBoard());
    return PixelMemory::AllocationsForTests() - before;
  }
};

TEST_F(TurnPreparation, NothingIsMadeAtTheStartScreen) {
  Clock::Advance(1000);
  EXPECT_FALSE(Prepared());
  win->SetSize(760, 560);
  Clock::Advance(1000);
  EXPECT_FALSE(Prepared());
  EXPECT_EQ(win->tmrPrepareTurn->Mode(), Timer::kModeOff);
}

TEST_F(TurnPreparation, AStartPreparesOnceItsBoardIsShownThenTheFirstTurnMakesNothing) {
  // The first turn of a game, by the clear that starts it and by key.
  for (bool byClear : {true, false}) {
    SCOPED_TRACE(byClear ? "a clear" : "the key");
    StartGame();
    // The new board first, then the rest (the second game finds it made).
    if (byClear) {
      EXPECT_FALSE(Prepared());
    }
    EXPECT_NE(win->tmrPrepareTurn->Mode(), Timer::kModeOff);
    Clock::Advance(250);
    EXPECT_TRUE(Prepared());
    EXPECT_EQ(win->tmrPrepareTurn->Mode(), Timer::kModeOff);
    if (byClear) {
      BoardAccess::ClearField(Board());
      BoardAccess::FillRow(Board(), 19, 2, {0, 1, 2});
      Board().mBlockField(10, 18) = 3;
      BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 0, 19);
      Board().ReDrawBoard();
      for (int i = 0; i < 100 && !Board().IsAnimating(); ++i) Clock::Advance(10);
      ASSERT_TRUE(Board().IsAnimating());
      // From the blink, which makes its own frames, to the turn's end.
      const uint64_t before = PixelMemory::AllocationsForTests();
      FinishBlink();
      ASSERT_TRUE(win->bAnimatingBoard());
      FinishTurn();
      EXPECT_EQ(PixelMemory::AllocationsForTests(), before);
    } else {
      EXPECT_EQ(MemoryMadeByATurn(), 0u);
    }
  }
}

TEST_F(TurnPreparation, APreparedGameSleepsWhenPaused) {
  StartGame();
  Clock::Advance(250);
  ASSERT_TRUE(Prepared());
  win->PauseGame();
  Clock::Advance(3000);
  EXPECT_TRUE(Asleep());
}

TEST_F(TurnPreparation, AResumedGameIsPreparedForTheSizeItWasGivenWhilePaused) {
  StartGame();
  Clock::Advance(250);
  win->PauseGame();
  // Paused, a new size waits for play to resume.
  win->SetSize(900, 660);
  Clock::Advance(2500);
  EXPECT_FALSE(Prepared());
  EXPECT_TRUE(Asleep());
  win->ResumeGame();
  Clock::Advance(250);
  EXPECT_TRUE(Prepared());
  EXPECT_EQ(MemoryMadeByATurn(), 0u);
}

TEST_F(TurnPreparation, ANewSizeIsPreparedOnceTheWindowHasSettled) {
  StartGame();
  Clock::Advance(250);
  // Dragged larger a step at a time: made once, after the last step.
  for (int step = 1; step <= 5; ++step) {
    win->SetSize(700 + 40 * step, 520 + 30 * step);
    Clock::Advance(50);
    EXPECT_FALSE(Prepared());
  }
  Clock::Advance(200);
  EXPECT_TRUE(Prepared());
  EXPECT_EQ(win->tmrPrepareTurn->Mode(), Timer::kModeOff);
  EXPECT_EQ(MemoryMadeByATurn(), 0u);
}

TEST_F(TurnPreparation, PreparingChangesNoPixelOfTheStraightBoard) {
  // Boards that lie on the tiles of their backdrop differently, each in a
  // window of its own, whose backdrop is still the board's own.
  for (auto [w, h] : {std::pair{700, 520}, {733, 547}, {1001, 751}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    win = std::make_unique<TestWindow>();
    win->Show();
    win->SetSize(w, h);
    StartGame();
    const QImage shown = Board().BackingImage().copy();
    Clock::Advance(250);
    ASSERT_TRUE(Prepared());
    Board().ReDrawBoard();
    EXPECT_TRUE(Board().BackingImage() == shown);
  }
}

}  // namespace
