// Linear and radial gradients.

#include <gtest/gtest.h>

#include "effects/EffectsTestSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"

using namespace EffectsTest;
namespace Fx = VozovOvuzEffectsLibrary;

namespace {

const Color kBlack = Color::RGB(0, 0, 0);
const Color kWhite = Color::RGB(255, 255, 255);

// Adds the three channels into one rough brightness, so neighbouring gradient pixels can be
// compared for order.
int Sum(uint32_t c) {
  return Red(c) + Green(c) + Blue(c);
}

}  // namespace

// Three colours over ten pixels make two segments of five steps, each step adding a fifth of the
// gap to the next colour. The first segment climbs by (20, 40, 10) and the second by (31, 11, 41),
// e.g. 100 + 4 × 31 = 224. Each segment starts on its colour and stops one step short of the next,
// so white is never written.
TEST(GradientWipe, RampStopsOneStepShortOfEachNextColour) {
  const std::vector<Color> colours{kBlack, Color::RGB(100, 200, 50), kWhite};
  PicturePtr p = Fx::GradientWipe(1, 10, true, colours);
  ASSERT_TRUE(p);
  const std::vector<uint32_t> expected{Rgb(0, 0, 0),      Rgb(20, 40, 10),    Rgb(40, 80, 20),
                                       Rgb(60, 120, 30),  Rgb(80, 160, 40),   Rgb(100, 200, 50),
                                       Rgb(131, 211, 91), Rgb(162, 222, 132), Rgb(193, 233, 173),
                                       Rgb(224, 244, 214)};
  EXPECT_EQ(Pixels(p), expected);

  // A one-row horizontal wipe gives the same ten values left to right as the one-column vertical
  // wipe gives top to bottom.
  PicturePtr across = Fx::GradientWipe(10, 1, false, colours);
  ASSERT_TRUE(across);
  EXPECT_EQ(Pixels(across), expected);
}

TEST(GradientWipe, EveryRowOrColumnIsOneColour) {
  const std::vector<Color> colours{Color::RGB(200, 0, 0), Color::RGB(0, 0, 200)};
  PicturePtr down = Fx::GradientWipe(7, 12, true, colours);
  PicturePtr right = Fx::GradientWipe(12, 7, false, colours);
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 7; ++j) {
      ASSERT_EQ(At(down, j, i), At(down, 0, i)) << "row " << i;
      ASSERT_EQ(At(right, i, j), At(right, i, 0)) << "column " << i;
    }
  }
  EXPECT_EQ(At(down, 0, 0), Rgb(200, 0, 0));
  EXPECT_EQ(At(right, 0, 0), Rgb(200, 0, 0));
  // The bottom row stays short of the second colour, because the ramp never writes its final
  // entry.
  EXPECT_NE(At(down, 0, 11), Rgb(0, 0, 200));
}

TEST(GradientWipe, AStripShorterThanTheSideIsStretched) {
  const std::vector<Color> colours{kBlack, Color::RGB(128, 128, 128), kWhite};
  PicturePtr p = Fx::GradientWipe(3, 11, true, colours);
  ASSERT_TRUE(p);
  EXPECT_TRUE(Near(At(p, 0, 0), Grey(0), 1));
  // Eleven rows stretch a three-colour ramp whose last row sits near 229 rather than 255, again
  // short of white; the loop after it only needs brightness never to fall going down.
  EXPECT_TRUE(Near(At(p, 0, 10), Grey(229), 1));
  for (int y = 1; y < 11; ++y) EXPECT_GE(Sum(At(p, 1, y)), Sum(At(p, 1, y - 1))) << y;
}

TEST(GradientWipe, NilAndPlainAnswers) {
  const std::vector<Color> two{kBlack, kWhite};
  EXPECT_FALSE(Fx::GradientWipe(5, 5, true, {kBlack}));
  EXPECT_FALSE(Fx::GradientWipe(5, 5, true, {}));
  // A side of zero or below, in either direction, makes no picture at all.
  EXPECT_FALSE(Fx::GradientWipe(0, 5, true, two));
  EXPECT_FALSE(Fx::GradientWipe(5, 0, false, two));
  EXPECT_FALSE(Fx::GradientWipe(-5, 5, false, two));
  // A side shorter than the steps has nothing to stretch: plain white.
  PicturePtr shortSide = Fx::GradientWipe(1, 2, true, {kBlack, kBlack, kBlack, kBlack});
  ASSERT_TRUE(shortSide);
  EXPECT_EQ(Pixels(shortSide), Pixels(Filled(1, 2, Grey(255))));
}

// cx and cy act as percentages of the picture's size, since 50 lands on the middle column in the
// symmetry test. In the first case a 3 × 1 strip centred on the left edge reaches only 85 of 255
// at its far pixel, a third of the way to white.
TEST(GradientCircle, DirectComputationGivesTheWorkedPixels) {
  struct Case {
    int w, h;
    std::vector<Color> colours;
    double cx, cy;
    std::vector<uint32_t> out;
  };
  const uint32_t mid = Rgb(22, 45, 63), far = Rgb(45, 90, 127), r = Rgb(255, 0, 0),
                 m = Rgb(127, 0, 127), bl = Rgb(0, 0, 255);
  const Case cases[] = {
      {3, 1, {kBlack, kWhite}, 0, 0, {0, 0, Grey(85)}},
      {4,
       3,
       {kBlack, Color::RGB(90, 180, 255)},
       0,
       0,
       {0, 0, mid, mid, 0, 0, mid, mid, mid, mid, mid, far}},
      {5,
       2,
       {Color::RGB(255, 0, 0), Color::RGB(0, 0, 255), Color::RGB(0, 255, 0)},
       30,
       70,
       {m, r, m, m, bl, r, r, r, m, bl}},
  };
  for (const Case& t : cases) {
    PicturePtr p = Fx::GradientCircle(t.w, t.h, t.colours, t.cx, t.cy);
    ASSERT_TRUE(p);
    EXPECT_EQ(Pixels(p), t.out) << t.w << "x" << t.h;
  }
}

TEST(GradientCircle, MiddleLineCentresAreSymmetricAndFadeOutwards) {
  const std::vector<Color> colours{kWhite, Color::RGB(40, 80, 160)};
  // Odd and even sizes and 1 × 1 are covered, so mirroring must hold whether or not a single
  // middle column or row exists.
  for (auto [w, h] : {std::pair{21, 15}, {20, 15}, {1, 1}, {2, 3}, {64, 64}}) {
    PicturePtr top = Fx::GradientCircle(w, h, colours, 50, 0);
    PicturePtr middle = Fx::GradientCircle(w, h, colours, 50, 50);
    PicturePtr left = Fx::GradientCircle(w, h, colours, 0, 50);
    ASSERT_TRUE(top && middle && left);
    ASSERT_EQ(top->Width(), w);
    ASSERT_EQ(top->Height(), h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(At(top, x, y), At(top, w - 1 - x, y)) << x << "," << y;
        ASSERT_EQ(At(middle, x, y), At(middle, w - 1 - x, y)) << x << "," << y;
        ASSERT_EQ(At(middle, x, y), At(middle, x, h - 1 - y)) << x << "," << y;
        ASSERT_EQ(At(left, x, y), At(left, x, h - 1 - y)) << x << "," << y;
        // Farther from the top middle is never nearer the first colour.
        if (x < w / 2) {
          // Left of the middle, brightness rises toward the centre column; moving down it never
          // rises, because the first colour is white.
          ASSERT_LE(Sum(At(top, x, y)), Sum(At(top, x + 1, y)));
        }
        if (y > 0) {
          ASSERT_LE(Sum(At(top, x, y)), Sum(At(top, x, y - 1)));
        }
      }
    }
    // With the centre at 50 across and 0 down, pixel (w / 2, 0) sits on the centre and gets the
    // first colour exactly.
    EXPECT_EQ(At(top, w / 2, 0), Grey(255));
  }
}

TEST(GradientCircle, CornerCentreStartsOnTheFirstColour) {
  PicturePtr p = Fx::GradientCircle(30, 20, {Color::RGB(0, 0, 0), Color::RGB(0, 0, 250)}, 0, 0);
  ASSERT_TRUE(p);
  EXPECT_EQ(At(p, 0, 0), Rgb(0, 0, 0));
  for (int x = 1; x < 30; ++x) ASSERT_GE(Blue(At(p, x, 0)), Blue(At(p, x - 1, 0)));
  for (int y = 1; y < 20; ++y) ASSERT_GE(Blue(At(p, 0, y)), Blue(At(p, 0, y - 1)));
  // The far corner, the greatest distance from the centre, comes close to the last colour's 250
  // blue but stays below it.
  EXPECT_GT(Blue(At(p, 29, 19)), 200);
  EXPECT_LT(Blue(At(p, 29, 19)), 250);
}

TEST(GradientCircle, TooFewColoursOrStepsGiveThePlainPicture) {
  struct Case {
    int w, h;
    std::vector<Color> colours;
    double cx, cy;
  };
  // Fewer than two colours, or four colours on a side of only two or three pixels, give a plain
  // white picture rather than nil.
  const Case cases[] = {
      {6, 4, {kBlack}, 50, 0},
      {6, 4, {kBlack}, 20, 30},
      {6, 4, {}, 50, 50},
      {2, 2, {kBlack, kBlack, kBlack, kBlack}, 10, 10},
      {3, 1, {kBlack, kBlack, kBlack, kBlack}, 50, 50},
  };
  for (const Case& t : cases) {
    PicturePtr p = Fx::GradientCircle(t.w, t.h, t.colours, t.cx, t.cy);
    ASSERT_TRUE(p);
    EXPECT_EQ(Pixels(p), Pixels(Filled(t.w, t.h, Grey(255))));
  }
  // Only sizes of zero or below give nil here.
  EXPECT_FALSE(Fx::GradientCircle(0, 4, {kBlack, kWhite}, 50, 0));
  EXPECT_FALSE(Fx::GradientCircle(4, -1, {kBlack, kWhite}, 10, 10));
  // Centres far outside still index inside the ramp.
  EXPECT_TRUE(Fx::GradientCircle(5, 5, {kBlack, kWhite}, 1e300, -1e300));
}
