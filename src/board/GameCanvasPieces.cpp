// The falling piece: dealing the next one, moves, turns and the drop.

#include <algorithm>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "framework/Clock.h"
#include "framework/Numbers.h"
#include "framework/Window.h"

// Builds a shape from rows of text: the array's bounds are its last column and row, so m(i, j) is
// column i of row j, and each row is read at the first row's length.
Array2D<bool> GameCanvas::ShapeMatrix(int32_t blockType) {
  // Rows from the top; X a block.
  auto make = [](std::initializer_list<const char*> rows) {
    int32_t height = static_cast<int32_t>(rows.size());
    int32_t width = static_cast<int32_t>(std::char_traits<char>::length(*rows.begin()));
    Array2D<bool> m(width - 1, height - 1);
    int32_t j = 0;
    for (const char* row : rows) {
      for (int32_t i = 0; i < width; ++i) m(i, j) = row[i] == 'X';
      ++j;
    }
    return m;
  };
  switch (blockType) {
    case kBar3:
      return make({"XXX"});
    case kCorner3:
      return make({"XX", ".X"});
    case kStepUp:
      return make({".XX", "X.."});
    case kStepDown:
      return make({"XX.", "..X"});
    case kArch:
      return make({".X.", "X.X"});
    case kGapBar:
      return make({"XX.X"});
    case kEleminator:
      return make({"X"});
    default:
      return {};
  }
}

void GameCanvas::NewPiece() {
  mCurrentPieceType = mNextPieceType;
  mCurrentPiece = mNextPiece;
  int32_t turns = mRandom.InRange(0, 4);
  // A first, centred place, so that the random turns clamp against it; the entry column below
  // replaces it.
  mCurrentX = ToInt32((xBoardBounds - mCurrentPiece.Ubound1()) / 2.0);
  mCurrentY = 0;
  // A refused turn still counts.
  for (int32_t k = 0; k < turns; ++k) InternalRotateLeft();

  // Enter over the run of free columns that starts at one edge.
  int32_t entryRows = std::min(3, yBoardBounds);
  auto columnFree = [&](int32_t c) {
    for (int32_t r = 0; r <= entryRows; ++r) {
      if (mBlockField(c, r) != 0) return false;
    }
    return true;
  };
  int32_t w = mCurrentPiece.Ubound1();
  // The piece is centred over the run of columns free in the top rows, counted from the side the
  // board is turned toward. With xBoardBounds 9, w 2 and columns 5 to 9 free, u is 5 and the piece
  // spans columns 6 to 8.
  if (RotateToRight == IsRotated) {
    int32_t u = xBoardBounds;
    for (int32_t c = xBoardBounds; c >= 0; --c) {
      if (!columnFree(c)) break;
      u = c;
    }
    mCurrentX = std::min(ToInt32((xBoardBounds - u - w) / 2.0 + u), xBoardBounds - w);
  } else {
    int32_t u = 0;
    for (int32_t c = 0; c <= xBoardBounds; ++c) {
      if (!columnFree(c)) break;
      u = c;
    }
    mCurrentX = std::max(ToInt32((u - w) / 2.0), 0);
  }

  // The next shape's range widens with Level, and a draw is repeated while it would make a third
  // piece of one type in a row.
  int32_t lo = Level < 2 ? 1 : 0;
  int32_t hi = Level <= 4 ? 3 : (Level <= 6 ? 4 : 5);
  LastLastShapeNumber = LastShapeNumber;
  LastShapeNumber = mCurrentPieceType;
  int32_t shape;
  do {
    shape = mRandom.InRange(lo, hi);
  } while (shape + 1 == LastShapeNumber && shape + 1 == LastLastShapeNumber);
  mNextPieceType = shape + 1;
  mNextPiece = ShapeMatrix(mNextPieceType);
}

void GameCanvas::DoNextPieceIsEleminator() {
  mNextPiece = ShapeMatrix(kEleminator);
  mNextPieceType = kEleminator;
}

// DrawMode 2 marks a frame where only the piece moved, so the render can recompose just its cells.
void GameCanvas::MoveFeedback() {
  EventManager::HandleEvent("mp", GetSoundPan(), -1);
  DrawMode = 2;
  ReDrawBoard();
}

bool GameCanvas::MoveLeft() {
  if (mCurrentX <= 0) return false;
  if (!PieceFits(mCurrentPiece, mCurrentX - 1, mCurrentY)) return false;
  --mCurrentX;
  MoveFeedback();
  return true;
}

bool GameCanvas::MoveRight() {
  // Ubound1 is the piece's last column, so a piece already reaching column xBoardBounds stays
  // where it is.
  if (mCurrentX + mCurrentPiece.Ubound1() >= xBoardBounds) return false;
  if (!PieceFits(mCurrentPiece, mCurrentX + 1, mCurrentY)) return false;
  ++mCurrentX;
  MoveFeedback();
  return true;
}

// Turns without sound or drawing, first pulling the place up and left until the turned shape lies
// inside the board; a misfit keeps the old piece and place.
bool GameCanvas::InternalRotateLeft() {
  int32_t w = mCurrentPiece.Ubound1();
  int32_t h = mCurrentPiece.Ubound2();
  if (h > xBoardBounds || w > yBoardBounds) return false;
  Array2D<bool> t = mCurrentPiece.QuarterTurned(false);
  int32_t y0 = mCurrentY;
  while (y0 + w > yBoardBounds) --y0;
  int32_t x0 = mCurrentX;
  while (x0 + h > xBoardBounds) --x0;
  if (!PieceFits(t, x0, y0)) return false;
  mCurrentY = y0;
  mCurrentX = x0;
  mCurrentPiece = std::move(t);
  return true;
}

void GameCanvas::RotateLeft() {
  if (!InternalRotateLeft()) return;
  // Four-long pieces shift a column so that they turn about their middle;
  // the shift is made only onto free cells.
  int32_t w = mCurrentPiece.Ubound1();
  int32_t h = mCurrentPiece.Ubound2();
  int32_t nudged = mCurrentX;
  // A piece four long that now lies flat shifts a column left when there is room, and one that now
  // stands shifts right, so alternate turns keep its middle.
  if (w == 3) {
    if (mCurrentX >= 1 && mCurrentX + 3 < xBoardBounds) nudged = mCurrentX - 1;
  } else if (h == 3) {
    nudged = mCurrentX + 1;
  }
  if (nudged != mCurrentX && PieceFits(mCurrentPiece, nudged, mCurrentY)) mCurrentX = nudged;
  while (mCurrentX + w > xBoardBounds) --mCurrentX;
  MoveFeedback();
}

void GameCanvas::RotateRight() {
  int32_t w = mCurrentPiece.Ubound1();
  int32_t h = mCurrentPiece.Ubound2();
  if (h > xBoardBounds || w > yBoardBounds) return;
  Array2D<bool> t = mCurrentPiece.QuarterTurned(true);
  int32_t x0 = mCurrentX;
  while (x0 + h > xBoardBounds) --x0;
  int32_t y0 = mCurrentY;
  while (y0 + w > yBoardBounds) --y0;
  if (!PieceFits(t, x0, y0)) return;
  mCurrentPiece = std::move(t);
  mCurrentX = x0;
  mCurrentY = y0;
  MoveFeedback();
}

void GameCanvas::DropPiece() {
  // The landing sound's pan is read before the fall; each row then waits a tick and is drawn and
  // shown at once, so the fall is seen.
  int32_t pan = GetSoundPan();
  while (!PieceHasLanded()) {
    WaitTicks(1);
    ++mCurrentY;
    DrawMode = 2;
    ReDrawBoard();
    if (::Window* w = ParentWindow()) w->UpdateNow();
  }
  EventManager::HandleEvent("dh", pan, -1);
}
