// Thousands of short games of random play, checking the board's state
// after every step.

#include <algorithm>
#include <cstdio>

#include "board/BoardTestSupport.h"
#include "framework/Clock.h"

namespace {

struct Soak {
  TestBoard* board;
  int32_t width, height;  // the field's two sides, in either order
  int32_t startLevel;
  int32_t startLines = 0;
  int32_t rowsReported = 0;
  // A quarter turn, or rows removed under a piece that was placed while
  // they still blinked, may lay cells under the falling piece; that piece
  // is then played out as it lies.
  bool overlapAllowed = false;

  std::string Dump() const {
    std::string out = "\n";
    for (int32_t r = 0; r <= board->yBoardBounds; ++r) {
      for (int32_t c = 0; c <= board->xBoardBounds; ++c) {
        int32_t i = c - board->mCurrentX, j = r - board->mCurrentY;
        bool p = board->mCurrentPiece.Contains(i, j) && board->mCurrentPiece(i, j);
        out += p ? (board->mBlockField(c, r) ? '#' : '@') : (board->mBlockField(c, r) ? 'x' : '.');
      }
      out += "\n";
    }
    return out;
  }

  void Check(const char* step) const {
    SCOPED_TRACE(step);
    const GameCanvas& b = *board;
    ASSERT_EQ(b.xBoardBounds, b.FieldWidth - 1);
    ASSERT_EQ(b.yBoardBounds, b.FieldHeight - 1);
    ASSERT_EQ(b.mBlockField.Ubound1(), b.xBoardBounds);
    ASSERT_EQ(b.mBlockField.Ubound2(), b.yBoardBounds);
    ASSERT_EQ(std::minmax(b.FieldWidth, b.FieldHeight), std::minmax(width, height));
    for (int32_t r = 0; r <= b.yBoardBounds; ++r) {
      for (int32_t c = 0; c <= b.xBoardBounds; ++c) {
        int32_t v = b.mBlockField(c, r);
        ASSERT_TRUE((v >= 0 && v <= 6) || v == GameCanvas::kEleminator) << v;
      }
    }
    const Array2D<bool>& piece = board->mCurrentPiece;
    ASSERT_TRUE(piece.HasElements());
    // A field too small for the piece only ends the game.
    if (piece.Ubound1() > b.xBoardBounds || piece.Ubound2() > b.yBoardBounds) {
      ASSERT_TRUE(board->GameLost());
      return;
    }
    ASSERT_GE(board->mCurrentX, 0);
    ASSERT_GE(b.mCurrentY, 0);
    ASSERT_LE(board->mCurrentX + piece.Ubound1(), b.xBoardBounds);
    ASSERT_LE(b.mCurrentY + piece.Ubound2(), b.yBoardBounds);
    if (b.Running() && !overlapAllowed) {
      ASSERT_FALSE(board->GameLost()) << Dump();
    }
    int32_t wantLevel =
        b.linesCleared > startLines ? std::max(startLevel, b.linesCleared / 10 + 1) : startLevel;
    ASSERT_EQ(b.Level, wantLevel) << b.linesCleared << " lines";
    ASSERT_LE(startLines + rowsReported, b.linesCleared);
  }
};

}  // namespace

TEST_F(BoardTest, SoakOfRandomGames) {
  Random rnd(20261214);
  int games = 0, clears = 0, turns = 0, overs = 0, levels = 0;
  bool lastBlinkCut = false;
  // As in the window: a game in play shows no screen over the board, so a
  // step draws one frame, composed in the canvas, and no board picture.
  board->IsRunning.Bind([this] { return board->Running(); });
  for (int game = 0; game < 4000; ++game) {
    Soak soak{board, 0, 0, 0, 0};
    if (game % 40 == 0) {
      // Sides of no cell or one: no piece has room, and there may be no
      // cells to draw at all.
      soak.width = rnd.InRange(0, 1) * rnd.InRange(1, 20);
      soak.height = rnd.InRange(0, 1) * rnd.InRange(1, 20);
      (rnd.InRange(0, 1) == 0 ? soak.width : soak.height) = rnd.InRange(0, 1);
    } else if (rnd.InRange(0, 2) == 0) {
      soak.width = soak.height = 16 + 4 * rnd.InRange(0, 2);
    } else {
      soak.width = rnd.InRange(4, 9);
      soak.height = rnd.InRange(4, 9);
    }
    soak.startLevel = rnd.InRange(0, 10);
    board->FieldWidth = soak.width;
    board->FieldHeight = soak.height;
    // Every step renders the board: small cells of one size keep the soak
    // quick (the block pictures stay cached) while every cell is drawn.
    // A side without cells still has its pixels.
    board->BoardWidth = 3 * std::max(soak.width, 1);
    board->BoardHeight = 3 * std::max(soak.height, 1);
    board->RotateToRight = rnd.InRange(0, 1) == 1;
    board->IsRotated = false;
    board->ShowGhost = rnd.InRange(0, 1) == 1;
    board->Start(soak.startLevel);
    ++games;
    // Some games go on from lines already made, as a restored game does.
    if (rnd.InRange(0, 1) == 0) soak.startLines = board->linesCleared = rnd.InRange(0, 80);
    // A few rows with one gap each, so that clears come often.
    int32_t pieceBottom = board->mCurrentY + board->mCurrentPiece.Ubound2();
    int32_t garbage =
        rnd.InRange(0, std::min(board->yBoardBounds / 2, board->yBoardBounds - pieceBottom));
    for (int32_t r = board->yBoardBounds - garbage + 1; r <= board->yBoardBounds; ++r) {
      int32_t gap = rnd.InRange(0, board->xBoardBounds);
      for (int32_t c = 0; c <= board->xBoardBounds; ++c) {
        board->mBlockField(c, r) = c == gap ? 0 : rnd.InRange(1, 6);
      }
    }
    // A blink cut short by the new start never reaches the new game.
    if (lastBlinkCut) {
      ASSERT_FALSE(board->IsAnimating());
    }

    bool turnDue = false;
    board->RowsCleared.Bind([&](int32_t n) {
      soak.rowsReported += n;
      ++clears;
      // Rows of no cells count as full, as every cell they have is filled.
      if (board->FieldWidth > 0) {
        EXPECT_FALSE(board->RowsFilled());
      }
      if (board->GameLost()) soak.overlapAllowed = true;
      turnDue = true;
    });
    // Each piece gets an aim: a column and a number of turns.
    int32_t aimX = 0, aimTurns = 0;
    auto newAim = [&] {
      aimX = rnd.InRange(0, board->xBoardBounds);
      aimTurns = rnd.InRange(0, 3);
    };
    newAim();
    board->PieceLanded.Bind([&] {
      soak.overlapAllowed = false;
      newAim();
    });
    board->GameOver.Bind([&] { ++overs; });
    board->NewLevel.Bind([&] { ++levels; });

    auto quarterTurn = [&] {
      // As the window does it: the direction alternates within a game.
      bool counterClockwise = board->RotateToRight ? board->IsRotated : !board->IsRotated;
      board->IsRotated = !board->IsRotated;
      board->grid->Rotate(0);
      counterClockwise ? board->RotateBoardLeft() : board->RotateBoardRight();
      board->UpdateToDimensions();
      if (board->GameLost()) soak.overlapAllowed = true;
      ++turns;
    };

    for (int step = 0; step < 400 && board->Running(); ++step) {
      if (board->IsAnimating()) {
        Clock::Advance(116);
        soak.Check("blink");
        if (HasFatalFailure()) return;
        continue;
      }
      if (turnDue) {
        turnDue = false;
        quarterTurn();
        soak.Check("turn after a clear");
        if (HasFatalFailure()) return;
        continue;
      }
      const char* what = "";
      if (rnd.InRange(0, 2) != 0 && (aimTurns > 0 || aimX != board->mCurrentX)) {
        if (aimTurns > 0) {
          --aimTurns;
          board->RotateLeft();
          what = "aimed turn";
        } else if (aimX < board->mCurrentX) {
          if (!board->MoveLeft()) aimX = board->mCurrentX;
          what = "aimed move left";
        } else {
          if (!board->MoveRight()) aimX = board->mCurrentX;
          what = "aimed move right";
        }
        soak.Check(what);
        if (HasFatalFailure()) return;
        continue;
      }
      switch (rnd.InRange(0, 15)) {
        case 0:
        case 1:
          board->MoveLeft();
          what = "move left";
          break;
        case 2:
        case 3:
          board->MoveRight();
          what = "move right";
          break;
        case 4:
          board->RotateLeft();
          what = "rotate left";
          break;
        case 5:
          board->RotateRight();
          what = "rotate right";
          break;
        case 6:
          board->DropPiece();
          what = "drop";
          break;
        case 7:
          if (rnd.InRange(0, 20) == 0) {
            quarterTurn();
            what = "quarter turn";
          } else if (rnd.InRange(0, 20) == 0) {
            board->DoNextPieceIsEleminator();
            what = "one-cell piece";
          }
          break;
        default:
          board->GameCycle();
          what = "cycle";
          break;
      }
      soak.Check(what);
      if (HasFatalFailure()) return;
    }
    lastBlinkCut = board->IsAnimating() && rnd.InRange(0, 3) == 0;
    if (!lastBlinkCut) {
      Clock::Advance(700);
      ASSERT_FALSE(board->IsAnimating());
      ASSERT_EQ(soak.startLines + soak.rowsReported, board->linesCleared);
    }
    board->RowsCleared.Unbind();
    board->PieceLanded.Unbind();
    board->GameOver.Unbind();
    board->NewLevel.Unbind();
  }
  // The games really went through the rules' paths.
  EXPECT_GT(clears, 500);
  EXPECT_GT(turns, 1000);
  EXPECT_GT(overs, 1000);
  EXPECT_GT(levels, 100);
  std::printf("%d games: %d clears, %d quarter turns, %d new levels, %d lost\n", games, clears,
              turns, levels, overs);
}
