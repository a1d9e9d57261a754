// Turning the whole cell field a quarter turn, at the end of the owner's
// animated board turn.

#include <algorithm>
#include <utility>

#include "board/GameCanvas.h"

void GameCanvas::RotateBoardLeft() {
  RotateBoard(false);
}

void GameCanvas::RotateBoardRight() {
  RotateBoard(true);
}

void GameCanvas::RotateBoard(bool clockwise) {
  std::swap(FieldWidth, FieldHeight);
  int32_t w = mBlockField.Ubound1();
  int32_t h = mBlockField.Ubound2();
  if (w >= 0 && h >= 0) {
    mBlockField = mBlockField.QuarterTurned(clockwise);
    xBoardBounds = mBlockField.Ubound1();
    yBoardBounds = mBlockField.Ubound2();
    RowVisible.assign(static_cast<size_t>(yBoardBounds) + 1, true);
    KeepPieceInside(clockwise);
  }
  Buffer = nullptr;
  ReDrawBoard();
}

void GameCanvas::KeepPieceInside(bool clockwise) {
  // On a square field the piece keeps its shape and place. A field whose
  // sides differ may leave it sticking out: turn it with the field when it
  // no longer fits lying as it is, then bring it back inside.
  if (!mCurrentPiece.HasElements()) return;
  if (mCurrentPiece.Ubound1() > xBoardBounds || mCurrentPiece.Ubound2() > yBoardBounds) {
    mCurrentPiece = mCurrentPiece.QuarterTurned(clockwise);
  }
  mCurrentX = std::clamp(mCurrentX, 0, std::max(0, xBoardBounds - mCurrentPiece.Ubound1()));
  mCurrentY = std::clamp(mCurrentY, 0, std::max(0, yBoardBounds - mCurrentPiece.Ubound2()));
}
