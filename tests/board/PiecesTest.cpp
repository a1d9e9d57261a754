// Dealing pieces: shapes, the shapes each level allows, the history rule
// and where a new piece enters.

#include <set>

#include "board/BoardTestSupport.h"

using Shape = std::vector<std::string>;

// Each expected row reads left to right, with X for a filled cell and a dot for an empty one. The
// unknown kind 0 yields a matrix with no rows.
TEST_F(BoardTest, ShapeMatrices) {
  struct Case {
    int32_t type;
    Shape rows;
  };
  const Case cases[] = {
      {GameCanvas::kBar3, {"XXX"}},          {GameCanvas::kCorner3, {"XX", ".X"}},
      {GameCanvas::kStepUp, {".XX", "X.."}}, {GameCanvas::kStepDown, {"XX.", "..X"}},
      {GameCanvas::kArch, {".X.", "X.X"}},   {GameCanvas::kGapBar, {"XX.X"}},
      {GameCanvas::kEleminator, {"X"}},      {0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(TestBoard::ShapeMatrix(c.type)), c.rows) << c.type;
}

// The cases pin the unlock thresholds. Levels 0–1 deal the three base kinds, 2–4 add Bar3, 5–6 add
// Arch, and 7 and above add GapBar. The one-cell kind is never part of a level's range.
TEST_F(BoardTest, LevelsUnlockShapes) {
  struct Case {
    int32_t level;
    std::set<int32_t> kinds;
  };
  const std::set<int32_t> base = {GameCanvas::kCorner3, GameCanvas::kStepUp, GameCanvas::kStepDown};
  std::set<int32_t> withBar = base;
  withBar.insert(GameCanvas::kBar3);
  std::set<int32_t> withArch = withBar;
  withArch.insert(GameCanvas::kArch);
  std::set<int32_t> all = withArch;
  all.insert(GameCanvas::kGapBar);
  const Case cases[] = {{0, base},     {1, base},     {2, withBar}, {4, withBar},
                        {5, withArch}, {6, withArch}, {7, all},     {10, all}};
  for (const Case& c : cases) {
    // Each level gets its own seed, so every case draws a different sequence that still repeats
    // from run to run.
    StartGame(20, c.level, 100 + c.level);
    // The two pieces dealt by the start come from the start level's range.
    std::set<int32_t> seen = {board->mCurrentPieceType, board->mNextPieceType};
    EXPECT_TRUE(c.kinds.count(board->mCurrentPieceType)) << c.level;
    // Clearing the field before each deal keeps room for the entering piece. The 400 deals give
    // every kind of the range a chance to appear.
    for (int i = 0; i < 400; ++i) {
      board->ClearField();
      board->NewPiece();
      seen.insert(board->mNextPieceType);
      // The dealt matrix is the kind's own, untouched by turns.
      ASSERT_EQ(Rows(board->mNextPiece), Rows(TestBoard::ShapeMatrix(board->mNextPieceType)));
    }
    // Set equality checks both directions at once: no kind outside the range was dealt, and every
    // kind inside it was.
    EXPECT_EQ(seen, c.kinds) << "level " << c.level;
  }
}

TEST_F(BoardTest, NeverTheSameShapeThreeTimesRunning) {
  for (int32_t level : {1, 3, 7}) {
    StartGame(20, level, 300 + level);
    int pairs = 0;
    // The sequence starts with the two pieces the start already dealt, so the rule is also checked
    // across that boundary.
    std::vector<int32_t> dealt = {board->mCurrentPieceType, board->mNextPieceType};
    for (int i = 0; i < 3000; ++i) {
      board->ClearField();
      board->NewPiece();
      dealt.push_back(board->mNextPieceType);
    }
    for (size_t i = 2; i < dealt.size(); ++i) {
      ASSERT_FALSE(dealt[i] == dealt[i - 1] && dealt[i] == dealt[i - 2]) << "at " << i;
      if (dealt[i] == dealt[i - 1]) ++pairs;
    }
    // Finding at least one pair shows that the rule forbids only three in a row, not two.
    EXPECT_GT(pairs, 0) << "twice running is allowed";
  }
  // With the current and the previous piece both StepUp, the next is not.
  for (int64_t seed = 1; seed <= 300; ++seed) {
    StartGame(20, 1, seed);
    // NewPiece promotes the next piece to current, so LastShapeNumber moves to
    // LastLastShapeNumber. Setting both values to StepUp leaves a history of two StepUps, which
    // the checks below confirm.
    board->LastShapeNumber = GameCanvas::kStepUp;
    board->mNextPieceType = GameCanvas::kStepUp;
    board->mNextPiece = TestBoard::ShapeMatrix(GameCanvas::kStepUp);
    board->ClearField();
    board->NewPiece();
    EXPECT_EQ(board->LastLastShapeNumber, GameCanvas::kStepUp);
    EXPECT_EQ(board->LastShapeNumber, GameCanvas::kStepUp);
    ASSERT_NE(board->mNextPieceType, GameCanvas::kStepUp) << seed;
  }
}

TEST_F(BoardTest, NewPieceEntersOverTheFreeColumnsOfOneEdge) {
  enum Fill { kEmpty, kLeftHalf, kRightHalf, kColumn0, kColumn19 };
  struct Case {
    Fill fill;
    bool fromRight;  // RotateToRight == IsRotated
    int32_t wantX;
    bool lost;
  };
  const Case cases[] = {
      {kEmpty, true, 8, false},       // (19 - 2) / 2 = 8.5, cut to 8
      {kEmpty, false, 8, false},      //
      {kRightHalf, false, 3, false},  // free 0..9: (9 - 2) / 2 = 3.5
      {kLeftHalf, true, 13, false},   // free 10..19: (19 - 10 - 2) / 2 + 10 = 13.5
      {kRightHalf, true, 17, true},   // the right edge is blocked: against it
      {kColumn0, false, 0, true},     // the left edge is blocked: against it, overlapping
      {kColumn19, false, 8, false},   // the far edge does not matter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fill << " fromRight " << c.fromRight);
    StartGame(20, 1);
    // With IsRotated false, RotateToRight equals IsRotated exactly when fromRight is set, which is
    // the condition under which the search starts from the right.
    board->RotateToRight = !c.fromRight;
    board->IsRotated = false;
    board->ClearField();
    // Rows 0 to 3 cover the place where a new piece enters. Any nonzero value counts as an
    // occupied cell.
    for (int32_t r = 0; r <= 3; ++r) {
      for (int32_t col = 0; col <= 19; ++col) {
        bool filled = (c.fill == kLeftHalf && col < 10) || (c.fill == kRightHalf && col >= 10) ||
                      (c.fill == kColumn0 && col == 0) || (c.fill == kColumn19 && col == 19);
        if (filled) board->mBlockField(col, r) = 2;
      }
    }
    board->mNextPieceType = GameCanvas::kStepUp;
    board->mNextPiece = TestBoard::ShapeMatrix(GameCanvas::kStepUp);
    // The seed is chosen for zero random turns, so the entered piece keeps the dealt orientation
    // checked below.
    board->mRandom.Seed(SeedForTurns(0));
    board->NewPiece();
    EXPECT_EQ(board->mCurrentPieceType, GameCanvas::kStepUp);
    EXPECT_EQ(Rows(board->mCurrentPiece), (Shape{".XX", "X.."}));
    EXPECT_EQ(board->mCurrentX, c.wantX);
    EXPECT_EQ(board->mCurrentY, 0);
    EXPECT_EQ(board->GameLost(), c.lost);
  }
  // Both flags set search from the right too; one set, from the left.
  struct Flags {
    bool rotateToRight, isRotated;
    int32_t wantX;
  };
  // Only row 3 is filled, yet its cells still decide the entry point. Searching from the right,
  // the free columns 10..19 give 13, as in the left-half case. Searching from the left, the
  // blocked edge puts the piece at 0.
  for (Flags f : {Flags{true, true, 13}, Flags{false, false, 13}, Flags{true, false, 0},
                  Flags{false, true, 0}}) {
    StartGame(20, 1);
    board->RotateToRight = f.rotateToRight;
    board->IsRotated = f.isRotated;
    board->ClearField();
    for (int32_t col = 0; col < 10; ++col) board->mBlockField(col, 3) = 1;
    board->mNextPiece = TestBoard::ShapeMatrix(GameCanvas::kStepUp);
    board->mRandom.Seed(SeedForTurns(0));
    board->NewPiece();
    EXPECT_EQ(board->mCurrentX, f.wantX) << f.rotateToRight << f.isRotated;
  }
}

TEST_F(BoardTest, RandomTurnsOfANewPiece) {
  struct Case {
    int32_t turns;
    bool blocked;  // a cell that the turned piece would cover at the start place
    Shape want;
  };
  const Case cases[] = {
      {1, false, {".X", "X.", "X."}},  // StepDown turned counter-clockwise once
      {2, false, {"X..", ".XX"}},
      {1, true, {"XX.", "..X"}},  // refused turn: dealt orientation
  };
  for (const Case& c : cases) {
    StartGame(20, 1);
    board->ClearField();
    // On an empty field StepDown enters at x 8. Turned once it is two wide and three tall, and its
    // row-2 cell in column 0 lands on (8, 2). Filling that cell makes the turn refused.
    if (c.blocked) board->mBlockField(8, 2) = 3;
    board->mNextPieceType = GameCanvas::kStepDown;
    board->mNextPiece = TestBoard::ShapeMatrix(GameCanvas::kStepDown);
    board->mRandom.Seed(SeedForTurns(c.turns));
    board->NewPiece();
    EXPECT_EQ(Rows(board->mCurrentPiece), c.want) << c.turns << c.blocked;
  }
}

TEST_F(BoardTest, TheOneCellPieceComesNextOnRequest) {
  StartGame(20, 1);
  board->DoNextPieceIsEleminator();
  EXPECT_EQ(board->mNextPieceType, GameCanvas::kEleminator);
  EXPECT_EQ(Rows(board->mNextPiece), (Shape{"X"}));
  board->NewPiece();
  EXPECT_EQ(board->mCurrentPieceType, GameCanvas::kEleminator);
  EXPECT_EQ(board->LastShapeNumber, GameCanvas::kEleminator);
  // After the one-cell piece, the deal returns to level 1's range, which spans Corner3 to
  // StepDown.
  EXPECT_GE(board->mNextPieceType, GameCanvas::kCorner3);
  EXPECT_LE(board->mNextPieceType, GameCanvas::kStepDown);
  // It falls, lands and is fixed as a cell of its own kind.
  while (!board->PieceHasLanded()) board->GameCycle();
  int32_t x = board->mCurrentX;
  board->GameCycle();
  EXPECT_EQ(board->mBlockField(x, 19), GameCanvas::kEleminator);
}

TEST_F(BoardTest, GamesDifferButAFixedSeedRepeats) {
  // Each call restarts with the given seed and records the next kind after 30 deals on a cleared
  // field.
  auto sequence = [&](int64_t seed) {
    StartGame(20, 7, seed);
    std::vector<int32_t> kinds;
    for (int i = 0; i < 30; ++i) {
      board->ClearField();
      board->NewPiece();
      kinds.push_back(board->mNextPieceType);
    }
    return kinds;
  };
  EXPECT_EQ(sequence(5), sequence(5));
  // Without reseeding the framework's generator, each start draws a new seed.
  board->Start(7);
  std::vector<int32_t> a, b;
  for (int i = 0; i < 30; ++i) {
    board->ClearField();
    board->NewPiece();
    a.push_back(board->mNextPieceType);
  }
  board->Start(7);
  for (int i = 0; i < 30; ++i) {
    board->ClearField();
    board->NewPiece();
    b.push_back(board->mNextPieceType);
  }
  EXPECT_NE(a, b);
}
