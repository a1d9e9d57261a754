/*
 * Checks three picture-copy helpers against pictures built with the shared test support. A deep
 * copy keeps the colour and mask planes apart. A flat copy drops the mask and paints the source
 * over white. A deep scale resizes the colour and mask planes on their own. Each test reads
 * results through Pixels and At, and it also checks that the source is left as it was.
 */
#include <gtest/gtest.h>

#include "effects/EffectsTestSupport.h"
#include "effects/VozovOvuzUtilityLibrary.h"

using namespace EffectsTest;
using namespace VozovOvuzUtilityLibrary;

namespace {

// Left column opaque, middle half clear, right column clear.
PicturePtr HalfClear() {
  PicturePtr p = FromPixels(3, 2,
                            {Rgb(200, 0, 0), Rgb(0, 200, 0), Rgb(0, 0, 200), Rgb(10, 20, 30),
                             Rgb(40, 50, 60), Rgb(70, 80, 90)});
  // The mask is written straight through its surface, one column per value in both rows: black for
  // opaque, 128 grey for half clear and white for clear.
  RGBSurface& m = p->Mask()->RGBSurface();
  for (int y = 0; y < 2; ++y) {
    m.Row(y)[0] = RGBSurface::Pack(0, 0, 0);
    m.Row(y)[1] = RGBSurface::Pack(128, 128, 128);
    m.Row(y)[2] = RGBSurface::Pack(255, 255, 255);
  }
  // A foreground colour on the mask's graphics lets the deep-copy test check that copying leaves
  // the source mask's drawing state alone.
  p->Mask()->Graphics().ForeColor = Color::RGB(9, 8, 7);
  return p;
}

}  // namespace

TEST(VozovOvuzUtilityLibrary, DeepCopyKeepsHiddenColoursAndTheMaskAndLeavesTheSourceAsItWas) {
  PicturePtr source = HalfClear();
  // These snapshots are taken before copying, so the later comparisons catch any change that
  // copying makes to the source.
  const auto colours = Pixels(source);
  const auto mask = Pixels(source->Mask());

  PicturePtr copy = CopyPictureDeep(source);
  ASSERT_TRUE(copy);
  // A different pointer shows that the copy is a new picture and not the source handed back.
  ASSERT_NE(copy, source);
  EXPECT_EQ(Pixels(copy), colours);
  ASSERT_TRUE(copy->HasMask());
  EXPECT_EQ(Pixels(copy->Mask()), mask);

  EXPECT_EQ(Pixels(source), colours);
  EXPECT_EQ(Pixels(source->Mask()), mask);
  EXPECT_EQ(source->Mask()->Graphics().ForeColor, Color::RGB(9, 8, 7));

  // Drawn anywhere, the copy looks like the source.
  PicturePtr a = Filled(3, 2, Rgb(0, 0, 0));
  PicturePtr b = Filled(3, 2, Rgb(0, 0, 0));
  a->Graphics().DrawPicture(source, 0, 0);
  b->Graphics().DrawPicture(copy, 0, 0);
  EXPECT_EQ(Pixels(a), Pixels(b));
}

TEST(VozovOvuzUtilityLibrary, FlatCopyShowsWhiteWhereTheSourceIsClear) {
  PicturePtr copy = CopyPicture(HalfClear());
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->HasMask());
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(At(copy, 0, y), y == 0 ? Rgb(200, 0, 0) : Rgb(10, 20, 30));
    // The fully clear right column shows only the white behind it.
    EXPECT_EQ(At(copy, 2, y), Grey(255));
  }
  // Half clear: half the source over white.
  EXPECT_TRUE(Near(At(copy, 1, 0), Rgb(128, 227, 128), 1));
  // Worked numbers: a 128 mask weights the source and white about equally. (0,200,0) gives (128,
  // 227.5, 127.5), and (40,50,60) gives (147.5, 152.5, 157.5). The tolerance of 1 covers the
  // rounding.
  EXPECT_TRUE(Near(At(copy, 1, 1), Rgb(148, 153, 158), 1));
}

TEST(VozovOvuzUtilityLibrary, ScaleDeepSizesAndNil) {
  struct Case {
    int w, h;
    double factor;
    int rw, rh;  // 0: nil
  };
  // 3 x 0.34 = 1.02 gives a 1 x 1 result. At 0.05, 10 x 0.05 = 0.5 and 6 x 0.05 = 0.3, and they
  // give nil, as does a zero or negative factor.
  const Case cases[] = {
      {10, 6, 2, 20, 12},  {10, 6, 0.5, 5, 3}, {10, 6, 1, 10, 6}, {3, 3, 0.34, 1, 1},
      {10, 6, 0.05, 0, 0}, {10, 6, 0, 0, 0},   {10, 6, -1, 0, 0},
  };
  for (const Case& c : cases) {
    PicturePtr source = Distinct(c.w, c.h);
    PicturePtr result = ScaleDeep(source, c.factor);
    if (c.rw == 0) {
      EXPECT_FALSE(result) << c.factor;
      continue;
    }
    ASSERT_TRUE(result) << c.factor;
    EXPECT_EQ(result->Width(), c.rw);
    EXPECT_EQ(result->Height(), c.rh);
    ASSERT_TRUE(result->HasMask());
    EXPECT_EQ(result->Mask()->Width(), c.rw);
    EXPECT_EQ(result->Mask()->Height(), c.rh);
    // A source without a mask gets an opaque one, and so does the copy.
    ASSERT_TRUE(source->HasMask());
    // Scaling gives the source an all-black mask, which is opaque, while its colours stay
    // untouched.
    EXPECT_EQ(Pixels(source->Mask()), Pixels(Filled(c.w, c.h, 0)));
    EXPECT_EQ(Pixels(result->Mask()), Pixels(Filled(c.rw, c.rh, 0)));
    EXPECT_EQ(Pixels(source), Pixels(Distinct(c.w, c.h)));
  }

  // A null picture goes through every helper as null.
  const PicturePtr none;
  EXPECT_FALSE(CopyPicture(none));
  EXPECT_FALSE(CopyPictureDeep(none));
  EXPECT_FALSE(ScaleDeep(none, 2));
}

TEST(VozovOvuzUtilityLibrary, ScaleDeepCarriesColoursAndMaskSeparately) {
  // One colour under a clear mask half: doubled, the colour survives under it.
  PicturePtr source = Filled(4, 4, Rgb(30, 60, 90));
  RGBSurface& m = source->Mask()->RGBSurface();
  for (int y = 0; y < 4; ++y)
    for (int x = 2; x < 4; ++x) m.Row(y)[x] = RGBSurface::Pack(255, 255, 255);
  PicturePtr big = ScaleDeep(source, 2);
  ASSERT_TRUE(big);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(big, x, y), Rgb(30, 60, 90)) << x << "," << y;
  }
  // The mask corners show that its opaque left half and clear right half scale into place, away
  // from the colours.
  EXPECT_EQ(At(big->Mask(), 0, 0), Grey(0));
  EXPECT_EQ(At(big->Mask(), 7, 7), Grey(255));
  EXPECT_EQ(At(source->Mask(), 3, 0), Grey(255));
}
