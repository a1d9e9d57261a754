#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/XYgrid.h"

namespace {

XYgrid Straight(int32_t lastColumn, int32_t lastRow, int32_t width, int32_t height) {
  XYgrid g;
  g.SetDimensions(lastColumn, lastRow, width, height, true);
  return g;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace

TEST(XYgrid, StraightGridCentresSizeAndCorners) {
  XYgrid g = Straight(19, 19, 300, 300);
  EXPECT_EQ(g.GetUboundHoriz(), 19);
  EXPECT_EQ(g.GetUboundVert(), 19);
  for (int32_t k = 0; k <= 19; ++k) {
    EXPECT_DOUBLE_EQ(g.Xpoint(k, 3), 7.5 + 15 * k);
    EXPECT_DOUBLE_EQ(g.Ypoint(3, k), 7.5 + 15 * k);
  }
  EXPECT_EQ(g.Width, 300);
  EXPECT_EQ(g.Height, 300);
  EXPECT_EQ(g.Xedge, (std::array<double, 4>{0, 300, 300, 0}));
  EXPECT_EQ(g.Yedge, (std::array<double, 4>{0, 0, 300, 300}));
  EXPECT_EQ(g.GetEdgePoints(10, 20), (std::vector<int32_t>{0, 10, 20, 310, 20, 310, 320, 10, 320}));
}

TEST(XYgrid, RotatedPictureSize) {
  struct Case {
    int32_t width, height;
    double angle;
    int32_t wantWidth, wantHeight;
    bool cornersStraight;
  };
  const Case cases[] = {
      {300, 200, 90, 200, 300, true},  {300, 300, 45, 426, 426, false},
      {300, 300, 180, 302, 302, true}, {1, 100, 10, 17, 98, false},
      {100, 1, 10, 98, 17, false},     {300, 300, 0, 300, 300, true},
      {300, 300, 360, 300, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.angle);
    XYgrid g = Straight(9, 9, c.width, c.height);
    g.Rotate(c.angle);
    EXPECT_EQ(g.Width, c.wantWidth);
    EXPECT_EQ(g.Height, c.wantHeight);
    EXPECT_EQ(g.Rotation, c.angle);
    if (c.cornersStraight) {
      EXPECT_EQ(g.Xedge, (std::array<double, 4>{0, 1.0 * c.width, 1.0 * c.width, 0}));
      EXPECT_EQ(g.Yedge, (std::array<double, 4>{0, 0, 1.0 * c.height, 1.0 * c.height}));
    }
  }
}

TEST(XYgrid, FortyFiveDegreesTurnsCentresAndCornersAboutTheMiddle) {
  XYgrid g = Straight(19, 19, 300, 300);
  g.Rotate(45);
  const double wantX[] = {213.0, 425.13, 213.0, 0.87};
  const double wantY[] = {0.87, 213.0, 425.13, 213.0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(g.Xedge[k], wantX[k], 0.01) << k;
    EXPECT_NEAR(g.Yedge[k], wantY[k], 0.01) << k;
  }
  // Cut toward zero: the top and left corners land on pixel 0.
  std::vector<int32_t> points = g.GetEdgePoints(0, 0);
  EXPECT_EQ(points[2], 0);
  EXPECT_EQ(points[7], 0);
  EXPECT_EQ(g.Xpoint(0, 0), 213);
  EXPECT_EQ(g.Ypoint(0, 0), 11);
  EXPECT_EQ(g.Xpoint(19, 0), 414);
  EXPECT_EQ(g.Ypoint(19, 0), 213);
  // An odd angle: every centre stays inside the picture and the middle
  // of the board stays in the middle.
  g.Rotate(33);
  for (int32_t r = 0; r <= 19; ++r) {
    for (int32_t c = 0; c <= 19; ++c) {
      EXPECT_GT(g.Xpoint(c, r), 0);
      EXPECT_LT(g.Xpoint(c, r), g.Width);
      EXPECT_GT(g.Ypoint(c, r), 0);
      EXPECT_LT(g.Ypoint(c, r), g.Height);
    }
  }
  EXPECT_NEAR((g.Xpoint(9, 9) + g.Xpoint(10, 10)) / 2, g.Width / 2, 1.5);
  EXPECT_NEAR((g.Ypoint(9, 9) + g.Ypoint(10, 10)) / 2, g.Height / 2, 1.5);
}

TEST(XYgrid, AngleIsCorrectedOnceAndTurnsStartFromStraight) {
  struct Case {
    double angle;
    double stored;
  };
  const Case cases[] = {{-90, 270}, {450, 90}, {360, 360}, {-400, -40}, {720, 360}, {30, 30}};
  for (const Case& c : cases) {
    XYgrid g = Straight(19, 19, 300, 300);
    g.Rotate(c.angle);
    EXPECT_EQ(g.Rotation, c.stored) << c.angle;
  }
  XYgrid once = Straight(19, 19, 300, 300);
  once.Rotate(30);
  XYgrid twice = Straight(19, 19, 300, 300);
  twice.Rotate(30);
  twice.Rotate(30);
  EXPECT_EQ(twice.Xpoint, once.Xpoint);
  EXPECT_EQ(twice.Ypoint, once.Ypoint);
  EXPECT_EQ(twice.Xedge, once.Xedge);
  EXPECT_EQ(twice.Width, once.Width);
  // Back to 0 is the straight grid again.
  twice.Rotate(0);
  EXPECT_EQ(twice.Xpoint, Straight(19, 19, 300, 300).Xpoint);
  EXPECT_EQ(twice.Width, 300);
}

TEST(XYgrid, DegenerateGrids) {
  // No cells: only the angle and the picture size change.
  XYgrid empty;
  empty.SetDimensions(-1, -1, 300, 300, true);
  empty.Rotate(45);
  EXPECT_EQ(empty.Rotation, 45);
  EXPECT_EQ(empty.Width, 426);
  EXPECT_EQ(empty.Xedge, (std::array<double, 4>{}));  // never set without cells
  EXPECT_EQ(empty.GetState(), "");

  // No width: the angle is kept all the same, and the box is a line's.
  XYgrid flat = Straight(3, 3, 0, 100);
  flat.Rotate(45);
  EXPECT_EQ(flat.Rotation, 45);
  EXPECT_EQ(flat.Width, 70);
  EXPECT_EQ(flat.Height, 70);
  flat.Rotate(0);
  EXPECT_EQ(flat.Rotation, 0);
  EXPECT_EQ(flat.Width, 0);
  EXPECT_EQ(flat.Height, 100);

  // A grid turned, then sized to no width: turning it back still clears
  // the angle, so no stale angle outlives a new game.
  XYgrid shrunk = Straight(3, 3, 100, 100);
  shrunk.Rotate(30);
  shrunk.SetDimensions(3, 3, 0, 100, true);
  shrunk.Rotate(0);
  EXPECT_EQ(shrunk.Rotation, 0);
}

TEST(XYgrid, StateBytesRoundTrip) {
  XYgrid g = Straight(1, 1, 40, 40);
  std::string state = g.GetState();
  EXPECT_EQ(state, Bytes({0,  0, 0,  0, 0,  0, 0,  0, 1,  0, 1,  0, 40, 0, 40, 0,  //
                          10, 0, 10, 0, 30, 0, 10, 0, 10, 0, 30, 0, 30, 0, 30, 0}));
  XYgrid back = Straight(5, 5, 99, 99);
  back.Rotation = 12;
  back.SetState(state);
  EXPECT_EQ(back.Xpoint, g.Xpoint);
  EXPECT_EQ(back.Ypoint, g.Ypoint);
  EXPECT_EQ(back.Width, 40);
  EXPECT_EQ(back.SourceHeight, 40);
  EXPECT_EQ(back.Rotation, 12);  // a stored 0 leaves the angle alone

  EXPECT_EQ(Straight(2, 3, 60, 80).GetState().size(), 64u);

  // A stored angle turns the grid from its source size.
  XYgrid turned = Straight(19, 19, 300, 300);
  turned.Rotate(45);
  XYgrid restored;
  restored.SetState(turned.GetState());
  EXPECT_EQ(restored.Rotation, 45);
  EXPECT_EQ(restored.Width, 426);
  EXPECT_EQ(restored.Xpoint, turned.Xpoint);
}

TEST(XYgrid, SetStateRefusesStringsTooShort) {
  std::string full = Straight(1, 1, 40, 40).GetState();
  const std::string cases[] = {
      "",
      full.substr(0, 7),
      full.substr(0, 15),                               // cut inside the header
      full.substr(0, 31),                               // one byte short of the cells
      full.substr(0, 16) + std::string("\x0a\x00", 2),  // four cells announced, half of one held
  };
  for (const std::string& s : cases) {
    XYgrid g = Straight(2, 2, 30, 30);
    XYgrid before = g;
    g.SetState(s);
    EXPECT_EQ(g.Xpoint, before.Xpoint) << s.size();
    EXPECT_EQ(g.SourceWidth, 30) << s.size();
    EXPECT_EQ(g.GetUboundHoriz(), 2) << s.size();
  }
}
