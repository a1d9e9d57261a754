// Setting up a game and the game cycle: falling, landing, fixing, the end
// of a game and the game time.

#include "board/BoardTestSupport.h"
#include "framework/Clock.h"

TEST_F(BoardTest, StartSetsUpAFreshGame) {
  // The kinds a start may deal: the bar joins from level 2 on, the arch
  // from level 5.
  // clang-format off
  const struct { int32_t level, lowest, highest; } cases[] = {
      {0, GameCanvas::kCorner3, GameCanvas::kStepDown},
      {1, GameCanvas::kCorner3, GameCanvas::kStepDown},
      {6, GameCanvas::kBar3, GameCanvas::kArch},
  };
  // clang-format on
  for (const auto& c : cases) {
    for (int64_t seed = 1; seed <= 12; ++seed) {
      const int32_t level = c.level;
      SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
      Random::Default().Seed(seed);
      // Leftovers of an earlier game.
      board->score = 900;
      board->linesCleared = 33;
      board->iGameTotalTime = 5000;
      board->iGameLastCycleTick = Ticks();
      board->mBlockField(3, 3) = 4;
      board->FieldWidth = 16;
      board->FieldHeight = 16;
      log.clear();
      board->Start(level);
      EXPECT_EQ(board->Level, level);
      EXPECT_EQ(board->score, 0);
      EXPECT_EQ(board->linesCleared, 0);
      EXPECT_EQ(board->iGameTotalTime, 0);
      EXPECT_EQ(board->iGameLastCycleTick, 0);
      EXPECT_TRUE(board->Running());
      EXPECT_EQ(board->xBoardBounds, 15);
      EXPECT_EQ(board->yBoardBounds, 15);
      EXPECT_EQ(board->mBlockField.Ubound1(), 15);
      EXPECT_EQ(board->mBlockField.Ubound2(), 15);
      EXPECT_TRUE(board->IsBoardEmpty());
      EXPECT_EQ(board->grid->GetUboundHoriz(), 15);
      EXPECT_EQ(board->grid->Rotation, 0);
      // Two pieces dealt: the throwaway of the first call left no trace but
      // the history's -1.
      EXPECT_GE(board->mCurrentPieceType, c.lowest);
      EXPECT_LE(board->mCurrentPieceType, c.highest);
      EXPECT_GE(board->mNextPieceType, c.lowest);
      EXPECT_LE(board->mNextPieceType, c.highest);
      EXPECT_TRUE(board->mCurrentPiece.HasElements());
      EXPECT_EQ(board->LastShapeNumber, board->mCurrentPieceType);
      EXPECT_EQ(board->LastLastShapeNumber, -1);
      EXPECT_FALSE(board->GameLost());
      EXPECT_EQ(log, (std::vector<std::string>{"redraw",
                                               "newlevel " + std::to_string(level) +
                                                   " nl=" + std::to_string(CuePlays("nl")),
                                               "scoreboard"}));
    }
  }
}

TEST_F(BoardTest, GameTimeCountsFromTheFirstCycle) {
  StartGame(20, 1);
  board->ClearField();
  board->SetPiece(GameCanvas::kCorner3, 8, 0);
  board->GameCycle();  // the first cycle after a start adds no time
  EXPECT_EQ(board->iGameTotalTime, 0);
  EXPECT_EQ(board->iGameLastCycleTick, Ticks());
  Clock::Advance(400);  // 24 ticks
  board->GameCycle();
  EXPECT_EQ(board->iGameTotalTime, 24);
  Clock::Advance(200);
  // The owner pauses: it adds the time so far itself and clears the tick.
  board->iGameTotalTime += Ticks() - board->iGameLastCycleTick;
  board->iGameLastCycleTick = 0;
  Clock::Advance(5000);
  board->GameCycle();
  EXPECT_EQ(board->iGameTotalTime, 36);
  EXPECT_EQ(board->mCurrentY, 3);
}

TEST_F(BoardTest, LandingAndFixing) {
  struct Case {
    const char* name;
    int32_t y;
    std::vector<std::pair<int32_t, int32_t>> filled;
    bool landed;
  };
  // Corner3: XX / .X at column 8; its blocks are (8, y), (9, y), (9, y + 1).
  const Case cases[] = {
      {"falling", 5, {}, false},
      {"bottom row reached, nothing below", 18, {}, true},
      {"on the stack", 5, {{9, 7}}, true},
      {"on the stack under the first row", 5, {{8, 6}}, true},
      {"stack beside, not below", 5, {{10, 7}, {7, 7}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame(20, 1);
    board->ClearField();
    for (auto [x, y] : c.filled) board->mBlockField(x, y) = 1;
    board->SetPiece(GameCanvas::kCorner3, 8, c.y);
    EXPECT_EQ(board->PieceHasLanded(), c.landed);
    log.clear();
    board->GameCycle();
    if (!c.landed) {
      EXPECT_EQ(board->mCurrentY, c.y + 1);
      EXPECT_EQ(log, (std::vector<std::string>{"redraw"}));
      continue;
    }
    EXPECT_EQ(board->mBlockField(8, c.y), GameCanvas::kCorner3);
    EXPECT_EQ(board->mBlockField(9, c.y), GameCanvas::kCorner3);
    EXPECT_EQ(board->mBlockField(9, c.y + 1), GameCanvas::kCorner3);
    EXPECT_EQ(board->mCurrentY, 0);  // the next piece is current, at the top
    EXPECT_TRUE(board->Running());
    EXPECT_EQ(log, (std::vector<std::string>{"landed", "scoreboard", "redraw"}));
  }
}

TEST_F(BoardTest, ForbidFlattenPieceKeepsALandedPieceUnfixed) {
  StartGame(20, 1);
  board->ClearField();
  board->SetPiece(GameCanvas::kCorner3, 8, 18);
  bool forbid = true;
  int asked = 0;
  board->ForbidFlattenPiece.Bind([&] {
    ++asked;
    return forbid;
  });
  for (int i = 0; i < 3; ++i) board->GameCycle();
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(board->IsBoardEmpty());
  EXPECT_EQ(board->mCurrentY, 18);
  EXPECT_TRUE(log.empty()) << log.size();
  // Still movable meanwhile.
  EXPECT_TRUE(board->MoveLeft());
  forbid = false;
  board->GameCycle();
  EXPECT_EQ(board->mBlockField(7, 18), GameCanvas::kCorner3);
  EXPECT_EQ(board->mBlockField(8, 19), GameCanvas::kCorner3);
  EXPECT_EQ(asked, 4);
}

TEST_F(BoardTest, GameOverInTheCycleThatFixesThePreviousPiece) {
  struct Case {
    const char* name;
    bool clears;  // the fix also completes the bottom row
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"no clear", false, {"landed", "redraw", "over running=0"}},
      // The blink still ends and removes its row after the game is lost.
      {"with a clear", true, {"landed", "redraw", "over running=0", "cleared 1 nl=0", "redraw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame(20, 1);
    board->RotateToRight = board->IsRotated = false;  // enter from the right
    board->ClearField();
    // The entry rows are blocked at the right edge.
    for (int32_t r = 0; r <= 3; ++r) board->FillRow(r, 2, {0});
    if (c.clears) board->FillRow(19, 3, {8, 9, 10});
    board->SetPiece(GameCanvas::kBar3, 8, 19);
    int nl = CuePlays("nl");
    log.clear();
    board->GameCycle();
    EXPECT_FALSE(board->Running());
    EXPECT_TRUE(board->GameLost());
    Clock::Advance(1000);
    for (std::string& e : log) {
      if (e.rfind("cleared", 0) == 0) e = "cleared 1 nl=" + std::to_string(CuePlays("nl") - nl);
    }
    EXPECT_EQ(log, c.events);
    EXPECT_EQ(board->mBlockField(8, 19), c.clears ? 0 : GameCanvas::kBar3);
  }
}

TEST_F(BoardTest, BoardEmptinessAndCellSize) {
  StartGame(20, 1);
  EXPECT_TRUE(board->IsBoardEmpty());
  board->mBlockField(19, 19) = GameCanvas::kEleminator;
  EXPECT_FALSE(board->IsBoardEmpty());

  struct Case {
    int32_t boardWidth, fieldWidth, want;
  };
  for (Case c : {Case{300, 20, 15}, Case{300, 16, 18}, Case{300, 24, 12}, Case{451, 20, 22}}) {
    board->BoardWidth = board->BoardHeight = c.boardWidth;
    board->FieldWidth = board->FieldHeight = c.fieldWidth;
    board->Start(1);
    EXPECT_EQ(board->BlockWidth, c.want) << c.boardWidth << "/" << c.fieldWidth;
    EXPECT_EQ(board->BlockHeight, c.want);
    EXPECT_EQ(board->grid->SourceWidth, c.boardWidth);
    EXPECT_EQ(board->grid->GetUboundVert(), c.fieldWidth - 1);
  }
}

TEST_F(BoardTest, StartDuringABlinkCancelsIt) {
  StartGame(20, 3);
  board->ClearField();
  board->FillRow(19, 4, {8});
  board->SetPiece(GameCanvas::kCorner3, 7, 18);  // fills (8, 19)
  int blinks = CuePlays("fr");
  board->GameCycle();
  ASSERT_TRUE(board->IsAnimating());
  Clock::Advance(200);
  board->Start(1);
  EXPECT_FALSE(board->IsAnimating());
  EXPECT_EQ(board->linesCleared, 0);
  // The new game's own bottom row must survive the old blink's end.
  board->FillRow(19, 5, {0});
  log.clear();
  Clock::Advance(1000);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(board->mBlockField(1, 19), 5);
  EXPECT_EQ(CuePlays("fr") - blinks, 2);  // the frames at 0 and 116 ms only
  EXPECT_EQ(board->Level, 1);
}

// A restored record may give a field as small as 3 x 3, narrower than a
// four-long piece: the piece then has no room and the game ends, and no
// operation reaches outside the field.
TEST_F(BoardTest, APieceWiderThanTheFieldEndsTheGame) {
  StartGame(3, 7);
  board->ClearField();
  board->mNextPieceType = GameCanvas::kGapBar;
  board->mNextPiece = TestBoard::ShapeMatrix(GameCanvas::kGapBar);
  board->mRandom.Seed(SeedForTurns(0));
  board->NewPiece();
  EXPECT_EQ(Rows(board->mCurrentPiece), (std::vector<std::string>{"XX.X"}));
  EXPECT_TRUE(board->GameLost());
  EXPECT_FALSE(board->MoveLeft());
  EXPECT_FALSE(board->MoveRight());
  board->RotateLeft();
  board->RotateRight();
  EXPECT_TRUE(board->PieceHasLanded());
  board->DropPiece();
  board->FlattenCurrentPiece();
  int32_t filled = 0;
  for (int32_t r = 0; r <= 2; ++r) {
    for (int32_t c = 0; c <= 2; ++c) filled += board->mBlockField(c, r) != 0;
  }
  EXPECT_EQ(filled, 2);  // the blocks inside the field; the one outside is dropped
}
