// Flip and rotate.

#include <gtest/gtest.h>

#include "effects/EffectsTestSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"

using namespace EffectsTest;
namespace Fx = VozovOvuzEffectsLibrary;

namespace {

constexpr uint32_t a = 0x102030, b = 0x405060, c = 0x708090, d = 0xA0B0C0, e = 0xD0E0F0,
                   f = 0x0A0B0C;

PicturePtr Twice(const PicturePtr& p, int times, int h, int v) {
  for (int i = 0; i < times; ++i) Fx::Flip(p, h, v);
  return p;
}

}  // namespace

TEST(Flip, ModesPerAxis) {
  struct Case {
    int w, h;
    std::vector<uint32_t> in;
    int horizontal, vertical;
    std::vector<uint32_t> out;
  };
  const Case cases[] = {
      {3, 1, {a, b, c}, 1, 0, {c, b, a}},
      {4, 1, {a, b, c, d}, 2, 0, {a, b, b, a}},
      {3, 1, {a, b, c}, 2, 0, {a, b, a}},
      {1, 4, {a, b, c, d}, 0, 2, {a, b, b, a}},
      {1, 3, {a, b, c}, 0, 1, {c, b, a}},
      {1, 1, {a}, 1, 2, {a}},  // the rows treated never pass the last row
      {1, 1, {a}, 3, 3, {a}},
      {3, 2, {a, b, c, d, e, f}, 1, 1, {f, e, d, c, b, a}},
      {2, 4, {a, b, c, d, e, f, a, b}, 1, 2, {b, a, d, c, d, c, b, a}},
      {2, 3, {a, b, c, d, e, f}, 2, 2, {a, a, c, c, a, a}},
      {3, 2, {a, b, c, d, e, f}, 0, 0, {a, b, c, d, e, f}},
      {3, 2, {a, b, c, d, e, f}, 4, -1, {a, b, c, d, e, f}},
      {3, 2, {a, b, c, d, e, f}, 7, 1, {d, e, f, a, b, c}},
  };
  for (const Case& t : cases) {
    PicturePtr p = FromPixels(t.w, t.h, t.in);
    Fx::Flip(p, t.horizontal, t.vertical);
    EXPECT_EQ(Pixels(p), t.out) << t.w << "x" << t.h << " " << t.horizontal << "," << t.vertical;
  }
  Fx::Flip(PicturePtr(), 1, 1);  // nothing to do
}

TEST(Flip, BlendWithTheMirrorImageIsAnEvenMix) {
  // Left half black, right half white: every pixel meets its opposite.
  PicturePtr p = FromPixels(4, 2, {0, 0, Grey(255), Grey(255), 0, 0, Grey(255), Grey(255)});
  Fx::Flip(p, 3, 0);
  EXPECT_EQ(Pixels(p), (std::vector<uint32_t>{Grey(128), Grey(128), Grey(127), Grey(127), Grey(128),
                                              Grey(128), Grey(127), Grey(127)}));
  PicturePtr q = FromPixels(1, 2, {Grey(200), Grey(100)});
  Fx::Flip(q, 0, 3);
  EXPECT_EQ(Pixels(q), (std::vector<uint32_t>{Grey(150), Grey(150)}));
  PicturePtr same = Filled(5, 5, Rgb(9, 99, 199));
  Fx::Flip(same, 3, 3);
  EXPECT_EQ(Pixels(same), Pixels(Filled(5, 5, Rgb(9, 99, 199))));
}

TEST(Flip, MirrorsTwiceBackToTheStart) {
  for (auto [h, v] : {std::pair{1, 0}, {0, 1}, {1, 1}}) {
    for (auto [w, ht] : {std::pair{1, 1}, {7, 3}, {64, 65}, {130, 33}}) {
      EXPECT_EQ(Pixels(Twice(Distinct(w, ht), 2, h, v)), Pixels(Distinct(w, ht)));
    }
  }
}

TEST(Flip, DrawsThroughTheMaskAndNeverChangesIt) {
  // Right pixel clear: a mirror brings over what it shows (white), not its colour.
  PicturePtr p = FromPixels(2, 1, {Rgb(255, 0, 0), Rgb(0, 0, 255)});
  p->Mask()->RGBSurface().Row(0)[1] = RGBSurface::Pack(255, 255, 255);
  const auto mask = Pixels(p->Mask());
  Fx::Flip(p, 1, 0);
  EXPECT_EQ(Pixels(p), (std::vector<uint32_t>{Grey(255), Rgb(255, 0, 0)}));
  EXPECT_EQ(Pixels(p->Mask()), mask);

  // Mirror half: the clear source column leaves its target as it was.
  PicturePtr q = FromPixels(2, 1, {Rgb(0, 0, 255), Rgb(0, 255, 0)});
  q->Mask()->RGBSurface().Row(0)[0] = RGBSurface::Pack(255, 255, 255);
  Fx::Flip(q, 2, 0);
  EXPECT_EQ(Pixels(q), (std::vector<uint32_t>{Rgb(0, 0, 255), Rgb(0, 255, 0)}));

  // A smaller mask covers only its own pixels; the rest is drawn opaque. Each
  // pass flattens what the mask hides, so the clear corner shows up twice.
  PicturePtr r = FromPixels(3, 2, {a, b, c, d, e, f});
  r->SetMask(Filled(1, 1, Grey(255)));
  Fx::Flip(r, 1, 1);
  EXPECT_EQ(Pixels(r), (std::vector<uint32_t>{f, e, d, Grey(255), b, Grey(255)}));
}

TEST(Rotate, NoTurnAnswersTheArgumentItself) {
  PicturePtr p = Distinct(3, 2);
  for (double deg : {0.0, 360.0, -360.0}) EXPECT_EQ(Fx::Rotate(p, deg, Color()), p) << deg;
  EXPECT_FALSE(Fx::Rotate(PicturePtr(), 90, Color()));
  EXPECT_FALSE(Fx::Rotate(PicturePtr(), 33, Color(), 3));
}

TEST(Rotate, QuarterTurnsAreExactPixelMaps) {
  PicturePtr p = FromPixels(2, 1, {a, b});
  struct Case {
    double degrees;
    std::vector<uint32_t> out;
  };
  for (const Case& t : {Case{90, {a, b}}, Case{-90, {b, a}}, Case{270, {b, a}}}) {
    PicturePtr r = Fx::Rotate(p, t.degrees, Color());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Width(), 1);
    EXPECT_EQ(r->Height(), 2);
    EXPECT_EQ(Pixels(r), t.out) << t.degrees;
  }

  // Larger than a tile, odd sizes: every pixel where the map sends it.
  PicturePtr src = Distinct(70, 37);
  PicturePtr cw = Fx::Rotate(src, 90, Color());
  PicturePtr ccw = Fx::Rotate(src, 270, Color());
  ASSERT_EQ(cw->Width(), 37);
  ASSERT_EQ(cw->Height(), 70);
  for (int y = 0; y < 37; ++y) {
    for (int x = 0; x < 70; ++x) {
      ASSERT_EQ(At(cw, 36 - y, x), At(src, x, y));
      ASSERT_EQ(At(ccw, y, 69 - x), At(src, x, y));
    }
  }
  EXPECT_EQ(Pixels(Fx::Rotate(cw, -90, Color())), Pixels(src));
}

TEST(Rotate, HalfTurnIsBothMirrorsWhateverTheBackgroundAndMethod) {
  PicturePtr src = Distinct(9, 5);
  PicturePtr flipped = Distinct(9, 5);
  Fx::Flip(flipped, 1, 1);
  for (int method : {0, 1, 3, 5}) {
    for (Color bg : {Color::RGB(255, 255, 255), Color::RGB(255, 0, 0)}) {
      PicturePtr r = Fx::Rotate(src, 180, bg, method);
      ASSERT_TRUE(r);
      EXPECT_NE(r, src);
      EXPECT_EQ(Pixels(r), Pixels(flipped)) << method;
    }
  }
  EXPECT_EQ(Pixels(src), Pixels(Distinct(9, 5)));
}

TEST(Rotate, OtherAnglesGiveTheComputedSizeWithBackgroundCorners) {
  struct Case {
    int method;
    int size;
  };
  const Color red = Color::RGB(255, 0, 0);
  for (const Case& t : {Case{0, 16}, Case{1, 15}, Case{2, 16}, Case{3, 16}, Case{4, 16}}) {
    PicturePtr src = Filled(10, 10, Rgb(0, 0, 200));
    PicturePtr r = Fx::Rotate(src, 45, red, t.method);
    ASSERT_TRUE(r) << t.method;
    EXPECT_EQ(r->Width(), t.size) << t.method;
    EXPECT_EQ(r->Height(), t.size) << t.method;
    for (auto [x, y] :
         {std::pair{0, 0}, {t.size - 1, 0}, {0, t.size - 1}, {t.size - 1, t.size - 1}})
      EXPECT_EQ(At(r, x, y), Rgb(255, 0, 0)) << t.method << " corner " << x << "," << y;
    // The middle is the picture's.
    EXPECT_TRUE(Near(At(r, t.size / 2, t.size / 2), Rgb(0, 0, 200), 1)) << t.method;
  }
  // The three-argument form is method 1.
  PicturePtr src = Distinct(10, 10);
  EXPECT_EQ(Pixels(Fx::Rotate(src, 45, red)), Pixels(Fx::Rotate(src, 45, red, 1)));

  // Other methods: the fresh picture of the computed size, nothing drawn.
  PicturePtr none = Fx::Rotate(src, 45, red, 5);
  ASSERT_TRUE(none);
  EXPECT_EQ(Pixels(none), Pixels(Filled(16, 16, Grey(255))));

  // 450 is not taken for a quarter turn.
  PicturePtr r450 = Fx::Rotate(Distinct(10, 4), 450, red, 3);
  ASSERT_TRUE(r450);
  EXPECT_FALSE(r450->Width() == 4 && r450->Height() == 10);
  EXPECT_EQ(At(r450, 0, 0), Rgb(255, 0, 0));
}

TEST(Rotate, TurnsClockwise) {
  // A mark above the centre goes to the upper right at 45 degrees.
  PicturePtr src = Filled(20, 20, Grey(255));
  for (int y = 0; y < 4; ++y)
    for (int x = 8; x < 12; ++x) src->RGBSurface().Row(y)[x] = RGBSurface::Pack(0, 0, 0);
  for (int method : {0, 2, 3}) {
    PicturePtr r = Fx::Rotate(src, 45, Color::RGB(255, 255, 255), method);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Width(), 30);
    EXPECT_TRUE(Near(At(r, 20, 9), Grey(0), 1)) << method;
    EXPECT_EQ(At(r, 9, 9), Grey(255)) << method;
  }
  // The reverse map fetches the centre from the centre.
  PicturePtr distinct = Distinct(10, 10);
  EXPECT_EQ(At(Fx::Rotate(distinct, 45, Color(), 3), 8, 8), At(distinct, 5, 5));
  EXPECT_EQ(At(Fx::Rotate(distinct, 33, Color::RGB(255, 255, 255), 2), 0, 0), Grey(255));
}

TEST(Rotate, ThinAndOddPicturesStayInsideTheirPictures) {
  struct Case {
    int w, h;
    double degrees;
    int rw, rh;  // method 2; 0: nil
  };
  const Case cases[] = {
      {1, 10, 30, 4, 8}, {10, 1, 30, 8, 4},    {1, 10, 1, 0, 0},      {10, 1, 89.5, 0, 9},
      {2, 2, 10, 4, 4},  {3, 50, 123, 45, 30}, {50, 3, -200, 49, 20},
  };
  for (const Case& t : cases) {
    PicturePtr src = Distinct(t.w, t.h);
    PicturePtr r2 = Fx::Rotate(src, t.degrees, Color::RGB(1, 2, 3), 2);
    if (t.rw == 0 || t.rh == 0) {
      EXPECT_FALSE(r2) << t.w << "x" << t.h << " " << t.degrees;
    } else {
      ASSERT_TRUE(r2) << t.w << "x" << t.h << " " << t.degrees;
      EXPECT_EQ(r2->Width(), t.rw) << t.w << "x" << t.h << " " << t.degrees;
      EXPECT_EQ(r2->Height(), t.rh) << t.w << "x" << t.h << " " << t.degrees;
    }
    // Every method, at sizes whose forward maps land on the edges.
    for (int method : {0, 1, 3, 4}) Fx::Rotate(src, t.degrees, Color::RGB(1, 2, 3), method);
  }
}
