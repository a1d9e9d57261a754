#include "board/GameCanvas.h"

#include "board/EventManager.h"
#include "framework/Clock.h"
#include "framework/Numbers.h"
#include "storage/PreferenceVariables.h"

GameCanvas::GameCanvas(::Window& window) : Canvas(window) {
  // The board paints every pixel: its picture and, around it, the window's
  // background.
  SetOpaque(true);
  Paint.Bind([this](::Graphics& g) { Event_Paint(g); });
}

GameCanvas::~GameCanvas() {
  if (AnimTimer) AnimTimer->target = nullptr;
}

void GameCanvas::Event_Open() {
  SetAcceptFocus(true);
  UseFocusRing = false;
  // The board shows no focus: it holds the keys for the window during
  // play, and Tab passes it by.
  SetTabStop(false);
  retinaMultiple = 1;
  InitBlockTypes();
  InitVariablesToBoard();
  DrawMode = 0;
  Open();
}

void GameCanvas::InitBlockTypes() {
  mBlockTypes = {
      Color::RGB(0, 0, 0),       Color::RGB(0, 255, 255), Color::RGB(217, 0, 39),
      Color::RGB(0, 153, 43),    Color::RGB(239, 104, 0), Color::RGB(0, 0, 255),
      Color::RGB(252, 216, 107), Color::RGB(89, 25, 179), Color::RGB(255, 125, 214),
      Color::RGB(152, 249, 0),
  };
}

void GameCanvas::InitVariablesToBoard() {
  if (!grid) grid = std::make_unique<XYgrid>();
  xBoardBounds = FieldWidth - 1;
  yBoardBounds = FieldHeight - 1;
  UpdateToDimensions();
  grid->Rotate(0);
  mBlockField.Redim(xBoardBounds, yBoardBounds);
  RowVisible.assign(yBoardBounds >= 0 ? static_cast<size_t>(yBoardBounds) + 1 : 0, true);
}

void GameCanvas::UpdateToDimensions() {
  // A field without columns or rows has no cells to size: it draws none.
  const bool cells = FieldWidth > 0 && FieldHeight > 0;
  BlockWidth = cells ? ToInt32(static_cast<double>(BoardWidth) * retinaMultiple / FieldWidth) : 0;
  BlockHeight =
      cells ? ToInt32(static_cast<double>(BoardHeight) * retinaMultiple / FieldHeight) : 0;
  if (!grid) grid = std::make_unique<XYgrid>();
  grid->SetDimensions(xBoardBounds, yBoardBounds, BoardWidth * retinaMultiple,
                      BoardHeight * retinaMultiple, true);
}

void GameCanvas::ClearBlockField() {
  mBlockField.Clear();
  mBlockField.Redim(xBoardBounds, yBoardBounds);
}

void GameCanvas::Start(int32_t level) {
  // A blink of the previous game must not reach into this one.
  if (IsAnimating()) AnimationEnd();
  InitVariablesToBoard();
  mNextPieceType = mCurrentPieceType = LastLastShapeNumber = LastShapeNumber = -1;
  Level = level;
  mStartLevel = level;
  score = linesCleared = iGameTotalTime = iGameLastCycleTick = 0;
  ClearBlockField();
  mRunning = true;
  mRandom = Random();
  NewPiece();
  NewPiece();
  ReDrawBoard();
  NewLevel();
  ScoreboardNeedsUpdate();
}

bool GameCanvas::Running() const {
  return mRunning;
}

void GameCanvas::GameCycle() {
  if (IsAnimating()) return;
  int32_t now = Ticks();
  // A restored record may hold any time; it stops at the top, never wraps.
  if (iGameLastCycleTick != 0) {
    iGameTotalTime = AddClamped(iGameTotalTime, static_cast<int64_t>(now) - iGameLastCycleTick);
  }
  iGameLastCycleTick = now;

  if (!PieceHasLanded()) {
    DrawMode = 2;
    ++mCurrentY;
    ReDrawBoard();
    return;
  }
  if (ForbidFlattenPiece()) return;
  PieceLanded();
  FlattenCurrentPiece();
  DeleteFilledRows();
  NewPiece();
  // Tested while rows that the blink will remove are still in the field.
  if (GameLost()) {
    ReDrawBoard();
    mRunning = false;
    GameOver();
  } else {
    ScoreboardNeedsUpdate();
    ReDrawBoard();
  }
}

bool GameCanvas::CellFilled(int32_t column, int32_t row) const {
  // Outside the field counts as filled, like a wall.
  if (!mBlockField.Contains(column, row)) return true;
  return mBlockField(column, row) != 0;
}

bool GameCanvas::PieceFits(const Array2D<bool>& piece, int32_t x, int32_t y) const {
  for (int32_t j = 0; j <= piece.Ubound2(); ++j) {
    for (int32_t i = 0; i <= piece.Ubound1(); ++i) {
      if (piece(i, j) && CellFilled(x + i, y + j)) return false;
    }
  }
  return true;
}

bool GameCanvas::PieceHasLanded() const {
  if (mCurrentY + mCurrentPiece.Ubound2() >= yBoardBounds) return true;
  for (int32_t j = 0; j <= mCurrentPiece.Ubound2(); ++j) {
    for (int32_t i = 0; i <= mCurrentPiece.Ubound1(); ++i) {
      if (mCurrentPiece(i, j) && CellFilled(mCurrentX + i, mCurrentY + j + 1)) return true;
    }
  }
  return false;
}

void GameCanvas::FlattenCurrentPiece() {
  for (int32_t j = 0; j <= mCurrentPiece.Ubound2(); ++j) {
    for (int32_t i = 0; i <= mCurrentPiece.Ubound1(); ++i) {
      int32_t column = mCurrentX + i;
      int32_t row = mCurrentY + j;
      if (mCurrentPiece(i, j) && mBlockField.Contains(column, row)) {
        mBlockField(column, row) = mCurrentPieceType;
      }
    }
  }
  mCurrentPiece.Clear();
  mCurrentY = 0;
}

bool GameCanvas::GameLost() const {
  return !PieceFits(mCurrentPiece, mCurrentX, mCurrentY);
}

bool GameCanvas::IsBoardEmpty() const {
  for (int32_t r = 0; r <= mBlockField.Ubound2(); ++r) {
    for (int32_t c = 0; c <= mBlockField.Ubound1(); ++c) {
      if (mBlockField(c, r) > 0) return false;
    }
  }
  return true;
}

int32_t GameCanvas::GetSoundPan() const {
  if (!PreferenceVariables::bSoundEffectsSpatial) return 0;
  double lastColumn = mBlockField.Ubound1();
  // A field of one column has no stereo position to follow.
  if (lastColumn <= 0) return 0;
  double middle = mCurrentX + mCurrentPiece.Ubound1() / 2.0;
  return ToInt32(middle / lastColumn * 150 - 75);
}
