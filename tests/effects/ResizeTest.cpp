// Resize and resampling.

#include <gtest/gtest.h>

#include <string>

#include "effects/EffectsTestSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Dialogs.h"

using namespace EffectsTest;
namespace Fx = VozovOvuzEffectsLibrary;

namespace {

// Each row one colour of its own, the same across.
PicturePtr Rows(int w, int h) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(Rgb(y * 3 % 256, 255 - y % 256, 77));
  return FromPixels(w, h, pixels);
}

// Four 5 × 5 blocks: red, green / blue, yellow.
PicturePtr Quadrants() {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      pixels.push_back(y < 5 ? (x < 5 ? Rgb(255, 0, 0) : Rgb(0, 255, 0))
                             : (x < 5 ? Rgb(0, 0, 255) : Rgb(255, 255, 0)));
  return FromPixels(10, 10, pixels);
}

}  // namespace

TEST(Resize, PercentFormSizesAndArgumentAnswers) {
  struct Case {
    double percent;
    int method;
    bool inPlace;
    int w, h;  // 0: the argument itself
  };
  // 100 %, zero and negative percents, 5 % of 10 (half a pixel) and 1e12 % all return the argument
  // picture. Otherwise the size is that percent of 10, e.g. 30 % → 3. In-place enlargement with
  // any method but 2 still yields a separate 10 × 10 picture.
  const Case cases[] = {
      {100, 0, false, 0, 0},   {0, 0, false, 0, 0},     {-50, 0, false, 0, 0},
      {5, 2, false, 0, 0},  // half a pixel
      {50, 0, false, 5, 5},    {200, 0, false, 20, 20}, {50, 2, false, 5, 5},
      {30, 1, false, 3, 3},    {10, 1, false, 1, 1},    {200, 4, false, 20, 20},
      {150, 3, false, 15, 15}, {200, 0, true, 10, 10},  {200, 9, true, 10, 10},
      {1e12, 0, false, 0, 0},  // too large to make
  };
  for (const Case& t : cases) {
    PicturePtr p = Distinct(10, 10);
    PicturePtr r = Fx::Resize(p, t.percent, t.method, t.inPlace);
    ASSERT_TRUE(r) << t.percent;
    if (t.w == 0) {
      EXPECT_EQ(r, p) << t.percent;
      continue;
    }
    EXPECT_NE(r, p) << t.percent;
    EXPECT_EQ(r->Width(), t.w) << t.percent;
    EXPECT_EQ(r->Height(), t.h) << t.percent;
    // Whenever a new picture comes back, the argument's pixels must still be exactly as Distinct
    // made them.
    EXPECT_EQ(Pixels(p), Pixels(Distinct(10, 10))) << t.percent;
  }
  EXPECT_FALSE(Fx::Resize(PicturePtr(), 50.0));
  PicturePtr q = Distinct(10, 10);
  // Leaving out method and inPlace acts as method 0, not in place.
  EXPECT_EQ(Pixels(Fx::Resize(q, 50.0)), Pixels(Fx::Resize(q, 50.0, 0, false)));
}

TEST(Resize, AutomaticMethodByFactor) {
  // A tenth: nearest pixel, result (j, i) from source (10j, 10i).
  PicturePtr big = Distinct(100, 100);
  // Method 1 chooses by factor: at 10 % it matches method 4, taking the top-left pixel of each 10
  // × 10 block.
  PicturePtr tenth = Fx::Resize(big, 10.0, 1, false);
  ASSERT_EQ(tenth->Width(), 10);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) ASSERT_EQ(At(tenth, j, i), At(big, 10 * j, 10 * i));
  EXPECT_EQ(Pixels(tenth), Pixels(Fx::Resize(big, 10.0, 4, false)));

  // 30 percent: one whole source row per result row.
  PicturePtr rows = Rows(40, 40);
  PicturePtr strips = Fx::Resize(rows, 30.0, 1, false);
  ASSERT_EQ(strips->Height(), 12);
  for (int i = 0; i < 12; ++i) {
    // At 30 % of 40 the result has 12 rows, and row i takes source row 40 / 12 × i truncated, e.g.
    // i = 5 gives 16.67 → 16; method 3 gives the same.
    const int sy = static_cast<int>(40.0 / 12 * i);
    for (int j = 0; j < 12; ++j) ASSERT_EQ(At(strips, j, i), At(rows, 0, sy)) << i;
  }
  EXPECT_EQ(Pixels(strips), Pixels(Fx::Resize(rows, 30.0, 3, false)));

  // From half up, and for unknown methods: the one smoothed draw.
  for (double percent : {50.0, 200.0, 77.0}) {
    EXPECT_EQ(Pixels(Fx::Resize(big, percent, 1, false)),
              Pixels(Fx::Resize(big, percent, 0, false)));
    EXPECT_EQ(Pixels(Fx::Resize(big, percent, 7, false)),
              Pixels(Fx::Resize(big, percent, 0, false)));
  }
  // One colour stays one colour whatever the method.
  for (int method : {0, 1, 2, 3, 4}) {
    for (double percent : {7.0, 30.0, 50.0, 133.0, 400.0}) {
      // Odd sizes and tiny results such as 7 % of 23 × 17 still must keep a flat colour exactly,
      // whatever the method.
      PicturePtr r = Fx::Resize(Filled(23, 17, Rgb(10, 130, 250)), percent, method, false);
      for (uint32_t c : Pixels(r)) ASSERT_EQ(c, Rgb(10, 130, 250)) << method << " " << percent;
    }
  }
}

TEST(Resize, InPlaceOnlyWhenEnlarging) {
  PicturePtr p = Quadrants();
  for (int method : {0, 1, 2, 3, 4}) {
    // When shrinking, inPlace is ignored and every method gives the same pixels either way.
    EXPECT_EQ(Pixels(Fx::Resize(p, 50.0, method, true)), Pixels(Fx::Resize(p, 50.0, method, false)))
        << method;
  }

  // Any method but 2: a new picture of p's size showing p's middle doubled.
  PicturePtr framed = Fx::Resize(p, 200.0, 0, true);
  ASSERT_NE(framed, p);
  ASSERT_EQ(framed->Width(), 10);
  // The doubled middle 5 × 5 of the quadrants fills the frame, so each corner pixel takes its own
  // quadrant's colour within 1.
  EXPECT_TRUE(Near(At(framed, 1, 1), Rgb(255, 0, 0), 1));
  EXPECT_TRUE(Near(At(framed, 8, 1), Rgb(0, 255, 0), 1));
  EXPECT_TRUE(Near(At(framed, 1, 8), Rgb(0, 0, 255), 1));
  EXPECT_TRUE(Near(At(framed, 8, 8), Rgb(255, 255, 0), 1));
  EXPECT_EQ(Pixels(p), Pixels(Quadrants()));
  EXPECT_EQ(Pixels(Fx::Resize(p, 200.0, 3, true)), Pixels(framed));

  // Method 2: p itself, with the middle of the resampled double drawn on it.
  PicturePtr doubled = Fx::ScalePicture(p, 20, 20);
  PicturePtr same = Fx::Resize(p, 200.0, 2, true);
  EXPECT_EQ(same, p);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(At(p, x, y), At(doubled, x + 5, y + 5));
}

TEST(Resize, SizeFormByMode) {
  struct Case {
    int w, h;
    int width, height, mode;
    int rw, rh;  // 0: the argument itself
  };
  // Fit keeps the aspect ratio by taking the smaller scale: 100 × 200 into 50 × 80 uses 80 / 200 =
  // 0.4 rather than 50 / 100 = 0.5, giving 40 × 80. A picture already inside the box still comes
  // back as a new copy at its own size. Percent 1 × 1 of 10 is under a pixel and returns the
  // argument, as do zero exact sizes, non-positive fit sizes and modes 3 and 99.
  const Case cases[] = {
      {10, 10, 0, 0, Fx::kResizeModeExact, 0, 0},
      {10, 10, 0, 5, Fx::kResizeModeExact, 0, 0},  // cannot be made
      {10, 10, 10, 10, Fx::kResizeModeExact, 10, 10},
      {10, 10, 7, 3, Fx::kResizeModeExact, 7, 3},
      {10, 10, 50, 200, Fx::kResizeModePercent, 5, 20},
      {10, 10, 1, 1, Fx::kResizeModePercent, 0, 0},
      {200, 100, 50, 50, Fx::kResizeModeFit, 50, 25},
      {100, 200, 50, 80, Fx::kResizeModeFit, 40, 80},
      {30, 30, 50, 50, Fx::kResizeModeFit, 30, 30},
      {100, 200, 0, 80, Fx::kResizeModeFit, 0, 0},
      {100, 200, -5, -5, Fx::kResizeModeFit, 0, 0},
      {10, 10, 5, 5, 3, 0, 0},
      {10, 10, 5, 5, 99, 0, 0},
  };
  for (const Case& t : cases) {
    PicturePtr p = Filled(t.w, t.h, Rgb(1, 2, 3));
    PicturePtr r = Fx::Resize(p, t.width, t.height, t.mode);
    ASSERT_TRUE(r);
    if (t.rw == 0) {
      EXPECT_EQ(r, p) << t.width << "x" << t.height << " mode " << t.mode;
      continue;
    }
    EXPECT_NE(r, p);
    EXPECT_EQ(r->Width(), t.rw) << t.width << "x" << t.height << " mode " << t.mode;
    EXPECT_EQ(r->Height(), t.rh) << t.width << "x" << t.height << " mode " << t.mode;
    // Every pixel keeps the fill colour whatever the new size.
    for (uint32_t c : Pixels(r)) ASSERT_EQ(c, Rgb(1, 2, 3));
  }
  EXPECT_FALSE(Fx::Resize(PicturePtr(), 5, 5, Fx::kResizeModeExact));
}

TEST(Resize, RestrictToPercentSaysItIsNotThereAndAnswersNil) {
  std::vector<std::string> shown;
  // The hook collects each message shown; clearing it before the comparison keeps later tests from
  // adding to this vector.
  SetMessageHookForTests([&](const std::string& m) { shown.push_back(m); });
  EXPECT_FALSE(Fx::Resize(Distinct(4, 4), 50, 50, Fx::kResizeModeRestrictToPercent));
  SetMessageHookForTests(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"kResizeModeRestrictToPercent not implemented."});
}

TEST(ScalePicture, MeansOfFourSamples) {
  PicturePtr two =
      FromPixels(2, 2, {Rgb(10, 20, 30), Rgb(11, 21, 31), Rgb(12, 22, 32), Rgb(13, 23, 34)});
  // Means truncate: red (10 + 11 + 12 + 13) / 4 = 11.5 → 11, blue 127 / 4 → 31.
  EXPECT_EQ(Pixels(Fx::ScalePicture(two, 1, 1)), std::vector<uint32_t>{Rgb(11, 21, 31)});

  // Exactly half: plain means of 2 × 2 blocks.
  PicturePtr four = FromPixels(
      4, 2, {Grey(0), Grey(4), Grey(100), Grey(100), Grey(8), Grey(3), Grey(100), Grey(101)});
  // (0 + 4 + 8 + 3) / 4 = 3.75 → 3 and (100 + 100 + 100 + 101) / 4 → 100.
  EXPECT_EQ(Pixels(Fx::ScalePicture(four, 2, 1)), (std::vector<uint32_t>{Grey(3), Grey(100)}));

  // Strong enlargement: samples past the last column take the edge.
  PicturePtr pair = FromPixels(2, 1, {Grey(0), Grey(200)});
  PicturePtr wide = Fx::ScalePicture(pair, 40, 1);
  ASSERT_TRUE(wide);
  EXPECT_EQ(At(wide, 0, 0), Grey(0));
  EXPECT_EQ(At(wide, 39, 0), Grey(200));

  for (auto [w, h] : {std::pair{1, 1}, {3, 7}, {45, 2}, {200, 200}, {10, 10}}) {
    PicturePtr r = Fx::ScalePicture(Filled(10, 10, Rgb(3, 90, 201)), w, h);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Width(), w);
    ASSERT_EQ(r->Height(), h);
    for (uint32_t c : Pixels(r)) ASSERT_EQ(c, Rgb(3, 90, 201)) << w << "x" << h;
  }
  EXPECT_FALSE(Fx::ScalePicture(PicturePtr(), 4, 4));
  EXPECT_FALSE(Fx::ScalePicture(Distinct(4, 4), 0, 4));
  // With method 2 this size gives nil, whereas the percent table's 1e12 with method 0 returns the
  // argument.
  EXPECT_FALSE(Fx::Resize(Distinct(4, 4), 1e7, 2, false));  // too large to resample
}
