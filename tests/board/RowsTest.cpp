// Full rows: counting, the blink under virtual time, removal and level.

#include <set>

#include "board/BoardTestSupport.h"
#include "framework/Clock.h"

namespace {

// Rows below the full ones move down over them, in order; the top fills
// with empty rows.
Array2D<int32_t> WithoutRows(const Array2D<int32_t>& field, const std::set<int32_t>& full) {
  // Ubound1 is the last column and Ubound2 the last row, matching the (c, r) indexing used
  // throughout.
  Array2D<int32_t> out(field.Ubound1(), field.Ubound2());
  int32_t to = field.Ubound2();
  // Walking up from the bottom puts each kept row on the lowest free row: with {19} on 20 rows,
  // row 18 lands on 19 and row 0 on 1, so out's row 0 is never written; with {5, 19}, rows 6 to 18
  // drop one and rows 0 to 4 drop two.
  for (int32_t r = field.Ubound2(); r >= 0; --r) {
    if (full.count(r)) continue;
    for (int32_t c = 0; c <= field.Ubound1(); ++c) out(c, to) = field(c, r);
    --to;
  }
  return out;
}

}  // namespace

TEST_F(BoardTest, FullRowsBlinkThenGo) {
  // The empty set checks that a landing with no full row starts no blink and plays no cue.
  const std::set<int32_t> cases[] = {{10, 12}, {16, 17, 18, 19}, {19}, {5, 19}, {}};
  for (const std::set<int32_t>& full : cases) {
    SCOPED_TRACE(testing::Message() << "full rows " << full.size());
    StartGame(20, 1);
    board->ClearField();
    // Rows 5 to 19 hold blocks of every kind; all but the full ones have a gap.
    for (int32_t r = 5; r <= 19; ++r) {
      // Values run through 1 to 6 across each row, and the gap at column r falls on a different
      // column in every row.
      for (int32_t c = 0; c <= 19; ++c) board->mBlockField(c, r) = (r + c) % 6 + 1;
      if (!full.count(r)) board->mBlockField(r, r) = 0;
    }
    // Column 0 is filled in every row from 5 to 19, since each gap sits at column 5 or beyond, so
    // this one-cell piece rests on row 5 and the first cycle fixes it.
    board->SetPiece(GameCanvas::kEleminator, 0, 4);
    int blinks = CuePlays("fr");
    board->GameCycle();
    // Snapshot taken at landing, with the full rows still in it; the expected end state is built
    // from it.
    Array2D<int32_t> fixed = board->mBlockField;
    EXPECT_EQ(fixed(0, 4), GameCanvas::kEleminator);
    int32_t n = static_cast<int32_t>(full.size());
    // Lines are counted at landing, before the blink removes anything.
    EXPECT_EQ(board->linesCleared, n);
    EXPECT_EQ(board->IsAnimating(), n > 0);
    EXPECT_EQ(CuePlays("fr") - blinks, n > 0 ? 1 : 0);
    // 1000 ms is well past the blink's end at 580 ms, by which five frames have played.
    Clock::Advance(1000);
    EXPECT_FALSE(board->IsAnimating());
    EXPECT_EQ(CuePlays("fr") - blinks, n > 0 ? 5 : 0);
    EXPECT_EQ(board->mBlockField, WithoutRows(fixed, full));
    EXPECT_FALSE(board->RowsFilled());
    std::vector<std::string> want = {"landed", "scoreboard"};
    if (n > 0)
      want.push_back("cleared " + std::to_string(n) + " nl=" + std::to_string(CuePlays("nl")));
    EXPECT_EQ(Events(), want);
  }
}

TEST_F(BoardTest, BlinkTimelineKeepsTheCycleIdle) {
  StartGame(20, 1);
  board->ClearField();
  // Row 19 is full except column 5, and the one-cell piece placed there completes it, so the first
  // cycle lands it and starts the blink.
  board->FillRow(19, 2, {5});
  board->SetPiece(GameCanvas::kEleminator, 5, 19);
  int blinks = CuePlays("fr");
  board->GameCycle();  // at 0 ms: fixed, rows counted, first frame
  // Read after the landing cycle; the blink must leave these values untouched.
  int32_t lastCycle = board->iGameLastCycleTick;
  int32_t y = board->mCurrentY;
  int32_t x = board->mCurrentX;
  ASSERT_TRUE(board->IsAnimating());

  struct Step {
    int64_t atMs;
    int frames;
    bool blinking;
  };
  // Frames come every 116 ms, at 0, 116, 232, 348 and 464 ms, and the blink ends at 580 ms, which
  // is 5 × 116. The 115/116, 231/232 and 579/580 pairs pin each edge to the millisecond.
  const Step steps[] = {{0, 1, true},   {115, 1, true}, {116, 2, true},
                        {231, 2, true}, {232, 3, true}, {348, 4, true},
                        {464, 5, true}, {579, 5, true}, {580, 5, false}};
  int64_t start = Clock::NowMicros();
  log.clear();
  for (const Step& s : steps) {
    // Advancing by the difference measures every step from start rather than from the step before.
    Clock::AdvanceMicroseconds(start + s.atMs * 1000 - Clock::NowMicros());
    SCOPED_TRACE(s.atMs);
    EXPECT_EQ(CuePlays("fr") - blinks, s.frames);
    EXPECT_EQ(board->IsAnimating(), s.blinking);
    EXPECT_EQ(CueSound("fr")->Volume(), 10);
    EXPECT_EQ(CueSound("fr")->Pan(), 0);
    EXPECT_EQ(board->mBlockField(0, 19) != 0, s.blinking) << "removed only at the end";
    if (s.blinking) {
      EXPECT_TRUE(Events().empty());
      board->GameCycle();  // does nothing at all meanwhile
      EXPECT_EQ(board->mCurrentY, y);
      EXPECT_EQ(board->mCurrentX, x);
      EXPECT_EQ(board->iGameTotalTime, 0);
      EXPECT_EQ(board->iGameLastCycleTick, lastCycle);
    }
  }
  // The clear is the one event of the whole blink, raised as it ends.
  EXPECT_EQ(Events(), (std::vector<std::string>{"cleared 1 nl=" + std::to_string(CuePlays("nl"))}));
  // The next cycle counts the blink's time too.
  board->GameCycle();
  // The blink held the cycle clock still, so this cycle's time covers all of it; at 60 ticks a
  // second, 580 ms is 34.8 ticks.
  EXPECT_EQ(board->iGameTotalTime, Ticks() - lastCycle);
  EXPECT_GE(board->iGameTotalTime, 34);  // 580 ms
  // Free again, the cycle moves the new piece down one row.
  EXPECT_EQ(board->mCurrentY, y + 1);
}

TEST_F(BoardTest, LinesSetTheLevelButNeverBelowTheStart) {
  struct Case {
    int32_t start, linesBefore, rows;
    int32_t wantLevel;
  };
  // Every case fits lines / 10 + 1, but never under the start: 11 lines give 2, and 7 give 1. From
  // start 6, 11 lines stay at 6, while 60 lines reach 7. From start 0, 1 line gives 1.
  const Case cases[] = {
      {1, 9, 2, 2},  {1, 5, 2, 1},  {1, 19, 4, 3}, {6, 9, 2, 6},
      {6, 58, 2, 7}, {3, 10, 1, 3}, {0, 0, 1, 1},
  };
  std::string seen;  // lines and level as the score board would show them
  board->ScoreboardNeedsUpdate.Bind(
      [&] { seen = std::to_string(board->linesCleared) + " " + std::to_string(board->Level); });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "start " << c.start << ", " << c.linesBefore << " + " << c.rows);
    StartGame(20, c.start);
    board->ClearField();
    board->linesCleared = c.linesBefore;
    for (int32_t r = 20 - c.rows; r <= 19; ++r) board->FillRow(r, 4);
    // The one-cell piece sits on the empty row just above the filled ones, so it lands at once
    // without completing a row of its own.
    board->SetPiece(GameCanvas::kEleminator, 0, 19 - c.rows);
    int nl = CuePlays("nl");
    board->GameCycle();
    // Counted at once: the same cycle's score board shows them.
    EXPECT_EQ(seen, std::to_string(c.linesBefore + c.rows) + " " + std::to_string(c.wantLevel));
    // Only the events raised when the blink ends remain for the comparison.
    log.clear();
    Clock::Advance(600);
    // Start 0 counts as a change as well, since one line makes level 1.
    bool changed = c.wantLevel != c.start;
    std::vector<std::string> want = {"cleared " + std::to_string(c.rows) +
                                     " nl=" + std::to_string(nl)};
    if (changed)
      want.push_back("newlevel " + std::to_string(c.wantLevel) + " nl=" + std::to_string(nl + 1));
    EXPECT_EQ(Events(), want);
    EXPECT_EQ(CuePlays("nl") - nl, changed ? 1 : 0);
    EXPECT_EQ(board->Level, c.wantLevel);
  }
}

TEST_F(BoardTest, RowOperations) {
  StartGame(20, 1);
  board->ClearField();
  EXPECT_FALSE(board->RowsFilled());
  board->FillRow(0, 3);
  // Row 1 has a gap at column 19, so it is the one filled row that is not full; row 3 stays empty.
  board->FillRow(1, 4, {19});
  board->FillRow(2, 5);
  struct Case {
    int32_t row;
    bool full;
  };
  for (Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}}) {
    EXPECT_EQ(board->RowIsFull(c.row), c.full) << c.row;
  }
  EXPECT_TRUE(board->RowsFilled());
  board->DeleteRow(0);  // only empties row 0
  // Row 1 keeps its blocks and its gap, so nothing above row 0 moved.
  for (int32_t c = 0; c <= 19; ++c) {
    EXPECT_EQ(board->mBlockField(c, 0), 0);
    EXPECT_EQ(board->mBlockField(c, 1), c == 19 ? 0 : 4);
  }
  // Deleting row 2 shifts the rows above it down by one: row 1's blocks land on row 2, and the
  // empty row 0 lands on row 1.
  board->DeleteRow(2);
  EXPECT_EQ(board->mBlockField(0, 2), 4);
  EXPECT_EQ(board->mBlockField(0, 1), 0);
  // The gapped row now sits at row 2, so no full row is left.
  EXPECT_FALSE(board->RowsFilled());
}
