// Blur by stamping.

#include <gtest/gtest.h>

#include "effects/EffectsTestSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"

using namespace EffectsTest;
namespace Fx = VozovOvuzEffectsLibrary;

namespace {

// One white pixel at (10, 10) on black.
PicturePtr Spot() {
  PicturePtr p = Filled(21, 21, Grey(0));
  p->RGBSurface().Row(10)[10] = RGBSurface::Pack(255, 255, 255);
  return p;
}

}  // namespace

TEST(Blur, RadiusZeroAndNil) {
  PicturePtr p = Distinct(5, 5);
  EXPECT_EQ(Fx::Blur(p, 0, 0), p);
  EXPECT_EQ(Fx::Blur(p, 0, 1, 1, true, true), p);
  EXPECT_FALSE(Fx::Blur(PicturePtr(), 1, 0));
  EXPECT_FALSE(Fx::Blur(PicturePtr(), 3, 2, 1, true, true));
}

TEST(Blur, OneColourStaysExactlyThatColour) {
  struct Case {
    double radius;
    int mode, axis;
    bool soften;
  };
  const Case cases[] = {
      {1, 1, 1, false},    {2, 1, 0, false},  {4, 1, 1, true}, {5, 2, 0, false},
      {6, 2, 1, true},     {10, 2, 0, false}, {3, 0, 0, true}, {2.5, 0, 1, false},
      {1.25, 1, 0, false}, {-3, 0, 0, false},
  };
  for (const Case& t : cases) {
    PicturePtr p = Filled(33, 18, Rgb(37, 141, 229));
    PicturePtr r = Fx::Blur(p, t.radius, t.mode, t.axis, t.soften);
    ASSERT_TRUE(r) << t.radius;
    EXPECT_NE(r, p);
    EXPECT_FALSE(r->HasMask());
    ASSERT_EQ(r->Width(), 33);
    ASSERT_EQ(r->Height(), 18);
    for (uint32_t c : Pixels(r)) ASSERT_EQ(c, Rgb(37, 141, 229)) << t.radius << " mode " << t.mode;
  }
}

TEST(Blur, StampsHalfAndHalfInTheirOrder) {
  // Straight, n = 1: left then right; up and down find no rows to shift.
  PicturePtr row = FromPixels(3, 1, {Grey(0), Grey(255), Grey(0)});
  EXPECT_EQ(Pixels(Fx::Blur(row, 1, 0, 1, false)),
            (std::vector<uint32_t>{Grey(128), Grey(128), Grey(64)}));
  // The block pictures' call: radius 1, mode 1, straight is the same one step.
  EXPECT_EQ(Pixels(Fx::Blur(row, 1, 1, 1, false)), Pixels(Fx::Blur(row, 1, 0, 1, false)));

  // Diagonal, n = 1 on a 2 × 2: only (-1,-1) and (1,1) find partners.
  PicturePtr square = FromPixels(2, 2, {Grey(255), Grey(0), Grey(0), Grey(0)});
  EXPECT_EQ(Pixels(Fx::Blur(square, 1, 0, 0, false)),
            (std::vector<uint32_t>{Grey(127), Grey(0), Grey(0), Grey(64)}));
  // Below one whole step nothing is stamped.
  EXPECT_EQ(Pixels(Fx::Blur(square, 0.5, 0, 0, false)), Pixels(square));
}

TEST(Blur, StepsReachAsFarAsTheirSum) {
  // Radius 3 spreads up to 3 + 2 + 1 pixels; diagonal shifts keep x + y even.
  PicturePtr diagonal = Fx::Blur(Spot(), 3, 0, 0, false);
  EXPECT_NE(At(diagonal, 16, 16), Grey(0));
  EXPECT_NE(At(diagonal, 4, 16), Grey(0));
  EXPECT_EQ(At(diagonal, 17, 17), Grey(0));
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) {
      if ((x + y) % 2) {
        ASSERT_EQ(At(diagonal, x, y), Grey(0)) << x << "," << y;
      }
    }
  }

  PicturePtr straight = Fx::Blur(Spot(), 3, 0, 1, false);
  EXPECT_NE(At(straight, 16, 10), Grey(0));
  EXPECT_NE(At(straight, 10, 4), Grey(0));
  EXPECT_EQ(At(straight, 17, 10), Grey(0));
  EXPECT_EQ(At(straight, 10, 3), Grey(0));
}

TEST(Blur, ARadiusBeyondThePictureIsTheLargestUsefulOne) {
  PicturePtr p = Distinct(9, 6);
  const auto largest = Pixels(Fx::Blur(p, 9, 0, 1, false));
  EXPECT_EQ(Pixels(Fx::Blur(p, 1e9, 0, 1, false)), largest);
  EXPECT_EQ(Pixels(Fx::Blur(p, 40, 0, 1, false)), largest);
  EXPECT_EQ(Pixels(Fx::Blur(p, -1e300, 0, 1, false)), largest);
  // The reduced ways and a growing margin end quickly too.
  PicturePtr reduced = Fx::Blur(p, 1e9, 2, 0, true);
  ASSERT_TRUE(reduced);
  EXPECT_EQ(reduced->Width(), 9);
  EXPECT_FALSE(Fx::Blur(p, 1e9, 0, 0, false, true));
}

TEST(Blur, ReducedWaysShrinkStampAndScaleBack) {
  // The worked table: the 50 percent way up to radius 5 in mode 2, the
  // 25 percent way from 6; mode 1 adds one step at full size.
  PicturePtr p = Distinct(40, 30);
  auto half = [&](double s, int axis) {
    PicturePtr b = Fx::Resize(Fx::Blur(p, 0.5, 0), 50.0);
    return Fx::Resize(Fx::Blur(b, s, 0, axis, false), 40, 30, Fx::kResizeModeExact);
  };
  auto quarter = [&](double s, double second, int axis) {
    PicturePtr b = Fx::Resize(Fx::Blur(p, 0.5, 0), 25.0);
    b = Fx::Resize(Fx::Blur(b, s, 0, axis, false), 200.0);
    return Fx::Resize(Fx::Blur(b, second, 0, axis, false), 40, 30, Fx::kResizeModeExact);
  };
  EXPECT_EQ(Pixels(Fx::Blur(p, 2, 1)), Pixels(Fx::Blur(half(1, 0), 1, 0)));
  EXPECT_EQ(Pixels(Fx::Blur(p, 4, 1, 1, false)), Pixels(Fx::Blur(half(2, 1), 1, 0, 1, false)));
  EXPECT_EQ(Pixels(Fx::Blur(p, 5, 2)), Pixels(half(3, 0)));
  EXPECT_EQ(Pixels(Fx::Blur(p, 6, 2)), Pixels(quarter(2, 2.4, 0)));
  EXPECT_EQ(Pixels(Fx::Blur(p, 10, 2)), Pixels(quarter(3, 4, 0)));
  EXPECT_NE(Pixels(Fx::Blur(p, 5, 2)), Pixels(quarter(1.5, 2, 0)));
}

TEST(Blur, GrowAddsAMarginForTheBlurToSpreadInto) {
  struct Case {
    int size;
    double radius;
    int grown;  // 0: nil
  };
  const Case cases[] = {{20, 10, 86}, {10, 2, 22}, {10, 0.5, 12}, {10, -1, 4}, {10, -2, 0}};
  for (const Case& t : cases) {
    PicturePtr r = Fx::Blur(Filled(t.size, t.size, Grey(0)), t.radius, 0, 0, false, true);
    if (t.grown == 0) {
      EXPECT_FALSE(r) << t.radius;
      continue;
    }
    ASSERT_TRUE(r) << t.radius;
    EXPECT_EQ(r->Width(), t.grown) << t.radius;
    EXPECT_EQ(r->Height(), t.grown) << t.radius;
  }

  // Radius 10 on 20 × 20: the source sits at (33, 33) and darkens the margin.
  PicturePtr source = Filled(20, 20, Grey(0));
  PicturePtr grown = Fx::Blur(source, 10, 0, 0, false, true);
  EXPECT_LT(Red(At(grown, 32, 32)), 255);
  EXPECT_LT(Red(At(grown, 43, 43)), Red(At(grown, 32, 32)));
  EXPECT_LT(Red(At(grown, 32, 32)), Red(At(grown, 10, 10)));
  // No step below one pixel: the source on white, one pixel in.
  PicturePtr framed = Fx::Blur(Distinct(10, 10), 0.5, 0, 0, false, true);
  EXPECT_EQ(At(framed, 0, 0), Grey(255));
  EXPECT_EQ(At(framed, 4, 7), At(Distinct(10, 10), 3, 6));

  // Soften brings the sharp source back at its own place only.
  PicturePtr soft = Fx::Blur(source, 10, 0, 0, true, true);
  for (int y = 0; y < 86; ++y) {
    for (int x = 0; x < 86; ++x) {
      const bool inside = x >= 33 && x < 53 && y >= 33 && y < 53;
      if (!inside) {
        ASSERT_EQ(At(soft, x, y), At(grown, x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_LT(Red(At(soft, 33, 33)), Red(At(grown, 33, 33)));
}

TEST(Blur, SoftenBlendsTheSourceBackHalfAndHalf) {
  PicturePtr row = FromPixels(3, 1, {Grey(0), Grey(255), Grey(0)});
  // Blurred 128, 128, 64; the source 0, 255, 0 over it at half.
  EXPECT_EQ(Pixels(Fx::Blur(row, 1, 0, 1, true)),
            (std::vector<uint32_t>{Grey(64), Grey(192), Grey(32)}));
  for (int mode : {1, 2}) {
    PicturePtr soft = Fx::Blur(row, 4, mode, 0, true);
    ASSERT_TRUE(soft);
    EXPECT_EQ(soft->Width(), 3);
  }
}

TEST(Blur, ClearPartsOfTheSourceBlurAsWhite) {
  PicturePtr p = Filled(8, 8, Grey(0));
  PicturePtr m = p->Mask();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) m->RGBSurface().Row(y)[x] = RGBSurface::Pack(255, 255, 255);
  for (int mode : {0, 1, 2}) {
    PicturePtr r = Fx::Blur(p, 3, mode, 0, false);
    EXPECT_FALSE(r->HasMask());
    for (uint32_t c : Pixels(r)) ASSERT_EQ(c, Grey(255)) << mode;
  }
  // Softened without growing: the clear source lets the last stamp copy show.
  PicturePtr soft = Fx::Blur(p, 2, 0, 1, true);
  for (uint32_t c : Pixels(soft)) ASSERT_EQ(c, Grey(255));
}

TEST(Blur, SoftenInPlaceShowsTheLastStampCopyWhereTheSourceIsClear) {
  // Left half opaque black, right half clear: the work picture is black and
  // white, the same all down each column, so the last (vertical) stamp
  // changes nothing and its copy equals the blurred result.
  PicturePtr p = Filled(10, 4, Grey(0));
  for (int y = 0; y < 4; ++y)
    for (int x = 5; x < 10; ++x)
      p->Mask()->RGBSurface().Row(y)[x] = RGBSurface::Pack(255, 255, 255);
  PicturePtr blurred = Fx::Blur(p, 2, 0, 1, false);
  PicturePtr soft = Fx::Blur(p, 2, 0, 1, true);
  ASSERT_NE(At(blurred, 5, 0), Grey(255));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 10; ++x) {
      const int b = Red(At(blurred, x, y));
      const int expected = x < 5 ? (b * 127 + 127) / 255 : b;
      ASSERT_EQ(At(soft, x, y), Grey(expected)) << x << "," << y;
    }
  }
}
