// What a board turn draws from is made while nothing moves, once play has
// started or resumed or the window has settled at a new size, so that the
// first turn of a game makes nothing and runs as the later ones do.

#include <QTest>
#include <cmath>

#include "framework/internal/PixelMemory.h"
#include "gamewindow/GameWindowTestSupport.h"
#include "support/FakeWindowSystem.h"

namespace {

struct BackdropAccess : GameCanvas {
  static PicturePtr& BackFade(GameCanvas& b) { return b.*(&BackdropAccess::pBackFade); }
};

class TurnPreparation : public GameWindowTest {
 public:
  TurnPreparation() {
    scale = 2;
    // What full screen draws is made ahead too, and grows the same
    // backdrop: tried with it further below.
    windowSystem.doesFullScreen = false;
  }
  FakeWindowSystem windowSystem;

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
            win->tmrPrepareTurn.get(),
            win->tmrPrepareFullScreen.get()};
  }
  bool Asleep() {
    for (Timer* t : Timers()) {
      if (t->Mode() != Timer::kModeOff) return false;
    }
    return true;
  }

  // Lets the preparation timer run until it stops: its first firing, then
  // a piece a frame apart. Answers how many pieces it took.
  int PrepareAll() {
    int pieces = 0;
    for (; pieces < 10000 && win->tmrPrepareTurn->Mode() != Timer::kModeOff; ++pieces) {
      Clock::Advance(win->tmrPrepareTurn->Period());
    }
    return pieces;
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
  // Not even waiting to find that nobody plays.
  EXPECT_EQ(win->tmrPrepareTurn->Mode(), Timer::kModeOff);
  Clock::Advance(1000);
  EXPECT_FALSE(Prepared());
  win->SetSize(760, 560);
  EXPECT_EQ(win->tmrPrepareTurn->Mode(), Timer::kModeOff);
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
    PrepareAll();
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
  PrepareAll();
  ASSERT_TRUE(Prepared());
  win->PauseGame();
  Clock::Advance(3000);
  EXPECT_TRUE(Asleep());
}

TEST_F(TurnPreparation, AResumedGameIsPreparedForTheSizeItWasGivenWhilePaused) {
  StartGame();
  PrepareAll();
  win->PauseGame();
  // Paused, a new size waits for play to resume.
  win->SetSize(900, 660);
  Clock::Advance(2500);
  EXPECT_FALSE(Prepared());
  EXPECT_TRUE(Asleep());
  win->ResumeGame();
  PrepareAll();
  EXPECT_TRUE(Prepared());
  EXPECT_EQ(MemoryMadeByATurn(), 0u);
}

TEST_F(TurnPreparation, ANewSizeIsPreparedOnceTheWindowHasSettled) {
  StartGame();
  PrepareAll();
  // Dragged larger a step at a time: made once, after the last step.
  for (int step = 1; step <= 5; ++step) {
    win->SetSize(700 + 40 * step, 520 + 30 * step);
    Clock::Advance(50);
    EXPECT_FALSE(Prepared());
  }
  PrepareAll();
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
    win->GameClock->Action.Bind([] {});  // the piece holds still meanwhile
    const QImage shown = Board().BackingImage().copy();
    // Drawn again after every piece of the preparation.
    int pieces = 0;
    for (; pieces < 1000 && win->tmrPrepareTurn->Mode() != Timer::kModeOff; ++pieces) {
      Clock::Advance(win->tmrPrepareTurn->Period());
      Board().ReDrawBoard();
      ASSERT_TRUE(Board().BackingImage() == shown) << "after piece " << pieces + 1;
    }
    EXPECT_GT(pieces, 1);
    ASSERT_TRUE(Prepared());
  }
}

TEST_F(TurnPreparation, IsMadeInPiecesAFrameApartThatEachWriteAnEighthOfTheWindow) {
  // What the preparation makes: the widened canvas's memory and the
  // backdrop for the widest angle, in bytes.
  for (auto [w, h] : {std::pair{700, 520}, {1001, 751}, {1500, 1100}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h << " @2");
    win->SetSize(w, h);
    StartGame();
    const int32_t bw = Board().Width();
    const double wide = static_cast<double>((bw + 2 * (win->Width() - bw)) * scale) *
                        (Board().Height() * scale) * 4;
    const double side = std::hypot(Board().grid->SourceWidth, Board().grid->SourceHeight) + 2;
    const double backdrop = side * side * 4;
    // An eighth of the window's pixels, a megabyte at least.
    const double piece = std::max(1 << 20, w * h * 4 * 4 / 8);
    // Play shows first; then a piece a frame.
    Clock::Advance(199);
    EXPECT_EQ(win->tmrPrepareTurn->Mode(), Timer::kModeSingle);
    Clock::Advance(1);
    EXPECT_FALSE(Prepared());
    EXPECT_EQ(win->tmrPrepareTurn->Mode(), Timer::kModeSingle);
    EXPECT_EQ(win->tmrPrepareTurn->Period(), 16);
    const int pieces = 1 + PrepareAll();
    EXPECT_TRUE(Prepared());
    // No piece much more than that (a row of tiles, or copying the canvas
    // in, may round one up), nor much less.
    EXPECT_GE(pieces, (wide + backdrop) / (1.5 * piece));
    EXPECT_LE(pieces, (wide + backdrop) / (0.5 * piece) + 4);
    // Made, nothing runs.
    EXPECT_EQ(win->tmrPrepareTurn->Mode(), Timer::kModeOff);
    win->PauseGame();
  }
}

TEST_F(TurnPreparation, ATurnBeforeThePreparationIsOverMakesTheRestAndShowsEveryFrame) {
  StartGame();
  Clock::Advance(200 + 3 * 16);
  ASSERT_FALSE(Prepared());
  ASSERT_NE(win->tmrPrepareTurn->Mode(), Timer::kModeOff);
  // Each tick of the turn draws its frame.
  Graphics& canvas = Board().Graphics();
  std::vector<int32_t> drawn;
  int32_t start = 0;
  win->tmrAnimateRotate->Action.Bind([&] {
    const uint64_t changes = canvas.Changes();
    const int32_t at = Ticks();
    win->tmrAnimateRotate_Action();
    if (canvas.Changes() != changes) drawn.push_back(at - start);
  });
  start = Ticks();
  ASSERT_TRUE(Letter('t'));
  EXPECT_TRUE(Prepared());
  EXPECT_EQ(win->tmrPrepareTurn->Mode(), Timer::kModeOff);
  FinishTurn();
  std::vector<int32_t> want;
  for (int32_t i = 1; i <= 20; ++i) want.push_back(i);
  EXPECT_EQ(drawn, want);
  // All of it was made: the next turn makes nothing, and nothing runs.
  EXPECT_EQ(win->tmrPrepareTurn->Mode(), Timer::kModeOff);
  EXPECT_EQ(MemoryMadeByATurn(), 0u);
}

}  // namespace

namespace {

// What the window draws once it fills its screen is made ahead after the
// start, a piece a frame, while the window shows windowed: the first entry
// into full screen then makes no more than a later one.
class FullScreenPreparation : public GameWindowTest {
 public:
  int PrepareAll() {
    int pieces = 0;
    for (; pieces < 10000 && win->tmrPrepareFullScreen->Mode() != Timer::kModeOff; ++pieces) {
      Clock::Advance(win->tmrPrepareFullScreen->Period());
    }
    return pieces;
  }

  // The pixel memory an entry into full screen makes, drawn whole; then
  // out again.
  uint64_t MemoryMadeByAnEntry() {
    const uint64_t before = PixelMemory::AllocationsForTests();
    win->SetFullScreen(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(win->FullScreen());
    win->Refresh();
    const uint64_t made = PixelMemory::AllocationsForTests() - before;
    win->SetFullScreen(false);
    QCoreApplication::processEvents();
    win->Refresh();
    return made;
  }
};

TEST_F(FullScreenPreparation, TheFirstEntryMakesNoMoreThanALaterOne) {
  for (int s : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "@" << s);
    Canvas::SetBackingScaleForTests(s);
    win = std::make_unique<TestWindow>();
    win->Show();
    win->SetSize(620, 460);
    Clock::Advance(1);  // the start-up steps
    EXPECT_EQ(win->tmrPrepareFullScreen->Mode(), Timer::kModeSingle);
    EXPECT_GT(PrepareAll(), 1);
    EXPECT_EQ(win->tmrPrepareFullScreen->Mode(), Timer::kModeOff);
    // The window as it shows, windowed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win->Widget()->window()));
    win->Refresh();
    const uint64_t first = MemoryMadeByAnEntry();
    EXPECT_EQ(first, MemoryMadeByAnEntry());
  }
}

// Nothing is made for a desktop that does no full screen, nor for a window
// that starts in full screen, which draws it at once.
TEST_F(FullScreenPreparation, NothingIsMadeWhereFullScreenIsNotToCome) {
  for (bool available : {false, true}) {
    SCOPED_TRACE(available ? "starts in full screen" : "no full screen on the desktop");
    FakeWindowSystem windowSystem;
    windowSystem.doesFullScreen = available;
    PreferenceVariables::Fullscreen = available;
    win = std::make_unique<TestWindow>();
    win->Show();
    Clock::Advance(1);
    EXPECT_EQ(win->tmrPrepareFullScreen->Mode(), Timer::kModeOff);
    win.reset();
  }
  PreferenceVariables::Fullscreen = false;
}

}  // namespace
