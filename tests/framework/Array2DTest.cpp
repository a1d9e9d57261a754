/*
 * Checks Array2D, whose two bounds are inclusive upper indices. A bound of -1 means an empty
 * dimension, and lower values are reported as -1. Indexing outside the bounds stops the program
 * with an "outside bounds" message. Copies, Redim, Clear and QuarterTurned are checked against
 * element values, with the turn also checked for empty arrays.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/Array2D.h"

TEST(Array2D, BoundsElementsAndRedim) {
  struct Case {
    int32_t ub1, ub2;
    int32_t wantUb1, wantUb2;
    bool hasElements;
  };
  // Bounds (3,1) hold 4 x 2 elements. A -1 in either dimension leaves no elements, and -7 reads
  // back as -1.
  const Case cases[] = {
      {-1, -1, -1, -1, false}, {0, 0, 0, 0, true},    {3, 1, 3, 1, true},
      {4, -1, 4, -1, false},   {-1, 2, -1, 2, false}, {-7, 2, -1, 2, false},
  };
  for (const Case& c : cases) {
    Array2D<int32_t> a(c.ub1, c.ub2);
    SCOPED_TRACE(testing::Message() << c.ub1 << "," << c.ub2);
    EXPECT_EQ(a.Ubound1(), c.wantUb1);
    EXPECT_EQ(a.Ubound2(), c.wantUb2);
    EXPECT_EQ(a.HasElements(), c.hasElements);
    // One past the last first index, and a negative second index, both lie outside.
    EXPECT_FALSE(a.Contains(c.wantUb1 + 1, 0));
    EXPECT_FALSE(a.Contains(0, -1));
  }
}

TEST(Array2D, ElementsAreDistinctAndRedimZeroesThem) {
  Array2D<int32_t> a(3, 2);
  for (int32_t j = 0; j <= 2; ++j) {
    for (int32_t i = 0; i <= 3; ++i) a(i, j) = i * 10 + j;
  }
  for (int32_t j = 0; j <= 2; ++j) {
    for (int32_t i = 0; i <= 3; ++i) EXPECT_EQ(a(i, j), i * 10 + j);
  }
  Array2D<int32_t> copy = a;
  EXPECT_EQ(copy, a);
  copy(3, 2) = 0;
  // The copy has its own elements, so changing one of them makes the two unequal.
  EXPECT_FALSE(copy == a);
  a.Redim(1, 1);
  // Before Redim, (1,1) held 1*10 + 1 = 11; afterwards it reads 0.
  EXPECT_EQ(a(1, 1), 0);
  a.Clear();
  EXPECT_FALSE(a.HasElements());
}

TEST(Array2D, BoolElementsCanBeReferenced) {
  // m(1,0) must give a real bool reference that writes only that one element.
  Array2D<bool> m(2, 0);
  bool& middle = m(1, 0);
  middle = true;
  EXPECT_FALSE(m(0, 0));
  EXPECT_TRUE(m(1, 0));
  EXPECT_FALSE(m(2, 0));
}

TEST(Array2DDeathTest, IndexOutsideTheBoundsStops) {
  Array2D<int32_t> a(1, 1);
  EXPECT_DEATH(a(2, 0) = 1, "outside bounds");
  Array2D<bool> empty;
  EXPECT_DEATH((void)empty(0, 0), "outside bounds");
}

TEST(Array2D, QuarterTurnsBothWays) {
  // 3 wide, 2 high:  1 2 3
  //                  4 5 6
  Array2D<int32_t> a(2, 1);
  int32_t v = 1;
  for (int32_t j = 0; j <= 1; ++j) {
    for (int32_t i = 0; i <= 2; ++i) a(i, j) = v++;
  }
  struct Case {
    bool clockwise;
    int32_t want[3][2];  // [row][column] of the turned 2 x 3 array
  };
  const Case cases[] = {
      {true, {{4, 1}, {5, 2}, {6, 3}}},
      {false, {{3, 6}, {2, 5}, {1, 4}}},
  };
  for (const Case& c : cases) {
    Array2D<int32_t> t = a.QuarterTurned(c.clockwise);
    ASSERT_EQ(t.Ubound1(), 1);
    ASSERT_EQ(t.Ubound2(), 2);
    for (int32_t row = 0; row <= 2; ++row) {
      for (int32_t col = 0; col <= 1; ++col) {
        // The first index is the column, so t(col, row) reads want[row][col]. Turned clockwise,
        // the bottom row 4 5 6 becomes the left column.
        EXPECT_EQ(t(col, row), c.want[row][col]) << c.clockwise << " " << col << "," << row;
      }
    }
    // Turning back once, or turning the same way three more times, must give the original array.
    EXPECT_EQ(t.QuarterTurned(!c.clockwise), a);
    EXPECT_EQ(t.QuarterTurned(c.clockwise).QuarterTurned(c.clockwise).QuarterTurned(c.clockwise),
              a);
  }
  Array2D<int32_t> empty(3, -1);
  Array2D<int32_t> turned = empty.QuarterTurned(true);
  EXPECT_EQ(turned.Ubound1(), -1);
  // An empty array's bounds still swap: four columns of no rows become no columns of four rows.
  EXPECT_EQ(turned.Ubound2(), 3);
}
