// Moving, turning and dropping the falling piece against walls and stack.

#include <algorithm>
#include <utility>

#include "board/BoardTestSupport.h"
#include "framework/Clock.h"

namespace {

using Shape = std::vector<std::string>;

// Builds a piece matrix from text rows, indexed (column, row): 'X' marks a filled cell and any
// other character an empty one. The Array2D is sized by upper bounds, one less than each count, so
// rows must not be empty and each must be as long as the first. Example: {".XX", "X.."} gives
// bounds 2 and 1, with (1,0), (2,0) and (0,1) filled.
Array2D<bool> Matrix(const Shape& rows) {
  Array2D<bool> m(static_cast<int32_t>(rows[0].size()) - 1, static_cast<int32_t>(rows.size()) - 1);
  for (size_t j = 0; j < rows.size(); ++j) {
    for (size_t i = 0; i < rows[j].size(); ++i) {
      m(static_cast<int32_t>(i), static_cast<int32_t>(j)) = rows[j][i] == 'X';
    }
  }
  return m;
}

// The public turns return nothing, so their success is read from the "mp" cue. kInternalRotateLeft
// calls InternalRotateLeft, which reports its own result and is expected to play no cue and log no
// redraw.
enum class Op { kLeft, kRight, kRotateLeft, kRotateRight, kInternalRotateLeft };

const Shape kGapBarLying = {"XX.X"};
const Shape kGapBarStanding = {"X", ".", "X", "X"};  // after a counter-clockwise turn
const Shape kBar3Lying = {"XXX"};
const Shape kBar3Standing = {"X", "X", "X"};

// One move: the piece's shape placed with its top-left cell at x, y; stack cells to fill; the
// operation; whether it should succeed; and the position and shape expected afterwards.
struct MoveCase {
  const char* name;
  Shape piece;
  int32_t x, y;
  std::vector<std::pair<int32_t, int32_t>> filled;
  Op op;
  bool done;
  int32_t wantX, wantY;
  Shape want;
};

}  // namespace

// The board is 20 columns wide, so a three-wide piece at x 17 already touches the right wall. A
// refused operation must leave position and shape exactly as they were.
TEST_F(BoardTest, MovesAndTurnsAgainstWallsAndStack) {
  const MoveCase cases[] = {
      {"left at column 0", {".XX", "X.."}, 0, 5, {}, Op::kLeft, false, 0, 5, {".XX", "X.."}},
      {"left", {".XX", "X.."}, 1, 5, {}, Op::kLeft, true, 0, 5, {".XX", "X.."}},
      {"right edge on the last column",
       {".XX", "X.."},
       17,
       5,
       {},
       Op::kRight,
       false,
       17,
       5,
       {".XX", "X.."}},
      {"right", {".XX", "X.."}, 16, 5, {}, Op::kRight, true, 17, 5, {".XX", "X.."}},
      {"left blocked beside the second row",
       {".XX", "X.."},
       5,
       5,
       {{4, 6}},
       Op::kLeft,
       false,
       5,
       5,
       {".XX", "X.."}},
      {"left blocked in the first row",
       {".XX", "X.."},
       5,
       5,
       {{5, 5}},
       Op::kLeft,
       false,
       5,
       5,
       {".XX", "X.."}},
      {"right blocked beside the second row",
       {"XX.", "..X"},
       5,
       5,
       {{8, 6}},
       Op::kRight,
       false,
       5,
       5,
       {"XX.", "..X"}},
      {"right free beside an empty element",
       {"XX.", "..X"},
       5,
       5,
       {{8, 4}, {7, 7}},
       Op::kRight,
       true,
       6,
       5,
       {"XX.", "..X"}},
      // Turns pull a piece inside at the right edge and the bottom.
      {"turn left at the right edge",
       kBar3Standing,
       19,
       0,
       {},
       Op::kRotateLeft,
       true,
       17,
       0,
       kBar3Lying},
      {"turn right at the right edge",
       kBar3Standing,
       19,
       0,
       {},
       Op::kRotateRight,
       true,
       17,
       0,
       kBar3Lying},
      {"turn left at the bottom",
       kBar3Lying,
       5,
       19,
       {},
       Op::kRotateLeft,
       true,
       5,
       17,
       kBar3Standing},
      {"turn right at the bottom",
       kBar3Lying,
       5,
       19,
       {},
       Op::kRotateRight,
       true,
       5,
       17,
       kBar3Standing},
      {"turn refused after the pull-in",
       kBar3Lying,
       5,
       19,
       {{5, 17}},
       Op::kRotateLeft,
       false,
       5,
       19,
       kBar3Lying},
      {"turn right refused",
       {"XX", ".X"},
       5,
       5,
       {{5, 6}},
       Op::kRotateRight,
       false,
       5,
       5,
       {"XX", ".X"}},
      {"turn left refused",
       {"XX", ".X"},
       5,
       5,
       {{5, 6}},
       Op::kInternalRotateLeft,
       false,
       5,
       5,
       {"XX", ".X"}},
      // Four-long pieces turned left shift a column; turned right they do not.
      {"gap bar up", kGapBarLying, 8, 5, {}, Op::kRotateLeft, true, 9, 5, kGapBarStanding},
      {"gap bar down", kGapBarStanding, 9, 5, {}, Op::kRotateLeft, true, 8, 5, {"X.XX"}},
      {"gap bar up, clockwise",
       kGapBarLying,
       8,
       5,
       {},
       Op::kRotateRight,
       true,
       8,
       5,
       {"X", "X", ".", "X"}},
      {"gap bar down, clockwise",
       {"X", "X", ".", "X"},
       8,
       5,
       {},
       Op::kRotateRight,
       true,
       8,
       5,
       {"X.XX"}},
      {"gap bar up, no shift onto the stack",
       kGapBarLying,
       8,
       5,
       {{9, 7}},
       Op::kRotateLeft,
       true,
       8,
       5,
       kGapBarStanding},
      {"gap bar down, no shift onto the stack",
       kGapBarStanding,
       9,
       5,
       {{8, 5}},
       Op::kRotateLeft,
       true,
       9,
       5,
       {"X.XX"}},
      {"gap bar down, no shift at the right edge",
       kGapBarStanding,
       19,
       5,
       {},
       Op::kRotateLeft,
       true,
       16,
       5,
       {"X.XX"}},
      {"gap bar up near the right edge",
       {"X.XX"},
       16,
       5,
       {},
       Op::kRotateLeft,
       true,
       17,
       5,
       {"X", "X", ".", "X"}},
      {"internal turn: no shift",
       kGapBarLying,
       8,
       5,
       {},
       Op::kInternalRotateLeft,
       true,
       8,
       5,
       kGapBarStanding},
      {"one-cell piece turns in place", {"X"}, 4, 4, {}, Op::kRotateLeft, true, 4, 4, {"X"}},
      {"one-cell piece turns in place, clockwise",
       {"X"},
       4,
       4,
       {},
       Op::kRotateRight,
       true,
       4,
       4,
       {"X"}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts a fresh game on an emptied field, so no stack or piece is carried over from
    // the case before.
    StartGame(20, 1);
    board->ClearField();
    // Any filled cell holds the value 5; only whether a cell is occupied matters to these moves.
    for (auto [x, y] : c.filled) board->mBlockField(x, y) = 5;
    board->mCurrentPiece = Matrix(c.piece);
    board->mCurrentX = c.x;
    board->mCurrentY = c.y;
    // The log is cleared here so that only redraws caused by this one operation are compared
    // below.
    log.clear();
    int before = CuePlays("mp");
    bool done = false;
    switch (c.op) {
      case Op::kLeft:
        done = board->MoveLeft();
        break;
      case Op::kRight:
        done = board->MoveRight();
        break;
      case Op::kRotateLeft:
      case Op::kRotateRight:
        // The public turns answer nothing: a turn is seen by its cue.
        if (c.op == Op::kRotateLeft) {
          board->RotateLeft();
        } else {
          board->RotateRight();
        }
        done = CuePlays("mp") > before;
        break;
      case Op::kInternalRotateLeft:
        done = board->InternalRotateLeft();
        break;
    }
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(board->mCurrentX, c.wantX);
    EXPECT_EQ(board->mCurrentY, c.wantY);
    EXPECT_EQ(Rows(board->mCurrentPiece), c.want);
    // Only a successful public move or turn gives feedback: exactly one "mp" cue, panned as
    // GetSoundPan reports after the move, and one redraw. InternalRotateLeft and refused moves
    // give neither.
    bool feedback = c.done && c.op != Op::kInternalRotateLeft;
    EXPECT_EQ(CuePlays("mp") - before, feedback ? 1 : 0);
    EXPECT_EQ(log, feedback ? std::vector<std::string>{"redraw"} : std::vector<std::string>{});
    if (feedback) {
      EXPECT_EQ(CueSound("mp")->Pan(), board->GetSoundPan());
    }
  }
}

TEST_F(BoardTest, DropPieceFallsRowByRowWithoutFixing) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> filled;
    int32_t y;
    int32_t wantY;
  };
  // XX / .X at column 3 falls until its lower cell, in column 4, rests on a floor or cell. With an
  // empty field it reaches y 18, its bottom row on row 19. With a cell at (4,10) it stops at y 8,
  // lower cell on row 9. Starting at 18 it falls no rows but still plays the drop cue.
  const Case cases[] = {{{}, 0, 18}, {{{4, 10}}, 0, 8}, {{}, 18, 18}};
  for (const Case& c : cases) {
    StartGame(20, 1);
    board->ClearField();
    for (auto [x, y] : c.filled) board->mBlockField(x, y) = 5;
    board->SetPiece(GameCanvas::kCorner3, 3, c.y);  // XX / .X
    log.clear();
    // Pan, cue count and ticks are read before the drop, because the drop changes them; the cue is
    // expected to carry this pan.
    int32_t pan = board->GetSoundPan();
    int drops = CuePlays("dh");
    int32_t ticks = Ticks();
    board->DropPiece();
    EXPECT_EQ(board->mCurrentY, c.wantY);
    EXPECT_TRUE(board->PieceHasLanded());
    // An upper bound of 1 means the piece still holds its two columns, so it is still falling and
    // has not been fixed into the field.
    EXPECT_EQ(board->mCurrentPiece.Ubound1(), 1) << "not fixed";
    // A tick per row (the clock may sit anywhere within a tick).
    EXPECT_GE(Ticks() - ticks, c.wantY - c.y);
    EXPECT_LE(Ticks() - ticks, c.wantY - c.y + 1);
    // One redraw per row fallen, so a drop of zero rows logs none.
    EXPECT_EQ(std::count(log.begin(), log.end(), "redraw"), c.wantY - c.y);
    // However many rows the piece falls, the drop plays a single "dh" cue, at volume 25.
    EXPECT_EQ(CuePlays("dh") - drops, 1);
    EXPECT_EQ(CueSound("dh")->Pan(), pan);
    EXPECT_EQ(CueSound("dh")->Volume(), 25);
  }
}
