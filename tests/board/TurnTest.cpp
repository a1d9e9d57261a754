// Turning the cell field a quarter turn.

#include "board/BoardTestSupport.h"
#include "framework/Picture.h"

namespace {

using Shape = std::vector<std::string>;

// The field as rows of digits, top row first.
std::vector<std::string> Cells(const Array2D<int32_t>& f) {
  std::vector<std::string> rows;
  for (int32_t r = 0; r <= f.Ubound2(); ++r) {
    std::string row;
    // Adding the value to '0' reads as a digit only for 0 to 9, which covers the values these
    // tests write.
    for (int32_t c = 0; c <= f.Ubound1(); ++c) row += static_cast<char>('0' + f(c, r));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

TEST_F(BoardTest, QuarterTurnOfTheCells) {
  struct Case {
    bool clockwise;
    std::vector<std::string> want;
  };
  // The top row 1,2,3 turned clockwise becomes the right column reading down, and
  // counter-clockwise becomes the left column reading 3,2,1.
  const Case cases[] = {
      {true, {"001", "002", "003"}},
      {false, {"300", "200", "100"}},
  };
  for (const Case& c : cases) {
    StartGame(3, 1);
    board->ClearField();
    board->mBlockField(0, 0) = 1;
    board->mBlockField(1, 0) = 2;
    board->mBlockField(2, 0) = 3;
    PicturePtr old = Picture::Make(4, 4);
    // A known picture set as the buffer shows that the turn replaces it.
    board->Buffer = old;
    // Clearing the log leaves only the turn's entries, which must be a single redraw.
    log.clear();
    c.clockwise ? board->RotateBoardRight() : board->RotateBoardLeft();
    EXPECT_EQ(Cells(board->mBlockField), c.want) << c.clockwise;
    EXPECT_NE(board->Buffer, old);  // dropped and rendered anew
    EXPECT_EQ(log, (std::vector<std::string>{"redraw"}));
  }
}

TEST_F(BoardTest, TurnsUndoEachOtherAndSwapTheSides) {
  StartGame(4, 1);
  board->FieldWidth = 4;
  board->FieldHeight = 2;
  // The sides are set before Start, so the bounds and the field array follow the 4 by 2 shape.
  board->Start(1);
  Random values(11);
  for (int32_t r = 0; r <= 1; ++r) {
    for (int32_t c = 0; c <= 3; ++c) board->mBlockField(c, r) = values.InRange(0, 6);
  }
  // This copy is the reference that every round trip must restore.
  const Array2D<int32_t> start = board->mBlockField;

  // A clockwise turn swaps the sides to 2 by 4, and the bounds and array follow.
  board->RotateBoardRight();
  EXPECT_EQ(board->FieldWidth, 2);
  EXPECT_EQ(board->FieldHeight, 4);
  EXPECT_EQ(board->xBoardBounds, 1);
  EXPECT_EQ(board->yBoardBounds, 3);
  EXPECT_EQ(board->mBlockField.Ubound1(), 1);
  EXPECT_EQ(board->mBlockField.Ubound2(), 3);
  board->RotateBoardLeft();
  EXPECT_EQ(board->mBlockField, start);
  EXPECT_EQ(board->FieldWidth, 4);
  EXPECT_EQ(board->xBoardBounds, 3);

  // Four turns either way bring back both the cells and the sides.
  for (bool clockwise : {true, false}) {
    for (int i = 0; i < 4; ++i) clockwise ? board->RotateBoardRight() : board->RotateBoardLeft();
    EXPECT_EQ(board->mBlockField, start) << clockwise;
    EXPECT_EQ(board->FieldWidth, 4);
    EXPECT_EQ(board->FieldHeight, 2);
    EXPECT_EQ(board->yBoardBounds, 1);
  }
  // A full column becomes a full row.
  board->ClearField();
  board->mBlockField(0, 0) = 2;
  board->mBlockField(0, 1) = 2;
  board->RotateBoardRight();  // old column 0 is now row 0, two cells wide
  EXPECT_TRUE(board->RowIsFull(0));
}

TEST_F(BoardTest, AFieldWithoutCellsOnlySwapsItsSides) {
  StartGame(20, 1);
  board->FieldWidth = 16;
  // An upper bound of -1 leaves the array with no rows.
  board->mBlockField.Redim(5, -1);
  // Only FieldWidth and FieldHeight swap. The array shape and both bounds keep the values they had
  // before the turn.
  board->RotateBoardLeft();
  EXPECT_EQ(board->FieldWidth, 20);
  EXPECT_EQ(board->FieldHeight, 16);
  EXPECT_EQ(board->mBlockField.Ubound1(), 5);
  EXPECT_EQ(board->mBlockField.Ubound2(), -1);
  EXPECT_EQ(board->xBoardBounds, 19);
  EXPECT_EQ(board->yBoardBounds, 19);
}

TEST_F(BoardTest, TheFallingPieceKeepsItsPlace) {
  struct Case {
    const char* name;
    int32_t width, height;
    Shape piece;
    int32_t x, y;
    bool clockwise;
    int32_t wantX, wantY;
    Shape want;
  };
  // In "wide field" the 8 by 4 field becomes 4 by 8, so x moves to the new last column 3 minus the
  // piece's upper bound 1, which is 2. In the 5 by 3 cases a four-long piece cannot fit three
  // columns, so it is stood upright at (1, 1).
  const Case cases[] = {
      // On a square field nothing of the piece changes, even where a
      // turned cell now lies under it.
      {"square", 20, 20, {"XX", ".X"}, 3, 2, true, 3, 2, {"XX", ".X"}},
      {"square, counter-clockwise", 20, 20, {"XX", ".X"}, 17, 17, false, 17, 17, {"XX", ".X"}},
      // Fields whose sides differ bring the piece back inside.
      {"wide field", 8, 4, {"XX", ".X"}, 6, 2, true, 2, 2, {"XX", ".X"}},
      {"tall field", 4, 8, {"XX", ".X"}, 2, 6, false, 2, 2, {"XX", ".X"}},
      {"four long, still fits", 6, 4, {"XX.X"}, 2, 1, true, 0, 1, {"XX.X"}},
      {"four long, turned to fit", 5, 3, {"XX.X"}, 1, 2, true, 1, 1, {"X", "X", ".", "X"}},
      {"four long, turned to fit, counter-clockwise",
       5,
       3,
       {"XX.X"},
       1,
       2,
       false,
       1,
       1,
       {"X", ".", "X", "X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board->FieldWidth = c.width;
    board->FieldHeight = c.height;
    board->Start(1);
    board->ClearField();
    if (c.width == c.height) {
      // Column 2 becomes row 2 (clockwise) or row 17, across the piece.
      for (int32_t i = 0; i < c.width; ++i) board->mBlockField(2, i) = 1;
    }
    // Array2D takes upper bounds, hence the sizes minus one.
    Array2D<bool> piece(static_cast<int32_t>(c.piece[0].size()) - 1,
                        static_cast<int32_t>(c.piece.size()) - 1);
    for (size_t j = 0; j < c.piece.size(); ++j) {
      for (size_t i = 0; i < c.piece[j].size(); ++i) {
        piece(static_cast<int32_t>(i), static_cast<int32_t>(j)) = c.piece[j][i] == 'X';
      }
    }
    board->mCurrentPiece = piece;
    board->mCurrentX = c.x;
    board->mCurrentY = c.y;
    c.clockwise ? board->RotateBoardRight() : board->RotateBoardLeft();
    EXPECT_EQ(board->mCurrentX, c.wantX);
    EXPECT_EQ(board->mCurrentY, c.wantY);
    EXPECT_EQ(Rows(board->mCurrentPiece), c.want);
    // In every case the piece ends wholly inside the turned field.
    EXPECT_GE(board->mCurrentX, 0);
    EXPECT_LE(board->mCurrentX + board->mCurrentPiece.Ubound1(), board->xBoardBounds);
    EXPECT_LE(board->mCurrentY + board->mCurrentPiece.Ubound2(), board->yBoardBounds);
    if (c.width == c.height) {
      EXPECT_TRUE(board->GameLost()) << "the turned line lies under it";
    }
  }
}
