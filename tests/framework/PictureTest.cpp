#include <gtest/gtest.h>

#include <QImage>

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/RGBSurface.h"

TEST(Picture, NewPictureIsWhiteAndNewMaskBlack) {
  auto p = Picture::Make(7, 5);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Width(), 7);
  EXPECT_EQ(p->Height(), 5);
  EXPECT_FALSE(p->HasMask());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(p->RGBSurface().Pixel(x, y), Color::RGB(255, 255, 255));
  auto m = p->Mask();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->RGBSurface().Pixel(3, 2), Color::RGB(0, 0, 0));
  EXPECT_EQ(p->Mask(), m);  // made once
}

TEST(Picture, ImpossibleSizesGiveNull) {
  EXPECT_FALSE(Picture::Make(0, 10));
  EXPECT_FALSE(Picture::Make(10, -1));
  EXPECT_FALSE(Picture::Make(100000, 100000));
}

TEST(Picture, DrawnThroughHalfGreyMaskBlendsHalfAndLeavesTargetMask) {
  auto src = Picture::Make(4, 4);
  src->Graphics().ForeColor = Color::RGB(0, 0, 0);
  src->Graphics().FillRect(0, 0, 4, 4);
  src->Mask()->Graphics().ForeColor = Color::RGB(128, 128, 128);
  src->Mask()->Graphics().FillRect(0, 0, 4, 4);

  auto dst = Picture::Make(4, 4);  // white
  auto dstMask = dst->Mask();
  dstMask->Graphics().ForeColor = Color::RGB(200, 200, 200);
  dstMask->Graphics().FillRect(0, 0, 4, 4);

  dst->Graphics().DrawPicture(src, 0, 0);
  Color c = dst->RGBSurface().Pixel(2, 2);
  EXPECT_NEAR(c.red, 128, 1);
  EXPECT_NEAR(c.green, 128, 1);
  EXPECT_EQ(dst->Mask()->RGBSurface().Pixel(2, 2), Color::RGB(200, 200, 200));
}

TEST(Picture, ClearMaskAreasKeepHiddenColoursAndShowNothing) {
  auto src = Picture::Make(2, 1);
  src->RGBSurface().SetPixel(0, 0, Color::RGB(255, 0, 0));
  src->RGBSurface().SetPixel(1, 0, Color::RGB(0, 0, 255));
  src->Mask()->RGBSurface().SetPixel(0, 0, Color::RGB(255, 255, 255));  // clear
  auto dst = Picture::Make(2, 1);
  dst->Graphics().ForeColor = Color::RGB(0, 255, 0);
  dst->Graphics().FillRect(0, 0, 2, 1);
  dst->Graphics().DrawPicture(src, 0, 0);
  EXPECT_EQ(dst->RGBSurface().Pixel(0, 0), Color::RGB(0, 255, 0));
  EXPECT_EQ(dst->RGBSurface().Pixel(1, 0), Color::RGB(0, 0, 255));
  EXPECT_EQ(src->RGBSurface().Pixel(0, 0), Color::RGB(255, 0, 0));
}

TEST(Picture, MaskChangesAfterADrawAreSeenByTheNextDraw) {
  auto src = Picture::Make(1, 1);
  src->RGBSurface().SetPixel(0, 0, Color::RGB(0, 0, 0));
  auto dst = Picture::Make(1, 1);
  dst->Graphics().DrawPicture(src, 0, 0);
  EXPECT_EQ(dst->RGBSurface().Pixel(0, 0), Color::RGB(0, 0, 0));
  src->Mask()->RGBSurface().SetPixel(0, 0, Color::RGB(255, 255, 255));
  dst->RGBSurface().SetPixel(0, 0, Color::RGB(9, 9, 9));
  dst->Graphics().DrawPicture(src, 0, 0);
  EXPECT_EQ(dst->RGBSurface().Pixel(0, 0), Color::RGB(9, 9, 9));
}

TEST(Graphics, RectFrameLiesInsideWithPenSizes) {
  auto p = Picture::Make(10, 10);
  Graphics& g = p->Graphics();
  g.ForeColor = Color::RGB(0, 0, 0);
  g.PenWidth = 2;
  g.PenHeight = 1;
  g.DrawRect(1, 1, 8, 8);
  RGBSurface& s = p->RGBSurface();
  const Color black = Color::RGB(0, 0, 0), white = Color::RGB(255, 255, 255);
  EXPECT_EQ(s.Pixel(0, 0), white);
  EXPECT_EQ(s.Pixel(1, 1), black);
  EXPECT_EQ(s.Pixel(2, 4), black);   // left side two wide
  EXPECT_EQ(s.Pixel(3, 4), white);
  EXPECT_EQ(s.Pixel(7, 4), black);   // right side two wide
  EXPECT_EQ(s.Pixel(6, 4), white);
  EXPECT_EQ(s.Pixel(4, 2), white);   // top one high
  EXPECT_EQ(s.Pixel(4, 8), black);
  EXPECT_EQ(s.Pixel(9, 9), white);
}

TEST(Graphics, FillPolygonSkipsElementZeroAndTextUsesPixelSizes) {
  auto p = Picture::Make(20, 20);
  Graphics& g = p->Graphics();
  g.AntiAlias = false;
  g.ForeColor = Color::RGB(255, 0, 0);
  g.FillPolygon({999, 0, 0, 20, 0, 20, 20, 0, 20});
  EXPECT_EQ(p->RGBSurface().Pixel(10, 10), Color::RGB(255, 0, 0));
  g.TextSize = 20;
  EXPECT_NEAR(g.TextHeight(), 20 * 1.15, 20 * 0.25);  // 72 dpi: points are pixels
  EXPECT_GT(g.StringWidth("WWW"), g.StringWidth("W"));
}

TEST(Graphics, ScaledDrawFromASourceRectangle) {
  auto src = Picture::Make(4, 4);
  src->Graphics().ForeColor = Color::RGB(0, 0, 255);
  src->Graphics().FillRect(2, 2, 2, 2);
  auto dst = Picture::Make(8, 8);
  dst->Graphics().DrawPicture(src, 0, 0, 8, 8, 2, 2, 2, 2);
  EXPECT_EQ(dst->RGBSurface().Pixel(4, 4), Color::RGB(0, 0, 255));
  EXPECT_EQ(dst->RGBSurface().Pixel(0, 0), Color::RGB(0, 0, 255));
}

TEST(RGBSurface, TransformAppliesOneTableToEveryChannel) {
  auto p = Picture::Make(2, 1);
  p->RGBSurface().SetPixel(0, 0, Color::RGB(10, 20, 30));
  std::array<int, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = 300 - i;  // clamps at 255
  p->RGBSurface().Transform(table);
  EXPECT_EQ(p->RGBSurface().Pixel(0, 0), Color::RGB(255, 255, 255));
  EXPECT_EQ(p->RGBSurface().Pixel(1, 0), Color::RGB(45, 45, 45));
}
